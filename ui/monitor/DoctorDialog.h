// The connection doctor's window: runs the core's ConnectionDoctor for a
// profile, shows its findings line by line with the scan's progress, lets
// the user cancel, and offers to write a serial finding (address and
// speed) into the profile.
#pragma once

#include "link/ConnectionDoctor.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class DoctorDialog : public QDialog
{
    Q_OBJECT
public:
    // profiles: the profiles file the correction is written to.
    DoctorDialog(const ConnectionSettings& profile, TinifilePlus& profiles,
                 const QString& deviceCfgFolder, const QString& catalogueFile,
                 DoctorOptions options = {}, QWidget* parent = nullptr);

    // Starts the check; the dialog shows itself with open() first.
    void Start();
    const DoctorReport& Report() const { return report_; }
    // Escape and "Anuluj": end a check under way first, then close.
    void reject() override;
    bool Finished() const { return finished_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void onFinished(const DoctorReport& report);
    void correctProfile();

    ConnectionSettings profile_;
    TinifilePlus& profiles_;
    ConnectionDoctor* doctor_;
    DoctorReport report_;
    bool finished_ = false;
    QLabel* titleLabel_;
    QPlainTextEdit* lines_;
    QProgressBar* progress_;
    QPushButton* cancelButton_;
    QPushButton* correctButton_;
    QPushButton* closeButton_;
};
