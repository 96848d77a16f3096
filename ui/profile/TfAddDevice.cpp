/*
 * The dialog that adds or edits a device profile. The constructor builds the form and runs
 * FormCreate: busy cursor, saved position, captions, the type catalogue, the address and port
 * histories, and the port list. The first show runs FormActivate, which proposes a name or loads
 * the edited profile and then restores the normal cursor. Choosing a type fills the interface
 * list, and the chosen interface decides which rows are shown and which engine is kept. OK
 * collects the fields, checks and saves them, then emits the chosen register and the saved name
 * before accepting. Every close passes through done, which stores the window position.
 */
#include "ui/profile/TfAddDevice.h"

#include "app/AppSettings.h"
#include "app/SerialPortList.h"
#include "app/SettingsKeys.h"
#include "ui/common/WidgetPlacedWindow.h"
#include "ui/profile/ChannelNamesGrid.h"
#include "ui/profile/Mnemonics.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Wide enough for "USB serial adapter (ttyUSB0)" and most adapters' own names.
constexpr int kPortListChars = 34;

QComboBox* newCombo(QWidget* parent, const char* objectName, bool editable)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(objectName));
    combo->setEditable(editable);
    // Text typed into an editable combo stays as edit text and is not added as a list item.
    if (editable)
        combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

QLabel* newLabel(QWidget* parent, QWidget* buddy)
{
    auto* label = new QLabel(parent);
    label->setBuddy(buddy);
    return label;
}

void selectText(QComboBox* combo, const QString& text)
{
    // The match is exact and case-sensitive. Text not in the list gives index -1, which leaves the
    // combo with no current item.
    combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

} // namespace

TfAddDevice::TfAddDevice(AppSettings& settings, ProfileSaveMode mode, const QString& profileName,
                         QWidget* parent, PortLister listPorts)
    : QDialog(parent), settings_(settings), listPorts_(std::move(listPorts)), mode_(mode),
      editedName_(mode == ProfileSaveMode::Edit ? profileName : QString())
{
    setObjectName(SettingsKeys::AddDeviceWindow);
    // With no lister given, ports come from the main settings. The lambda holds settings by
    // reference, as the dialog itself does.
    if (!listPorts_)
        listPorts_ = [&settings] { return ListComPorts(settings.MainSettings()); };
    createControls();
    FormCreate();
}

TfAddDevice::~TfAddDevice()
{
    // a dialog let go without being shown must not leave the busy cursor
    if (!activated_)
        userMessages().SetNormalCursor();
}

void TfAddDevice::createControls()
{
    auto* layout = new QVBoxLayout(this);
    // the dialog is always as large as the fields it shows
    layout->setSizeConstraint(QLayout::SetFixedSize);
    form_ = new QFormLayout;
    form_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form_->setHorizontalSpacing(16);

    EdtName = new QLineEdit(this);
    EdtName->setObjectName(QStringLiteral("EdtName"));
    LblName = newLabel(this, EdtName);
    form_->addRow(LblName, EdtName);

    CmbBxDevices = newCombo(this, "CmbBxDevices", false);
    LblDevices = newLabel(this, CmbBxDevices);
    form_->addRow(LblDevices, CmbBxDevices);

    CmBxInterface = newCombo(this, "CmBxInterface", false);
    LblInterface = newLabel(this, CmBxInterface);
    form_->addRow(LblInterface, CmBxInterface);

    comRow_ = new QWidget(this);
    auto* comLayout = new QHBoxLayout(comRow_);
    comLayout->setContentsMargins(0, 0, 0, 0);
    CmbBxCom = newCombo(comRow_, "CmbBxCom", false);
    CmbBxCom->setMinimumContentsLength(kPortListChars);
    CmbBxCom->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    BtnRefreshInterface = new QToolButton(comRow_);
    BtnRefreshInterface->setObjectName(QStringLiteral("BtnRefreshInterface"));
    BtnRefreshInterface->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    BtnRefreshInterface->setFocusPolicy(Qt::StrongFocus);
    comLayout->addWidget(CmbBxCom, 1);
    comLayout->addWidget(BtnRefreshInterface);
    LblCom = newLabel(this, CmbBxCom);
    form_->addRow(LblCom, comRow_);

    EdtAdrModbus = new QLineEdit(this);
    EdtAdrModbus->setObjectName(QStringLiteral("EdtAdrModbus"));
    // The validator allows zero to three digits, so an empty address can still reach OK; "1" is
    // the starting value.
    EdtAdrModbus->setMaxLength(3);
    EdtAdrModbus->setText(QStringLiteral("1"));
    EdtAdrModbus->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), this));
    LblAdrModbus = newLabel(this, EdtAdrModbus);
    form_->addRow(LblAdrModbus, EdtAdrModbus);

    CmbBxBaud = newCombo(this, "CmbBxBaud", false);
    LblBaud = newLabel(this, CmbBxBaud);
    form_->addRow(LblBaud, CmbBxBaud);

    CmbBxRejID = newCombo(this, "CmbBxRejID", false);
    CmbBxRejID->addItems(RejIdItems());
    CmbBxRejID->setCurrentIndex(0);
    LblRejID = newLabel(this, CmbBxRejID);
    form_->addRow(LblRejID, CmbBxRejID);

    CmbBxIP = newCombo(this, "CmbBxIP", true);
    LblIP = newLabel(this, CmbBxIP);
    form_->addRow(LblIP, CmbBxIP);

    CmbBxPort = newCombo(this, "CmbBxPort", true);
    // The port combo takes up to five typed digits.
    CmbBxPort->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), this));
    LblPort = newLabel(this, CmbBxPort);
    form_->addRow(LblPort, CmbBxPort);
    layout->addLayout(form_);

    grdChannels = new ChannelNamesGrid(this);
    // The grid is shown only for a type that has default channel rows.
    grdChannels->hide();
    layout->addWidget(grdChannels);

    BtnOk = new QPushButton(this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton(this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);

    // setRowShown finds a form row by its field, so comRow_ stands for the port row, with its
    // refresh button.
    serialRows_ = {comRow_, EdtAdrModbus, CmbBxBaud, CmbBxRejID};
    ethernetRows_ = {CmbBxIP, CmbBxPort};
    // Until a type is chosen, only the name and type rows show.
    setRowShown(CmBxInterface, false);
    showRows(serialRows_ + ethernetRows_, false);

    QWidget* order[] = {EdtName,      CmbBxDevices, CmBxInterface, CmbBxCom, BtnRefreshInterface,
                        EdtAdrModbus, CmbBxBaud,    CmbBxRejID,    CmbBxIP,  CmbBxPort,
                        grdChannels,  BtnOk,        BtnCancel};
    // Each widget is chained to the next, giving Tab the order of the form, then the grid and the
    // buttons.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(CmbBxDevices, &QComboBox::currentIndexChanged, this, &TfAddDevice::CmbBxDevicesChange);
    connect(CmBxInterface, &QComboBox::currentIndexChanged, this,
            &TfAddDevice::CmBxInterfaceChange);
    connect(BtnRefreshInterface, &QToolButton::clicked, this,
            &TfAddDevice::BtnRefreshInterfaceClick);
    connect(BtnOk, &QPushButton::clicked, this, &TfAddDevice::BtnOkClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TfAddDevice::BtnCancelClick);
}

void TfAddDevice::FormCreate()
{
    // the normal cursor returns at the end of the first activation
    userMessages().SetBusyCursor();
    // Without main settings, the dialog opens where Qt places it.
    if (const TinifilePlus* mainSettings = settings_.MainSettings()) {
        WidgetPlacedWindow placement(*this);
        mainSettings->ReadPosition(placement);
    }
    // interfaceItems_ is still empty here, so retranslate sets only the captions and widths.
    retranslate();
    loadCatalogue();
    const QString cfg = settings_.Folders().CfgFolder;
    CmbBxIP->addItems(ReadHistory(cfg + QLatin1String(kAddressHistoryFile)));
    CmbBxPort->addItems(ReadHistory(cfg + QLatin1String(kPortHistoryFile)));
    // The port list is still empty here, so no earlier choice is carried over.
    fillPortList(listPorts_());
}

void TfAddDevice::loadCatalogue()
{
    // A missing or broken catalogue is told by the reader; the type list
    // then stays empty and no profile can be saved.
    catalogue_ = TDeviceCatalogue::Load(settings_.Folders().DataFolder +
                                        QLatin1String(TDeviceCatalogue::kFileName));
    // Blocking keeps clear and addItems from running CmbBxDevicesChange. Index -1 shows the
    // placeholder until the user picks a type.
    const QSignalBlocker quiet(CmbBxDevices);
    CmbBxDevices->clear();
    if (catalogue_)
        CmbBxDevices->addItems(catalogue_->Types());
    CmbBxDevices->setCurrentIndex(-1);
}

void TfAddDevice::fillPortList(const QStringList& ports)
{
    // The chosen port's text is kept and looked up in the new list. A port that is gone leaves no
    // port chosen.
    const QString chosen = CmbBxCom->currentIndex() >= 0 ? CmbBxCom->currentText() : QString();
    {
        const QSignalBlocker quiet(CmbBxCom);
        CmbBxCom->clear();
        CmbBxCom->addItems(ports);
        selectText(CmbBxCom, chosen);
    }
    // With no ports the combo is disabled, and currentFields then reports no port.
    noPorts_ = ports.isEmpty();
    CmbBxCom->setEnabled(!noPorts_);
    showPortHints();
}

void TfAddDevice::showPortHints()
{
    const QString hint = noPorts_ ? Tr("Brak portów COM") : Tr("Wybierz z listy port COM");
    CmbBxCom->setToolTip(hint);
    // The placeholder shows only while no port is current.
    CmbBxCom->setPlaceholderText(noPorts_ ? hint : Tr("Wybierz port COM"));
}

void TfAddDevice::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Filled once: the fields keep what the user typed when a message of
    // OK has been shown and closed.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void TfAddDevice::FormActivate()
{
    userMessages().SetBusyCursor();
    // a new profile starts from the defaults of an empty section
    StoredProfile stored;
    // In Add mode stored keeps its defaults, so the address and port fields start from them.
    if (mode_ == ProfileSaveMode::Add)
        EdtName->setText(ProposeProfileName(*settings_.ProfilesIni()));
    else
        stored = fillEditedProfile();
    CmbBxIP->setEditText(stored.ip);
    CmbBxPort->setEditText(stored.port);
    userMessages().SetNormalCursor();
}

StoredProfile TfAddDevice::fillEditedProfile()
{
    const TinifilePlus& profiles = *settings_.ProfilesIni();
    EdtName->setText(editedName_);
    // The first read asks for no channels: the grid's row count is known only after the type
    // selection below has built the rows.
    StoredProfile stored = ReadStoredProfile(profiles, editedName_, 0);
    // Signals are not blocked here, so a matching type runs CmbBxDevicesChange, which builds the
    // interface list and the grid.
    selectText(CmbBxDevices, stored.type);
    selectText(CmBxInterface, stored.interfaceText);
    selectText(CmbBxRejID, stored.rejId);
    // The register is announced only when the stored text parses as an integer.
    if (const auto idRej = TinifilePlus::ParseInteger(stored.rejId))
        emit IdRejChosen(*idRej);
    engine_ = stored.engine;
    // Called directly, because selecting an item that is already current emits no change. An
    // interface that is chosen replaces engine_ with its own engine, so the stored engine stays
    // only when none is chosen.
    CmBxInterfaceChange();
    selectStoredPort(stored.com);
    EdtAdrModbus->setText(stored.adrModbus);
    // The rate list was refilled by showSerialRules; an empty stored rate keeps the rules'
    // preselection.
    if (!stored.baud.isEmpty())
        selectText(CmbBxBaud, stored.baud);
    if (!grdChannels->isHidden()) {
        // The second read, with the grid's row count, brings the per-channel names and units. A
        // channel with no stored entry keeps its default, and this read's fields are the ones
        // returned.
        stored = ReadStoredProfile(profiles, editedName_, grdChannels->rowCount());
        for (int row = 0; row < grdChannels->rowCount(); ++row) {
            if (stored.channelNames[row])
                grdChannels->SetName(row, *stored.channelNames[row]);
            if (stored.channelUnits[row])
                grdChannels->SetUnit(row, *stored.channelUnits[row]);
        }
    }
    return stored;
}

void TfAddDevice::selectStoredPort(const QString& com)
{
    // An empty stored port leaves the current choice untouched.
    if (com.isEmpty())
        return;
    int index = CmbBxCom->findText(com, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // The description part of a name may read otherwise now (another
    // language, a renamed adapter); the port in brackets is what counts.
    const QString path = SerialPortPathOf(com);
    // The bracketed path is the fallback match and the loop stops at the first hit. With no match
    // at all, index stays -1 and no port is chosen.
    for (int i = 0; index < 0 && !path.isEmpty() && i < CmbBxCom->count(); ++i)
        if (SerialPortPathOf(CmbBxCom->itemText(i)) == path)
            index = i;
    CmbBxCom->setCurrentIndex(index);
}

void TfAddDevice::CmbBxDevicesChange()
{
    // The grid is shown again below only when the new type has default channel rows.
    grdChannels->hide();
    entry_ = catalogue_ && CmbBxDevices->currentIndex() >= 0
                 ? catalogue_->Find(CmbBxDevices->currentText())
                 : nullptr;
    {
        const QSignalBlocker quiet(CmBxInterface);
        CmBxInterface->clear();
        interfaceItems_ = entry_ ? InterfaceItemsOf(*entry_) : QVector<InterfaceItem>();
        for (const InterfaceItem& item : std::as_const(interfaceItems_))
            CmBxInterface->addItem(item.text());
        // A single interface is chosen at once; with more than one, the user picks.
        CmBxInterface->setCurrentIndex(interfaceItems_.size() == 1 ? 0 : -1);
    }
    setRowShown(CmBxInterface, entry_ != nullptr);
    // The interface combo's signals were blocked, so the rows are refreshed directly.
    CmBxInterfaceChange();
    if (!entry_)
        return;
    std::optional<QVector<ChannelRow>> rows = DefaultChannelRows(*entry_);
    if (!rows)
        return;
    // Default channel names are translated to the UI language from the device configuration folder
    // before they are shown.
    TranslateChannelNames(*rows, settings_.Folders().DeviceCfgFolder, settings_.UiLang());
    grdChannels->SetRows(*rows);
    grdChannels->show();
}

std::optional<InterfaceItem> TfAddDevice::chosenInterface() const
{
    const int index = CmBxInterface->currentIndex();
    // Covers both "no choice" (-1) and an index outside the items list.
    if (index < 0 || index >= interfaceItems_.size())
        return std::nullopt;
    return interfaceItems_[index];
}

void TfAddDevice::CmBxInterfaceChange()
{
    // All connection rows are hidden first and then the chosen mode's rows are shown, so with no
    // interface chosen none are visible.
    showRows(serialRows_ + ethernetRows_, false);
    const std::optional<InterfaceItem> item = chosenInterface();
    if (!item)
        return;
    switch (item->mode) {
    case InterfaceMode::RS:
        engine_ = item->engine;
        showRows(serialRows_, true);
        // A type without serial data gets the rules of a default TCatalogueSerial.
        showSerialRules(entry_ && entry_->rs ? *entry_->rs : TCatalogueSerial());
        break;
    case InterfaceMode::USB:
        // the address, rate and register stay as they are, unseen
        engine_ = item->engine;
        setRowShown(comRow_, true);
        break;
    case InterfaceMode::Ethernet:
        engine_ = item->engine;
        showRows(ethernetRows_, true);
        break;
    }
}

void TfAddDevice::showSerialRules(const TCatalogueSerial& rs)
{
    const SerialFieldRules rules = SerialFieldRulesOf(rs);
    {
        const QSignalBlocker quiet(CmbBxBaud);
        CmbBxBaud->clear();
        CmbBxBaud->addItems(rules.baudRates);
        // Without a preselection no rate is chosen.
        CmbBxBaud->setCurrentIndex(rules.preselectedBaud.value_or(-1));
    }
    // A fixed address is written into the field, and the row is hidden so the user cannot change
    // it.
    if (rules.fixedAdrModbus) {
        EdtAdrModbus->setText(*rules.fixedAdrModbus);
        setRowShown(EdtAdrModbus, false);
    }
    if (rules.fixedRejId) {
        // a register the list does not offer is kept as the catalogue says,
        // so OK can tell that it is wrong
        if (CmbBxRejID->findText(*rules.fixedRejId) < 0)
            CmbBxRejID->addItem(*rules.fixedRejId);
        selectText(CmbBxRejID, *rules.fixedRejId);
        setRowShown(CmbBxRejID, false);
    }
    setRowShown(CmbBxBaud, rules.baudListShown);
}

void TfAddDevice::setRowShown(QWidget* field, bool shown)
{
    // QFormLayout hides the label and the field of the row together.
    form_->setRowVisible(field, shown);
}

void TfAddDevice::showRows(const QList<QWidget*>& fields, bool shown)
{
    for (QWidget* field : fields)
        setRowShown(field, shown);
}

void TfAddDevice::BtnRefreshInterfaceClick()
{
    // The busy cursor lasts while the ports are listed.
    const BusyCursorScope busy;
    fillPortList(listPorts_());
}

ProfileFields TfAddDevice::currentFields() const
{
    ProfileFields f;
    f.name = EdtName->text();
    // Combos with no current item report empty text instead of whatever they display.
    f.type = CmbBxDevices->currentIndex() >= 0 ? CmbBxDevices->currentText() : QString();
    f.kind = chosenInterface();
    f.engine = engine_;
    f.rejId = CmbBxRejID->currentText();
    // A disabled port combo, meaning no ports were found, gives an empty port.
    f.com = CmbBxCom->isEnabled() && CmbBxCom->currentIndex() >= 0 ? CmbBxCom->currentText()
                                                                   : QString();
    f.baud = CmbBxBaud->currentIndex() >= 0 ? CmbBxBaud->currentText() : QString();
    f.adrModbus = EdtAdrModbus->text();
    f.ip = CmbBxIP->currentText();
    f.port = CmbBxPort->currentText();
    // Channels are sent only while the grid is shown.
    if (!grdChannels->isHidden())
        f.channels = grdChannels->Rows();
    return f;
}

void TfAddDevice::BtnOkClick()
{
    TinifilePlus& profiles = *settings_.ProfilesIni();
    const ProfileFields fields = currentFields();
    const ProfileCheck check =
        CheckProfileFields(fields, profiles, mode_, editedName_, &SerialPortPresentNow);
    // Messages are shown even when a record results, so checks can warn without stopping the save.
    for (const QString& message : check.messages)
        userMessages().ShowMessage(message);
    if (!check.record) {
        // a port that went away is gone from the list too
        if (!fields.com.isEmpty() && !SerialPortPresentNow(fields.com))
            BtnRefreshInterfaceClick();
        return;
    }
    const ProfileRecord& record = *check.record;
    // A failed save is reported and the dialog is rejected instead of staying open.
    if (const QString failure = SaveProfile(profiles, record, mode_, editedName_);
        !failure.isEmpty()) {
        userMessages().ShowMessage(failure);
        reject();
        return;
    }
    // Only Ethernet profiles update the address and port histories; failures there are reported
    // but the dialog is still accepted.
    if (record.ethernet) {
        for (const QString& message :
             UpdateEthernetHistories(settings_.Folders().CfgFolder, record.ip, fields.port))
            userMessages().ShowMessage(message);
    }
    // Listeners get the register before the saved profile's name.
    if (record.rejId)
        emit IdRejChosen(*record.rejId);
    savedName_ = record.name;
    emit ProfileSaved(savedName_);
    accept();
}

void TfAddDevice::BtnCancelClick()
{
    reject();
}

// Accept and reject, including Esc and the close button through QDialog, all end here, so the
// position is stored on every close.
void TfAddDevice::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TfAddDevice::FormClose()
{
    TinifilePlus* mainSettings = settings_.MainSettings();
    if (!mainSettings)
        return;
    // the placement is a convenience: a settings file that cannot take it
    // must not keep the dialog from closing
    try {
        mainSettings->SavePosition(WidgetPlacedWindow(*this));
    } catch (const TIniError&) {
    }
}

void TfAddDevice::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void TfAddDevice::keepWidthSteady()
{
    // The dialog takes the size of the rows it shows. Sized for its widest
    // caption and its widest connection kind, it keeps one width whichever
    // rows the chosen type shows.
    const QList<QLabel*> labels = findChildren<QLabel*>();
    int labelWidth = 0;
    for (QLabel* label : labels) {
        // Minimums are cleared before measuring. Every label then gets the widest caption's width,
        // so the fields stay in one column in either language.
        label->setMinimumWidth(0);
        labelWidth = std::max(labelWidth, label->sizeHint().width());
    }
    for (QLabel* label : labels)
        label->setMinimumWidth(labelWidth);
    // The name field is at least as wide as the RS interface text plus four "M" widths, which sets
    // the width of the field column.
    const int kindWidth = EdtName->fontMetrics().horizontalAdvance(
        InterfaceItem{InterfaceMode::RS, 0}.text() + QStringLiteral("MMMM"));
    EdtName->setMinimumWidth(kindWidth);
}

void TfAddDevice::retranslate()
{
    setWindowTitle(mode_ == ProfileSaveMode::Edit ? Tr("Edycja konfiguracji urządzenia")
                                                  : Tr("Dodaj konfigurację urządzenia"));
    SetFieldCaption(LblName, Tr("Twoja nazwa urządzenia"));
    SetFieldCaption(LblDevices, Tr("Typ urządzenia"));
    CmbBxDevices->setPlaceholderText(Tr(" Wybierz typ urządzenia"));
    SetFieldCaption(LblInterface, Tr("Rodzaj połaczenia"));
    CmBxInterface->setPlaceholderText(Tr(" Wybierz rodzaj połaczenia"));
    // Only items already in the list are renamed; both counts bound the loop.
    for (int i = 0; i < interfaceItems_.size() && i < CmBxInterface->count(); ++i)
        CmBxInterface->setItemText(i, interfaceItems_[i].text());
    SetFieldCaption(LblCom, Tr("Port COM"));
    showPortHints();
    BtnRefreshInterface->setToolTip(Tr("Odśwież listę portów"));
    BtnRefreshInterface->setAccessibleName(Tr("Odśwież listę portów"));
    SetFieldCaption(LblAdrModbus, Tr("Adres MODBUS urządzenia"));
    SetFieldCaption(LblBaud, Tr("Prędkość transmisji"));
    CmbBxBaud->setToolTip(Tr("Wybierz prędkość transmisji"));
    SetFieldCaption(LblRejID, Tr("Adres rejestru identyfikatora typu urządzenia"));
    SetFieldCaption(LblIP, Tr("IP lub NetBIOS"));
    CmbBxIP->setToolTip(Tr("Podaj IP urządzenia"));
    CmbBxIP->lineEdit()->setPlaceholderText(Tr("Podaj IP urządzenia"));
    SetFieldCaption(LblPort, Tr("Port UDP/TCP"));
    CmbBxPort->lineEdit()->setPlaceholderText(Tr("Podaj Port"));
    grdChannels->Retranslate();
    BtnOk->setText(Tr("OK"));
    BtnOk->setAccessibleName(Tr("OK"));
    BtnCancel->setText(Tr("Anuluj"));
    BtnCancel->setAccessibleName(Tr("Anuluj"));
    // Mnemonics are rebuilt after every caption has been set, in form order, so earlier rows get
    // first choice of letters.
    AssignMnemonics({LblName, LblDevices, LblInterface, LblCom, LblAdrModbus, LblBaud, LblRejID,
                     LblIP, LblPort});
    // Runs last because the new captions change the label widths.
    keepWidthSteady();
}
