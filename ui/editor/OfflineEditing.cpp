/*
 * Offline editing runs as a chain of dialogs opened without blocking. Start opens the folder
 * picker, and the folder it returns goes to OpenFolder. OpenFolder opens a single configuration at
 * once or first asks which one to open. OpenConfiguration then builds an unconnected link, loads
 * the configuration into it and opens the editor. The object is a child of the window and ends
 * through deleteLater when the picker or the choice is rejected, when no configuration is found,
 * when loading fails, or when the editor closes.
 */
#include "ui/editor/OfflineEditing.h"

#include "app/AppSettings.h"
#include "app/SettingsKeys.h"
#include "link/LinkConnection.h"
#include "model/OfflineConfig.h"
#include "ui/editor/ConfigFolderPicker.h"
#include "ui/editor/TfEditParam.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

#include <QFileInfo>
#include <QInputDialog>
#include <QWidget>

namespace {
constexpr int kUnusedMonitIntervalMs = 1000;
} // namespace

OfflineEditing* OfflineEditing::Start(AppSettings& settings, QWidget& window)
{
    auto* editing = new OfflineEditing(settings, window);
    // open() returns at once and the rest runs from the picker's signals, so the caller gets the
    // object before any folder is chosen.
    editing->PickFolder();
    return editing;
}

OfflineEditing::OfflineEditing(AppSettings& settings, QWidget& window)
    : QObject(&window), settings_(settings), window_(window)
{
}

OfflineEditing::~OfflineEditing()
{
    // The editor's parent is the window, not this object, so it is deleted here. The QPointer
    // reads null if the window has already deleted it.
    delete editor_.data();
}

TfEditParam* OfflineEditing::Editor() const
{
    return editor_;
}

void OfflineEditing::PickFolder()
{
    // CfgFolder is used when there are no main settings, and it is also passed as ReadString's
    // default.
    const QString fallback = settings_.Folders().CfgFolder;
    const TinifilePlus* ini = settings_.MainSettings();
    auto* picker = new ConfigFolderPicker(
        &window_,
        ini ? ini->ReadString(SettingsKeys::Konfiguracja, SettingsKeys::DeviceCFGfolder, fallback)
            : fallback);
    connect(picker, &QFileDialog::fileSelected, this, &OfflineEditing::OpenFolder);
    // The picker deletes itself however it ends. A rejection also ends this object, while a chosen
    // folder continues in OpenFolder.
    connect(picker, &QDialog::finished, picker, &QObject::deleteLater);
    connect(picker, &QDialog::rejected, this, &QObject::deleteLater);
    picker->open();
}

void OfflineEditing::OpenFolder(const QString& folder)
{
    const QVector<FolderConfiguration> found = FindConfigurations(folder);
    if (found.isEmpty()) {
        // Nothing is left to edit, so the message is followed by ending the object.
        userMessages().ShowMessage(Tr("Wybrany folder nie zawiera żadnej konfiguracji urządzenia") +
                                   QStringLiteral(": ") + folder);
        deleteLater();
        return;
    }
    if (found.size() == 1) {
        OpenConfiguration(found.first(), folder);
        return;
    }
    QStringList items;
    for (const FolderConfiguration& configuration : found)
        items << configuration.type + QStringLiteral(" (") +
                     QFileInfo(configuration.cfgFile).fileName() + u')';
    auto* choice = new QInputDialog(&window_);
    choice->setObjectName(QStringLiteral("OfflineChoice"));
    choice->setWindowTitle(Tr("Konfiguracja bez urządzenia"));
    choice->setLabelText(Tr("Folder zawiera konfiguracje kilku typów urządzeń. Wybierz jedną:"));
    choice->setComboBoxItems(items);
    choice->setComboBoxEditable(false);
    connect(choice, &QInputDialog::textValueSelected, this,
            [this, found, items, folder](const QString& item) {
                // items is parallel to found, so a caption's position picks the configuration.
                // Identical captions map to the first of them, and a caption that is not found
                // (-1) maps to the first configuration.
                OpenConfiguration(found.at(std::max<qsizetype>(items.indexOf(item), 0)), folder);
            });
    // Cancelling the choice ends this object. The dialog deletes itself on any outcome.
    connect(choice, &QDialog::rejected, this, &QObject::deleteLater);
    connect(choice, &QDialog::finished, choice, &QObject::deleteLater);
    choice->open();
}

void OfflineEditing::OpenConfiguration(const FolderConfiguration& configuration,
                                       const QString& folder)
{
    link_ = CreateProgramLink(nullptr, kUnusedMonitIntervalMs, settings_.Folders().DeviceCfgFolder,
                              {}, settings_.UiLang());
    // Never opened: a network engine only makes the editor show every
    // parameter a folder holds, the network ones included.
    link_->ChangeEngine(tEngineType::etTCP, QStringLiteral("502"), QString());
    TChannel& device = link_->channel();
    // Saved again under the name it was found with.
    device.name = configuration.deviceName;
    {
        // The busy cursor lasts only for the load and is restored when the scope ends.
        const BusyCursorScope busy;
        if (!OpenOfflineConfiguration(device, settings_.Folders().DeviceCfgFolder, configuration,
                                      folder, settings_.UiLang())) {
            deleteLater();
            return;
        }
    }
    try {
        // The folder is remembered only after a successful load, so the next picker starts in it.
        if (TinifilePlus* ini = settings_.MainSettings())
            ini->WriteString(SettingsKeys::Konfiguracja, SettingsKeys::DeviceCFGfolder, folder);
    } catch (const TIniError&) {
        // the start folder of the next picker is a convenience
    }
    editor_ = new TfEditParam(*link_, settings_, &window_, true);
    // Closing the editor in any way ends this object, and its destructor deletes the editor and
    // the link.
    connect(editor_, &QDialog::finished, this, &QObject::deleteLater);
    editor_->open();
}
