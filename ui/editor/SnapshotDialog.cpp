/*
 * Builds the snapshot list dialog. The constructor reads the instrument's snapshots from the store
 * once, lays out the intro, the list and three buttons, fills the rows, sets the captions and then
 * restores any saved placement. Fill compares each snapshot with the configuration as read. Both
 * the selected row and a picked folder close the dialog with accept and then emit folderChosen.
 * done saves the placement on every kind of close.
 */
#include "ui/editor/SnapshotDialog.h"

#include "model/DeviceValues.h"
#include "model/RegionalSettings.h"
#include "ui/common/WidgetPlacedWindow.h"
#include "ui/editor/ConfigFolderPicker.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kWindowName = QStringLiteral("fSnapshots");
constexpr QSize kDefaultSize(780, 420);
// Names listed in a row before "…"; the tooltip lists them all.
constexpr int kNamesShown = 4;

// Column indexes of the list; ColumnCount also sets how many columns it has.
enum Column { Time, Reason, Changes, ColumnCount };

} // namespace

// snapshots_ is read once here, and the list's rows follow its order index for index, which
// LoadSelected relies on to turn a row back into a folder.
SnapshotDialog::SnapshotDialog(const SnapshotStore& store, const QString& instrument,
                               TDevice& device, const DeviceValues& current, TinifilePlus* settings,
                               QString startFolder, QWidget* parent)
    : QDialog(parent), snapshots_(store.List(instrument)), settings_(settings),
      startFolder_(std::move(startFolder)), intro_(new QLabel(this)), list_(new QTreeWidget(this))
{
    setObjectName(kWindowName);
    setSizeGripEnabled(true);
    resize(kDefaultSize);
    intro_->setObjectName(QStringLiteral("LblSnapshots"));
    intro_->setWordWrap(true);
    list_->setObjectName(QStringLiteral("SnapshotList"));
    list_->setRootIsDecorated(false);
    list_->setAlternatingRowColors(true);
    list_->setUniformRowHeights(true);
    list_->setColumnCount(ColumnCount);
    // Only the change summary stretches; Time and Reason are sized to their text once Fill has set
    // it.
    list_->header()->setSectionResizeMode(Changes, QHeaderView::Stretch);

    auto* buttons = new QDialogButtonBox(this);
    // Captions are left empty here and set by Retranslate, so a language switch can replace them.
    load_ = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    other_ = buttons->addButton(QString(), QDialogButtonBox::ActionRole);
    cancel_ = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    load_->setObjectName(QStringLiteral("BtnLoadSnapshot"));
    other_->setObjectName(QStringLiteral("BtnOtherFolder"));
    cancel_->setObjectName(QStringLiteral("BtnSnapshotsCancel"));
    load_->setDefault(true);
    connect(load_, &QPushButton::clicked, this, &SnapshotDialog::LoadSelected);
    connect(other_, &QPushButton::clicked, this, &SnapshotDialog::PickFolder);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Activating a row, by double click or Enter, loads it as the Wczytaj button does.
    connect(list_, &QTreeWidget::itemActivated, this, &SnapshotDialog::LoadSelected);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro_);
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);
    setTabOrder(list_, load_);
    setTabOrder(load_, other_);
    setTabOrder(other_, cancel_);

    Fill(device, current);
    Retranslate();
    // Without a settings file the dialog keeps its default size and position.
    if (settings_) {
        WidgetPlacedWindow placement(*this);
        settings_->ReadPosition(placement);
    }
    list_->setFocus();
}

void SnapshotDialog::Fill(TDevice& device, const DeviceValues& current)
{
    // changes is indexed like snapshots_. An empty entry is shown as unreadable, an empty list as
    // no change, and otherwise the entry holds the names that differ.
    const auto changes = ChangedSince(device, current, snapshots_);
    for (qsizetype i = 0; i < snapshots_.size(); ++i) {
        const SnapshotInfo& snapshot = snapshots_[i];
        auto* item = new QTreeWidgetItem(list_);
        item->setText(Time, RegionalSettings::DateTimeText(snapshot.time));
        item->setText(Reason, SnapshotReasonText(snapshot.reason));
        const auto& changed = changes[i];
        if (!changed) {
            item->setText(Changes, Tr("nie można odczytać"));
        } else if (changed->isEmpty()) {
            item->setText(Changes, Tr("bez zmian"));
        } else {
            // Example: six names give "6: " followed by the first four and ", …"; the tooltip
            // lists all six, one per line.
            QString text = QString::number(changed->size()) + QStringLiteral(": ") +
                           changed->mid(0, kNamesShown).join(QStringLiteral(", "));
            if (changed->size() > kNamesShown)
                text += QStringLiteral(", …");
            item->setText(Changes, text);
            item->setToolTip(Changes, changed->join(u'\n'));
        }
    }
    list_->resizeColumnToContents(Time);
    list_->resizeColumnToContents(Reason);
    // The first row is selected so that Wczytaj or Enter can load it at once; with no rows Wczytaj
    // stays disabled.
    if (list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0));
    load_->setEnabled(list_->topLevelItemCount() > 0);
}

void SnapshotDialog::Retranslate()
{
    setWindowTitle(Tr("Przywróć poprzednią konfigurację"));
    // clang-format off
    const QString intro = snapshots_.isEmpty()
        ? Tr("Brak zapisanych stanów tego urządzenia. Stan jest zapisywany przed każdym wysłaniem zmian i przed przywróceniem wartości firmowych.")
        : Tr("Zapisane stany urządzenia, najnowszy pierwszy. Wczytany stan pojawi się w edytorze na czerwono; do urządzenia trafi dopiero po przeglądzie i wysłaniu.");
    // clang-format on
    intro_->setText(intro);
    intro_->setAccessibleName(intro);
    list_->setHeaderLabels({Tr("Czas"), Tr("Zapisano"), Tr("Zmiany w urządzeniu od tego czasu")});
    list_->setAccessibleName(Tr("Zapisane stany urządzenia"));
    load_->setText(Tr("&Wczytaj"));
    load_->setAccessibleName(Tr("Wczytaj"));
    other_->setText(Tr("Z &innego folderu…"));
    other_->setAccessibleName(Tr("Z innego folderu…"));
    cancel_->setText(Tr("&Anuluj"));
    cancel_->setAccessibleName(Tr("Anuluj"));
}

void SnapshotDialog::LoadSelected()
{
    // With no current item indexOfTopLevelItem gives -1, and nothing is loaded.
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    if (row < 0 || row >= snapshots_.size())
        return;
    const QString folder = snapshots_[row].folder;
    // accept comes before the signal, so the dialog is already closed when the editor loads the
    // folder.
    accept();
    emit folderChosen(folder);
}

void SnapshotDialog::PickFolder()
{
    // open() is window-modal and returns at once. Choosing a folder closes this dialog as loading
    // a snapshot does, while cancelling the picker leaves this dialog open.
    auto* picker = new ConfigFolderPicker(this, startFolder_);
    connect(picker, &QFileDialog::fileSelected, this, [this](const QString& folder) {
        accept();
        emit folderChosen(folder);
    });
    // The picker deletes itself when it closes, however it closes.
    connect(picker, &QDialog::finished, picker, &QObject::deleteLater);
    picker->open();
}

void SnapshotDialog::changeEvent(QEvent* event)
{
    // Only captions follow a language switch; the row texts stay as Fill made them.
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDialog::changeEvent(event);
}

void SnapshotDialog::done(int result)
{
    // Both accept and reject pass through done, so the placement is saved on every kind of close.
    try {
        if (settings_)
            settings_->SavePosition(WidgetPlacedWindow(*this));
    } catch (const TIniError&) {
        // the placement is a convenience; closing goes on
    }
    QDialog::done(result);
}
