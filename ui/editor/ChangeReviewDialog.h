// The review shown by "Zatwierdź zmiany" before anything is sent: one line
// per value that will change (group and channel, parameter, the value read
// from the instrument, the new value, the limits and the unit), names and
// units included; values the connection cannot carry are listed apart,
// greyed. "Wyślij" sends exactly these (accepted), "Wróć do edycji" goes
// back to the editor with nothing sent (rejected). Opened with open().
#pragma once

#include "link/ChangeReview.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;
class TinifilePlus;

class ChangeReviewDialog : public QDialog
{
    Q_OBJECT

public:
    // settings: where the dialog's placement is kept (may be null).
    ChangeReviewDialog(const ChangeReview& review, TinifilePlus* settings, QWidget* parent);

    const ChangeReview& Review() const { return review_; }

    void done(int result) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();
    void Fill();

    ChangeReview review_;
    TinifilePlus* settings_;
    QLabel* intro_;
    QTreeWidget* table_;
    QPushButton* send_;
    QPushButton* back_;
};
