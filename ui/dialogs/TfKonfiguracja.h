// The options dialog ("Opcje programu"): interface language, process
// priority, writing of the log file and the measurement polling interval,
// under a header with the program's name, version and the maker's links.
// It shows a ProgramOptions read from the main settings file and, on OK,
// stores it with SaveProgramOptions (app/ProgramOptions.h); the window that
// opened it reads Outcome() when it has finished:
//
//   auto* dialog = new TfKonfiguracja(settings, log, this);
//   dialog->setAttribute(Qt::WA_DeleteOnClose);
//   connect(dialog, &QDialog::finished, this, [this, dialog] {
//       if (dialog->Outcome() == OptionsOutcome::LanguageChanged) ...
//   });
//   dialog->open();
//
// finished() carries Accepted for Saved and LanguageChanged, Rejected for
// Cancelled. The placement is kept in section "fKonfiguracja".
#pragma once

#include "app/ProgramOptions.h"

#include <QDialog>

class AppSettings;
class EventLog;
class IntervalUpDown;
class LinkLabel;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

class TfKonfiguracja : public QDialog
{
    Q_OBJECT
public:
    // settings must have its main settings file open.
    TfKonfiguracja(AppSettings& settings, EventLog& log, QWidget* parent = nullptr);

    // What the controls show now.
    ProgramOptions Chosen() const;
    // Cancelled until OK has stored the options.
    OptionsOutcome Outcome() const { return outcome_; }

    // The arrows' increment doubles every this many ms while they are held.
    static constexpr int kSpeedUpMs = 2000;

    void done(int result) override;

protected:
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    QWidget* createHeader();
    void createControls();
    void showOptions(const ProgramOptions& options);
    void retranslate();
    void BtnOKClick();
    void UpDown1MouseDown();
    void UpDown1MouseUp();
    void Timer1Timer();

    AppSettings& settings_;
    EventLog& log_;
    OptionsOutcome outcome_ = OptionsOutcome::Cancelled;

    QLabel* LblName = nullptr;
    QLabel* LblVersion = nullptr;
    QLabel* LblUpdates = nullptr;
    QLabel* LblSupport = nullptr;
    LinkLabel* LblUpdatesLink = nullptr;
    LinkLabel* LblSupportLink = nullptr;
    QLabel* LblLang = nullptr;
    QComboBox* cmbxLang = nullptr;
    QLabel* LblPriority = nullptr;
    QComboBox* CmBxPriority = nullptr;
    QCheckBox* ChboxLogWrt = nullptr;
    QLabel* LblInterval = nullptr;
    IntervalUpDown* UpDown1 = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    QTimer* Timer1 = nullptr;
};
