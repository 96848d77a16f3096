/*
 * A folder dialog, drawn by Qt rather than the desktop, that shows directories only and adds a
 * wrapped note under its controls. retranslate sets the title and the note, and it runs again on
 * each language change.
 */
#include "ui/editor/ConfigFolderPicker.h"

#include "util/Translate.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>

ConfigFolderPicker::ConfigFolderPicker(QWidget* parent, const QString& startFolder)
    : QFileDialog(parent), note_(new QLabel(this))
{
    setObjectName(QStringLiteral("FolderPicker"));
    // The program's own dialog (not the desktop's) carries the note and
    // behaves the same on every desktop.
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::ShowDirsOnly);
    setFileMode(QFileDialog::Directory);
    setAcceptMode(QFileDialog::AcceptOpen);
    setDirectory(startFolder);
    note_->setObjectName(QStringLiteral("LblFolderNote"));
    note_->setWordWrap(true);
    // The note goes into a new last row spanning every column of the dialog's grid layout. If the
    // layout is not a grid, the note is not added.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(note_, grid->rowCount(), 0, 1, grid->columnCount());
    retranslate();
}

void ConfigFolderPicker::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFileDialog::changeEvent(event);
}

void ConfigFolderPicker::retranslate()
{
    setWindowTitle(Tr("Wskaż folder do zapisu plików z konfiguracją"));
    // clang-format off
    note_->setText(Tr("Uwaga! Jeden folder może zawierać tylko jedną konfigurację dla urządzenia, w przypadku zapisu różnych konfiguracji, należy użyć różnych folderów"));
    // clang-format on
    note_->setAccessibleName(note_->text());
}
