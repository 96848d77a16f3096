/*
 * Collects the technician's name, a note and a PDF path, then writes the report when "Save" is
 * clicked. Save checks the path, asks before overwriting, calls the caller's builder with the
 * current fields and writes the PDF through WriteReportPdf. Only after a successful write does it
 * remember the technician, emit reportWritten and accept. When settings is null, no name is read
 * or remembered and no placement is restored or saved. All texts are set in Retranslate, which
 * runs again on LanguageChange.
 */
#include "ui/editor/ReportDialog.h"

#include "report/CommissioningReport.h"
#include "report/ReportPdf.h"
#include "ui/common/WidgetPlacedWindow.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kWindowName = QStringLiteral("fReport");
// This size applies until a stored placement is read near the end of the constructor.
constexpr QSize kDefaultSize(560, 360);
// Where the technician's name is kept between reports.
const QString kSection = QStringLiteral("Raport");
const QString kTechnicianKey = QStringLiteral("Technik");

} // namespace

ReportDialog::ReportDialog(TinifilePlus* settings, const QString& defaultFile, Builder build,
                           QWidget* parent)
    : QDialog(parent), settings_(settings), build_(std::move(build)),
      technicianLabel_(new QLabel(this)), technician_(new QLineEdit(this)),
      noteLabel_(new QLabel(this)), note_(new QPlainTextEdit(this)), fileLabel_(new QLabel(this)),
      file_(new QLineEdit(this)), browse_(new QPushButton(this))
{
    setObjectName(kWindowName);
    setSizeGripEnabled(true);
    resize(kDefaultSize);
    technician_->setObjectName(QStringLiteral("EdtTechnician"));
    note_->setObjectName(QStringLiteral("EdtReportNote"));
    // Tab moves focus out of the note instead of inserting a tab character, which keeps the tab
    // order set below.
    note_->setTabChangesFocus(true);
    file_->setObjectName(QStringLiteral("EdtReportFile"));
    browse_->setObjectName(QStringLiteral("BtnReportBrowse"));
    // The buddies let each label's mnemonic move focus to its field.
    technicianLabel_->setBuddy(technician_);
    noteLabel_->setBuddy(note_);
    fileLabel_->setBuddy(file_);
    file_->setText(defaultFile);
    if (settings_)
        technician_->setText(settings_->ReadString(kSection, kTechnicianKey, QString()));

    auto* buttons = new QDialogButtonBox(this);
    save_ = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    cancel_ = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    save_->setObjectName(QStringLiteral("BtnReportSave"));
    cancel_->setObjectName(QStringLiteral("BtnReportCancel"));
    save_->setDefault(true);
    // Save is connected directly, and the box's accepted() signal is not used. This keeps the
    // dialog open when the path is empty, overwriting is declined or the write fails.
    connect(save_, &QPushButton::clicked, this, &ReportDialog::Save);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(browse_, &QPushButton::clicked, this, &ReportDialog::ChooseFile);

    auto* grid = new QGridLayout;
    grid->addWidget(technicianLabel_, 0, 0);
    grid->addWidget(technician_, 0, 1, 1, 2);
    grid->addWidget(noteLabel_, 1, 0, Qt::AlignTop);
    grid->addWidget(note_, 1, 1, 1, 2);
    grid->addWidget(fileLabel_, 2, 0);
    grid->addWidget(file_, 2, 1);
    grid->addWidget(browse_, 2, 2);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addWidget(buttons);
    setTabOrder(technician_, note_);
    setTabOrder(note_, file_);
    setTabOrder(file_, browse_);
    setTabOrder(browse_, save_);
    setTabOrder(save_, cancel_);

    Retranslate();
    if (settings_) {
        WidgetPlacedWindow placement(*this);
        settings_->ReadPosition(placement);
    }
    technician_->setFocus();
}

void ReportDialog::Retranslate()
{
    setWindowTitle(Tr("Raport z uruchomienia"));
    // Each label gets the text with its mnemonic, and each field gets the plain text as its
    // accessible name.
    const auto caption = [](QLabel* label, QWidget* field, const QString& withMnemonic,
                            const QString& plain) {
        label->setText(withMnemonic);
        field->setAccessibleName(plain);
    };
    caption(technicianLabel_, technician_, Tr("&Technik:"), Tr("Technik"));
    caption(noteLabel_, note_, Tr("&Uwagi:"), Tr("Uwagi"));
    caption(fileLabel_, file_, Tr("&Plik PDF:"), Tr("Plik PDF"));
    technician_->setPlaceholderText(Tr("imię i nazwisko (niewymagane)"));
    note_->setPlaceholderText(Tr("uwagi do raportu (niewymagane)"));
    browse_->setText(Tr("Wy&bierz…"));
    browse_->setAccessibleName(Tr("Wybierz plik"));
    save_->setText(Tr("&Zapisz raport"));
    save_->setAccessibleName(Tr("Zapisz raport"));
    cancel_->setText(Tr("&Anuluj"));
    cancel_->setAccessibleName(Tr("Anuluj"));
}

void ReportDialog::ChooseFile()
{
    // The chooser starts at the current path and opens without blocking. fileSelected copies the
    // chosen path into the file line, and the chooser deletes itself when it finishes.
    auto* chooser = new QFileDialog(this, Tr("Plik PDF"), file_->text(),
                                    Tr("Dokument PDF") + QStringLiteral(" (*.pdf)"));
    chooser->setObjectName(QStringLiteral("ReportFileChooser"));
    chooser->setOption(QFileDialog::DontUseNativeDialog);
    chooser->setAcceptMode(QFileDialog::AcceptSave);
    chooser->setDefaultSuffix(QStringLiteral("pdf"));
    connect(chooser, &QFileDialog::fileSelected, file_, &QLineEdit::setText);
    connect(chooser, &QDialog::finished, chooser, &QObject::deleteLater);
    chooser->open();
}

void ReportDialog::Save()
{
    QString path = file_->text().trimmed();
    if (path.isEmpty()) {
        userMessages().ShowMessage(Tr("Podaj plik raportu"));
        return;
    }
    // The suffix check ignores case. "r.PDF" stays as it is, "r" becomes "r.pdf", and "r.pdf.bak"
    // becomes "r.pdf.bak.pdf".
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    // The existence check uses the final path, after the suffix has been added.
    if (QFileInfo::exists(path) &&
        !userMessages().AskYesNo(Tr("Raport z uruchomienia"),
                                 Tr("Plik już istnieje. Czy chcesz go zastąpić?") +
                                     QStringLiteral("\r\n") + path))
        return;
    const QString technician = technician_->text().trimmed();
    QString error;
    {
        // The busy cursor covers both building and writing. On failure, the cursor is reset before
        // the message while the scope is still alive.
        const BusyCursorScope busy;
        // The report is built now, from the trimmed name and the note as typed.
        if (!WriteReportPdf(build_(technician, note_->toPlainText()), path, error)) {
            userMessages().SetNormalCursor();
            userMessages().ShowMessage(Tr("Nie można zapisać raportu") + QStringLiteral(": ") +
                                       path + QStringLiteral(" - ") + error);
            return;
        }
    }
    // Storing the name happens only after a successful write, and a settings error here does not
    // stop the dialog from closing.
    try {
        if (settings_)
            settings_->WriteString(kSection, kTechnicianKey, technician);
    } catch (const TIniError&) {
        // remembering the name is a convenience; the report is written
    }
    // The signal is emitted before accept, while the dialog is still open.
    emit reportWritten(path);
    accept();
}

void ReportDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDialog::changeEvent(event);
}

void ReportDialog::done(int result)
{
    // The placement is saved on every way of closing, including accept, reject and Escape.
    try {
        if (settings_)
            settings_->SavePosition(WidgetPlacedWindow(*this));
    } catch (const TIniError&) {
        // the placement is a convenience; closing goes on
    }
    QDialog::done(result);
}
