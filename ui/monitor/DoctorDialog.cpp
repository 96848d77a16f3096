/*
 * Shows a ConnectionDoctor run for one profile and lets the user act on its result. The
 * constructor creates the doctor with the baud rates taken from the catalogue file and wires its
 * line, progress and finished signals to the text view, the bar and onFinished. Start, called
 * after open(), begins the scan. reject cancels a running scan instead of closing. onFinished
 * stores the report, enables Zamknij in place of Anuluj, and enables the correction only when the
 * report marks the profile as correctable.
 */
#include "ui/monitor/DoctorDialog.h"

#include "ui/common/ButtonCaption.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

DoctorDialog::DoctorDialog(const ConnectionSettings& profile, TinifilePlus& profiles,
                           const QString& deviceCfgFolder, const QString& catalogueFile,
                           DoctorOptions options, QWidget* parent)
    : QDialog(parent), profile_(profile), profiles_(profiles),
      doctor_(new ConnectionDoctor(profile, deviceCfgFolder,
                                   DoctorBaudRates(catalogueFile, profile), options, this))
{
    setObjectName(QStringLiteral("DoctorDialog"));
    auto* layout = new QVBoxLayout(this);
    titleLabel_ = new QLabel(this);
    titleLabel_->setWordWrap(true);
    lines_ = new QPlainTextEdit(this);
    lines_->setObjectName(QStringLiteral("DoctorLines"));
    lines_->setReadOnly(true);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("DoctorProgress"));
    // A 0..0 range shows a busy bar until the first progress report gives a real range.
    progress_->setRange(0, 0);
    auto* buttons = new QDialogButtonBox(this);
    correctButton_ = buttons->addButton(QString(), QDialogButtonBox::ActionRole);
    correctButton_->setObjectName(QStringLiteral("BtnDoctorCorrect"));
    correctButton_->setEnabled(false);
    cancelButton_ = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    cancelButton_->setObjectName(QStringLiteral("BtnDoctorCancel"));
    closeButton_ = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    closeButton_->setObjectName(QStringLiteral("BtnDoctorClose"));
    closeButton_->setEnabled(false);
    layout->addWidget(titleLabel_);
    layout->addWidget(lines_, 1);
    layout->addWidget(progress_);
    layout->addWidget(buttons);

    connect(doctor_, &ConnectionDoctor::lineAdded, lines_, &QPlainTextEdit::appendPlainText);
    // Each report sets the range again, so the total may change during a scan; done 3 of total 12
    // shows 25%.
    connect(doctor_, &ConnectionDoctor::progress, this, [this](int done, int total) {
        progress_->setRange(0, total);
        progress_->setValue(done);
    });
    connect(doctor_, &ConnectionDoctor::finished, this, &DoctorDialog::onFinished);
    connect(correctButton_, &QPushButton::clicked, this, &DoctorDialog::correctProfile);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);
    resize(620, 340);
    retranslate();
}

void DoctorDialog::Start()
{
    doctor_->Start();
}

void DoctorDialog::reject()
{
    // Escape and "Anuluj" first end a check under way; then they close.
    if (doctor_->Running()) {
        // The dialog stays open; a reject once the doctor no longer runs closes it.
        doctor_->Cancel();
        return;
    }
    QDialog::reject();
}

void DoctorDialog::onFinished(const DoctorReport& report)
{
    report_ = report;
    finished_ = true;
    // A 0..1 range at 1 shows a full bar, whatever the scan had reached.
    progress_->setRange(0, 1);
    progress_->setValue(1);
    cancelButton_->setEnabled(false);
    closeButton_->setEnabled(true);
    closeButton_->setDefault(true);
    correctButton_->setEnabled(report.profileCorrectable);
    if (report.profileCorrectable)
        correctButton_->setFocus();
    else
        closeButton_->setFocus();
}

void DoctorDialog::correctProfile()
{
    // Without a found setting there is nothing to write.
    if (!report_.found)
        return;
    // CorrectProfile returns an error text, empty on success; on error the button stays enabled,
    // so the user can try again.
    if (const QString error = CorrectProfile(profiles_, profile_.section, *report_.found);
        !error.isEmpty()) {
        userMessages().ShowMessage(error);
        return;
    }
    // Disabled after a success, so the same correction is not written twice.
    correctButton_->setEnabled(false);
    lines_->appendPlainText(Tr("Konfiguracja %1 poprawiona: adres %2, %3 bit/s")
                                .arg(profile_.section)
                                .arg(report_.found->address)
                                .arg(report_.found->baud));
}

void DoctorDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void DoctorDialog::retranslate()
{
    setWindowTitle(Tr("Diagnostyka połączenia"));
    titleLabel_->setText(Tr("Diagnostyka połączenia") + QStringLiteral(": ") + profile_.section);
    // Also runs on each LanguageChange, so the captions follow the interface language.
    SetButtonCaption(correctButton_, Tr("&Popraw konfigurację"));
    SetButtonCaption(cancelButton_, Tr("&Anuluj"));
    SetButtonCaption(closeButton_, Tr("&Zamknij"));
    lines_->setAccessibleName(Tr("Diagnostyka połączenia"));
    progress_->setAccessibleName(Tr("Postęp"));
}
