// The notice about an instrument that still has the identification number
// 0 ("Ostrzeżenie o ID"), shown by the parameter editor. It finishes with
// Accepted when "nie pokazuj tego komunikatu ponownie" is ticked (the editor
// then stores [Konfiguracja] IDinfo = false) and Rejected otherwise, however
// it is closed (OK, Enter, Escape, the window's close button).
//
//   auto* notice = new TfIDinfo(this);
//   notice->setAttribute(Qt::WA_DeleteOnClose);
//   connect(notice, &QDialog::finished, this, [this](int result) {
//       if (result == QDialog::Accepted) ... write IDinfo = false
//   });
//   notice->open();
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class TfIDinfo : public QDialog
{
    Q_OBJECT
public:
    explicit TfIDinfo(QWidget* parent = nullptr);

    void done(int result) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* LblInfo = nullptr;
    QCheckBox* ChBoxDontShow = nullptr;
    QPushButton* BtnOK = nullptr;
};
