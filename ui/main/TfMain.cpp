/*
 * Builds the main window's widgets, runs the start-up and routes every button and link
 * notification into calls to the core. The constructor creates the controls and sets the
 * AsDesigned button states. FormCreate then opens the settings and, only on success, creates the
 * link, panel model and view, read flow and monitor tools; on failure startFailed_ turns
 * FormActivate and FormClose into no-ops. Button availability mostly goes through applyState with
 * a MainWindowState, though PlugIn, PlugOut and BtnPlugInClick also set some buttons directly. The
 * first show builds the panel's rows, and a close or the destructor releases the instrument and
 * saves the selected profile and placement once.
 */
#include "ui/main/TfMain.h"

#include "app/ConnectionProfiles.h"
#include "app/ManualFile.h"
#include "app/SettingsKeys.h"
#include "link/ConnectionStatus.h"
#include "link/LinkConnection.h"
#include "link/PasswordCheck.h"
#include "ui/common/ButtonCaption.h"
#include "ui/common/WidgetPlacedWindow.h"
#include "ui/dialogs/TfKonfiguracja.h"
#include "ui/dialogs/TfPassCheck.h"
#include "ui/editor/OfflineEditing.h"
#include "ui/main/ParameterReadFlow.h"
#include "ui/monitor/MonitorTools.h"
#include "ui/panel/PanelModel.h"
#include "ui/panel/PanelView.h"
#include "ui/profile/TfAddDevice.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"
#include "util/UserMessages.h"
#include "util/VersionText.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Used both as the initial size and as the fallback size given to ReadPositionFix.
constexpr int kDefaultWidth = 620;
constexpr int kDefaultHeight = 600;
// The link is created before any profile is chosen; a connect applies the
// settings' polling period.
constexpr int kInitialMonitIntervalMs = 1000;
// Fallback used by PlugIn when the Konfiguracja section has no OkresM value.
constexpr int kDefaultMonitIntervalMs = 1000;
constexpr QSize kToolIconSize(24, 24);

} // namespace

// createControls must come first: applyState, fillProfileList and retranslate in FormCreate all
// touch the widgets it creates.
TfMain::TfMain(const QString& appFolder, QWidget* parent, EngineOptions engineOptions)
    : QMainWindow(parent)
{
    setObjectName(SettingsKeys::MainWindow);
    createControls();
    applyState(MainWindowState::AsDesigned);
    FormCreate(appFolder, engineOptions);
}

TfMain::~TfMain()
{
    // closed_ makes this a no-op when closeEvent has already run the close sequence.
    FormClose();
}

// --- start-up and close -----------------------------------------------------

QToolButton* TfMain::addToolButton(QToolBar* bar, const char* objectName, const QString& icon)
{
    // The icon comes from the resource folder, e.g. "connect" gives ":/main/icons/connect.svg";
    // callers may override the text-beside-icon style set here.
    auto* button = new QToolButton(bar);
    button->setObjectName(QLatin1String(objectName));
    button->setIcon(QIcon(QStringLiteral(":/main/icons/") + icon + QStringLiteral(".svg")));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setFocusPolicy(Qt::StrongFocus);
    bar->addWidget(button);
    return button;
}

void TfMain::createControls()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("MainClientArea"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);

    // Upper bar: the profile list and its three buttons.
    auto* profileRow = new QHBoxLayout;
    LblDevices = new QLabel(central);
    LblDevices->setObjectName(QStringLiteral("LblDevices"));
    CmbDevices = new QComboBox(central);
    CmbDevices->setObjectName(QStringLiteral("CmbDevices"));
    CmbDevices->setEditable(false);
    CmbDevices->setMinimumContentsLength(24);
    CmbDevices->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    LblDevices->setBuddy(CmbDevices);
    profileBar_ = new QToolBar(central);
    profileBar_->setObjectName(QStringLiteral("ProfileToolBar"));
    profileBar_->setIconSize(kToolIconSize);
    BtnDodaj = addToolButton(profileBar_, "BtnDodaj", QStringLiteral("profile-add"));
    BtnEdytuj = addToolButton(profileBar_, "BtnEdytuj", QStringLiteral("profile-edit"));
    BtnUsun = addToolButton(profileBar_, "BtnUsun", QStringLiteral("profile-remove"));
    profileBar_->addSeparator();
    BtnOffline = addToolButton(profileBar_, "BtnOffline", QStringLiteral("offline-config"));
    // The profile bar's buttons show only their icons.
    for (QToolButton* b : {BtnDodaj, BtnEdytuj, BtnUsun, BtnOffline})
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    profileRow->addWidget(LblDevices);
    profileRow->addWidget(CmbDevices, 1);
    profileRow->addWidget(profileBar_);
    layout->addLayout(profileRow);

    // Lower bar: connection, parameters, options, help.
    connectionBar_ = new QToolBar(central);
    connectionBar_->setObjectName(QStringLiteral("ConnectionToolBar"));
    connectionBar_->setIconSize(kToolIconSize);
    BtnPlugIn = addToolButton(connectionBar_, "BtnPlugIn", QStringLiteral("connect"));
    BtnPlugOut = addToolButton(connectionBar_, "BtnPlugOut", QStringLiteral("disconnect"));
    BtnParametry = addToolButton(connectionBar_, "BtnParametry", QStringLiteral("parameters"));
    BtnOpcjeP = addToolButton(connectionBar_, "BtnOpcjeP", QStringLiteral("options"));
    ToolButton3 = addToolButton(connectionBar_, "ToolButton3", QStringLiteral("help"));
    // Captions under the icons keep every button of the bar in view at the
    // window's default width.
    for (QToolButton* b : {BtnPlugIn, BtnPlugOut, BtnParametry, BtnOpcjeP, ToolButton3})
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    layout->addWidget(connectionBar_);

    setCentralWidget(central);
    resize(kDefaultWidth, kDefaultHeight);

    connect(BtnDodaj, &QToolButton::clicked, this, &TfMain::btndodajClick);
    connect(BtnEdytuj, &QToolButton::clicked, this, &TfMain::btnedytujClick);
    connect(BtnUsun, &QToolButton::clicked, this, &TfMain::btnusunClick);
    connect(BtnPlugIn, &QToolButton::clicked, this, &TfMain::BtnPlugInClick);
    connect(BtnPlugOut, &QToolButton::clicked, this, &TfMain::PlugOut);
    connect(BtnParametry, &QToolButton::clicked, this, &TfMain::BtnParametryClick);
    connect(BtnOpcjeP, &QToolButton::clicked, this, &TfMain::BtnOpcjePClick);
    connect(BtnOffline, &QToolButton::clicked, this, &TfMain::BtnOfflineClick);
    connect(ToolButton3, &QToolButton::clicked, this, &TfMain::ToolButton3Click);
    // Gives the widgets their texts before any language is chosen; FormCreate calls it again after
    // ChooseLanguage.
    retranslate();
}

void TfMain::FormCreate(const QString& appFolder, const EngineOptions& engineOptions)
{
    if (!settings_.OpenSettings(appFolder)) {
        // nothing to run with: the program ends without showing the window
        startFailed_ = true;
        return;
    }
    // The list is filled before the language is chosen; retranslate then runs with the chosen
    // language.
    fillProfileList();
    settings_.ChooseLanguage();
    retranslate();
    // The busy cursor stays until FormActivate sets the normal one at the first show.
    userMessages().SetBusyCursor();
    setWindowTitle(QStringLiteral("Delvo-CFG KT7 ") + VersionText(3));

    WidgetPlacedWindow placement(*this);
    settings_.MainSettings()->ReadPositionFix(placement, kDefaultWidth, kDefaultHeight);
    CentreOnScreen(*this);
    settings_.ApplyPriority();
    log_.Start(settings_.Folders().CfgFolder, settings_.LogToFileSetting());
    connect(&log_, &EventLog::WriteFailed, this, &TfMain::onLogWriteFailed);
    createLink(engineOptions);
}

void TfMain::createLink(const EngineOptions& engineOptions)
{
    // The link's log callback goes through AddLog, so its messages also re-arm the log write
    // failure notice.
    link_ = CreateProgramLink(
        this, kInitialMonitIntervalMs, settings_.Folders().DeviceCfgFolder,
        [this](const QString& message) { AddLog(message); }, settings_.UiLang(), engineOptions);
    connect(link_.get(), &TDeviceNet::UM_CfgWriteEnd, this, &TfMain::onCfgWriteEnd);
    connect(link_.get(), &TDeviceNet::UM_MeasStep, this, &TfMain::onMeasStep);
    connect(link_.get(), &TDeviceNet::UM_NoDevice, this, &TfMain::onNoDevice);
    connect(link_.get(), &TDeviceNet::deviceAnswered, this, &TfMain::onDeviceAnswered);
    connect(link_.get(), &TDeviceNet::transportLost, this, &TfMain::onTransportLost);
    connect(link_.get(), &TDeviceNet::closeProgramRequested, this, &QWidget::close);

    // The panel model, its view, the read flow and the monitor tools all need the link, so they
    // are created only here; the view is added after the two bars and sits below them.
    panelModel_ = new PanelModel(*link_, log_, settings_.MainSettings(), this);
    VSTpnl = new PanelView(panelModel_, centralWidget());
    VSTpnl->setObjectName(QStringLiteral("VSTpnl"));
    centralWidget()->layout()->addWidget(VSTpnl);
    readFlow_ = new ParameterReadFlow(*link_, settings_, *panelModel_, *this);
    // A read that ends in any way sets the ReadEnded button states.
    connect(readFlow_, &ParameterReadFlow::ended, this,
            [this] { applyState(MainWindowState::ReadEnded); });
    // The profile name is passed as a callback, so it is read from the list when needed rather
    // than now.
    monitorTools_ = new MonitorTools(
        *link_, settings_, *panelModel_, [this] { return CmbDevices->currentText(); },
        connectionBar_, static_cast<QBoxLayout*>(centralWidget()->layout()), 1, this);
}

void TfMain::fillProfileList()
{
    CmbDevices->clear();
    CmbDevices->addItems(settings_.ProfilesIni()->ReadSections());
    CmbDevices->setCurrentIndex(settings_.SavedProfileIndex(CmbDevices->count()));
}

void TfMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // activated_ keeps FormActivate to the first show, not every later show of the window.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void TfMain::FormActivate()
{
    // panelModel_ and VSTpnl exist only when the start-up succeeded.
    if (startFailed_)
        return;
    log_.ShowOnScreen();
    panelModel_->CreateTopRows();
    VSTpnl->setFocus();
    applyState(MainWindowState::FirstShow);
    userMessages().SetNormalCursor();
}

void TfMain::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

void TfMain::FormClose()
{
    if (closed_ || startFailed_)
        return;
    closed_ = true;
    // The instrument is released before the profile index and placement are saved.
    if (link_)
        ::PlugOut(*link_);
    settings_.SaveOnClose(CmbDevices->currentIndex(), WidgetPlacedWindow(*this));
}

void TfMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // readFlow_ stays null until createLink runs, and for good when the start-up failed.
    if (readFlow_)
        readFlow_->WindowResized();
}

void TfMain::applyState(MainWindowState state)
{
    const MainButtonStates states = ButtonStatesFor(state);
    // An empty optional leaves its widgets as they are, so a state changes only the buttons it
    // names; a state with only plugIn set touches BtnPlugIn alone.
    const auto apply = [](std::optional<bool> on, std::initializer_list<QWidget*> widgets) {
        if (!on)
            return;
        for (QWidget* w : widgets)
            w->setEnabled(*on);
    };
    apply(states.plugIn, {BtnPlugIn});
    apply(states.plugOut, {BtnPlugOut});
    apply(states.parameters, {BtnParametry});
    apply(states.options, {BtnOpcjeP});
    // The three profile buttons share one flag; BtnOffline is in no group, so applyState never
    // changes it.
    apply(states.profiles, {BtnDodaj, BtnEdytuj, BtnUsun});
    apply(states.profileList, {CmbDevices});
}

// --- the profile list ----------------------------------------------------------

void TfMain::btndodajClick()
{
    openProfileDialog(ProfileSaveMode::Add, QString());
}

bool TfMain::profileSelected() const
{
    // currentIndex is -1 when the list is empty or nothing is chosen.
    if (CmbDevices->currentIndex() >= 0)
        return true;
    userMessages().ShowMessage(Tr("Wybierz konfigurację połączenia"));
    return false;
}

void TfMain::btnedytujClick()
{
    if (profileSelected())
        openProfileDialog(ProfileSaveMode::Edit, CmbDevices->currentText());
}

void TfMain::openProfileDialog(ProfileSaveMode mode, const QString& profile)
{
    auto* dialog = new TfAddDevice(settings_, mode, profile, this);
    // open() returns at once; the dialog deletes itself on close, and its connections end with it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog can set the link's IdRej directly, before any save.
    connect(dialog, &TfAddDevice::IdRejChosen, this, [this](int idRej) { link_->IdRej = idRej; });
    connect(dialog, &TfAddDevice::ProfileSaved, this, &TfMain::selectProfileAfterDialog);
    dialog->open();
}

void TfMain::btnusunClick()
{
    if (!profileSelected())
        return;
    const QString name = CmbDevices->currentText();
    if (!userMessages().AskYesNo(Tr("Potwierdź usunięcie"), Tr("Usunąć zapisaną konfigurację dla") +
                                                                QStringLiteral(":\n") + name))
        return;
    // RemoveProfile returns the index to select after the removal; fillProfileList resets the
    // choice to the saved index, so the line after it sets the returned one.
    const int select = RemoveProfile(*settings_.ProfilesIni(), name, CmbDevices->currentIndex());
    fillProfileList();
    CmbDevices->setCurrentIndex(select);
}

void TfMain::selectProfileAfterDialog(const QString& savedName)
{
    fillProfileList();
    // MatchFixedString matches without regard to case; a name not found gives -1 and leaves
    // nothing selected.
    CmbDevices->setCurrentIndex(CmbDevices->findText(savedName, Qt::MatchFixedString));
}

// --- connecting ------------------------------------------------------------------

void TfMain::BtnPlugInClick()
{
    // An empty list gets its own message, before the generic "choose a profile" one from
    // profileSelected.
    if (CmbDevices->count() == 0) {
        userMessages().ShowMessage(Tr("Dodaj nowa konfigurację połączenia"));
        return;
    }
    if (!profileSelected())
        return;
    // Locked against a second connect; the applyState call in PlugIn sets the final states.
    BtnPlugIn->setEnabled(false);
    CmbDevices->setEnabled(false);
    PlugIn();
}

void TfMain::PlugIn()
{
    if (CmbDevices->currentIndex() < 0)
        return;
    // A missing section leaves "Połącz" and the list locked until a disconnect.
    const auto profile = ProfileToConnect(*settings_.ProfilesIni(), CmbDevices->currentText());
    if (!profile)
        return;
    // Each new connection asks for the password again.
    passwordAccepted_ = false;
    BtnPlugOut->setEnabled(true);
    panelModel_->SetDeviceState(PanelDeviceState::Waiting);
    panelModel_->DeleteMeasurementRows();

    // The polling period comes from Konfiguracja/OkresM, 1000 ms when it is absent.
    const int period = settings_.MainSettings()->ReadInteger(
        SettingsKeys::Konfiguracja, SettingsKeys::OkresM, kDefaultMonitIntervalMs);
    const bool opened = ::PlugIn(*link_, *profile, settings_.ProfilesIni()->FileName(), period,
                                 settings_.Folders().DataFolder + QStringLiteral("devices.xml"));
    // A port that fails to open also offers the connection doctor.
    applyState(opened ? MainWindowState::PortOpened : MainWindowState::PortNotOpened);
    panelModel_->SetStatusLines(ConnectionStatusLines(*link_));
    monitorTools_->ConnectionChanged(opened);
    if (!opened)
        monitorTools_->OfferDoctor();
}

void TfMain::PlugOut()
{
    passwordAccepted_ = false;
    BtnPlugIn->setEnabled(true);
    userMessages().SetBusyCursor();
    // All three are locked while the link disconnects; applyState(Disconnected) then sets the
    // final states.
    for (QWidget* w : std::initializer_list<QWidget*>{BtnPlugOut, BtnPlugIn, BtnOpcjeP})
        w->setEnabled(false);
    ::PlugOut(*link_);
    monitorTools_->ConnectionChanged(false);
    panelModel_->SetDeviceState(PanelDeviceState::NoCommunication);
    applyState(MainWindowState::Disconnected);
    userMessages().SetNormalCursor();
    panelModel_->DeleteMeasurementRows();
}

void TfMain::BtnParametryClick()
{
    // Without an engine, or with one that RdOpenEng reports as not open, the button does nothing.
    if (!link_->Engine() || !link_->Engine()->RdOpenEng())
        return;
    userMessages().SetBusyCursor();
    // When no question is needed, the password counts as accepted for this connection and the read
    // starts at once.
    if (!PasswordQuestionNeeded(link_->channel(),
                                PasswordServiceValueSet(*settings_.MainSettings()),
                                passwordAccepted_)) {
        passwordAccepted_ = true;
        startFullReadAfterPassword();
        return;
    }
    auto* dialog = new TfPassCheck(link_->channel(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Any result other than Accepted clears passwordAccepted_, so the next click asks again.
    connect(dialog, &QDialog::finished, this, [this](int result) {
        passwordAccepted_ = result == QDialog::Accepted;
        // A refused password leaves the busy cursor to the link's next report.
        userMessages().SetBusyCursor();
        if (passwordAccepted_)
            startFullReadAfterPassword();
    });
    // The normal cursor is shown while the window-modal password dialog waits for input.
    userMessages().SetNormalCursor();
    dialog->open();
}

void TfMain::startFullReadAfterPassword()
{
    // The read starts only when the channel allows configuration and the link runs asynchronously;
    // otherwise this returns with the busy cursor still set.
    if (!link_->channel().ConfigEnabled || !link_->blAsync)
        return;
    applyState(MainWindowState::FullReadRunning);
    readFlow_->Start();
}

// --- the other buttons -----------------------------------------------------------

void TfMain::BtnOpcjePClick()
{
    // The index is kept before PlugOut and the dialog, so it can be restored after a language
    // change.
    const int profileIndex = CmbDevices->currentIndex();
    PlugOut();
    auto* dialog = new TfKonfiguracja(settings_, log_, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this, dialog, profileIndex] {
        if (dialog->Outcome() != OptionsOutcome::LanguageChanged)
            return;
        // The windows retranslate themselves on the language change.
        link_->channel().lang = settings_.UiLang();
        CmbDevices->setCurrentIndex(profileIndex);
        log_.ClearScreenLines();
    });
    dialog->open();
}

void TfMain::BtnOfflineClick()
{
    OfflineEditing::Start(settings_, *this);
}

void TfMain::ToolButton3Click()
{
    const QString manual =
        FindManual(settings_.UiLang(), settings_.Folders().AppFolder, QDir::currentPath());
    // An empty result opens nothing.
    if (!manual.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(manual));
}

// --- the link's notifications --------------------------------------------------

void TfMain::onCfgWriteEnd()
{
    // After a write the changed marks are cleared, and a batch opened by the read is ended so the
    // panel repaints while the editor is still open.
    link_->channel().ClearChanged();
    readFlow_->EndPanelBatch();
    userMessages().SetNormalCursor();
}

void TfMain::onMeasStep()
{
    userMessages().SetNormalCursor();
}

void TfMain::onNoDevice()
{
    userMessages().SetNormalCursor();
    // An instrument that does not answer is disconnected and the doctor is offered.
    PlugOut();
    monitorTools_->OfferDoctor();
}

void TfMain::onDeviceAnswered()
{
    applyState(MainWindowState::DeviceAnswered);
}

void TfMain::onTransportLost(const QString& reason)
{
    PlugOut();
    userMessages().ShowMessage(reason);
}

void TfMain::onLogWriteFailed(const QString& fileName, const QString& reason)
{
    // The notice shows once until AddLog sees a write that succeeds.
    if (logWriteFailureShown_)
        return;
    logWriteFailureShown_ = true;
    userMessages().ShowMessage(Tr("Błąd zapisu pliku ") + fileName + QStringLiteral(" - ") +
                               reason);
}

void TfMain::AddLog(const QString& message)
{
    log_.AddLog(message);
    // An empty LastWriteError means the last write succeeded, which re-arms the notice.
    if (log_.LastWriteError().isEmpty())
        logWriteFailureShown_ = false;
}

// --- language ------------------------------------------------------------------

void TfMain::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // panelModel_ is null before createLink and after a failed start-up.
        if (panelModel_)
            panelModel_->Retranslate();
    }
    QMainWindow::changeEvent(event);
}

void TfMain::retranslate()
{
    // Runs from createControls before any language is chosen, and again on each LanguageChange.
    LblDevices->setText(Tr("Konfiguracja"));
    CmbDevices->setPlaceholderText(Tr("Wybierz konfigurację"));
    CmbDevices->setToolTip(Tr("Wybierz konfigurację połączenia z urządzeniem"));
    CmbDevices->setAccessibleName(Tr("Konfiguracja"));
    SetButtonCaption(BtnDodaj, Tr("Dodaj konifgurację"), Tr("Dodaj nową konifgurację"));
    SetButtonCaption(BtnEdytuj, Tr("Edytuj konfigurację"), Tr("Edytuj konfigurację"));
    SetButtonCaption(BtnUsun, Tr("Usuń konfigurację"), Tr("Usuń konfigurację"));
    SetButtonCaption(BtnPlugIn, Tr("Połącz"), Tr("Podłącz urządzenie"));
    SetButtonCaption(BtnPlugOut, Tr("Odłącz"), Tr("Odłącz urządzenie"));
    SetButtonCaption(BtnParametry, Tr("Parametry"), Tr("Edycja parametrów"));
    SetButtonCaption(BtnOffline, Tr("Bez urządzenia"),
                     Tr("Edytuj zapisaną konfigurację bez podłączonego urządzenia"));
    SetButtonCaption(BtnOpcjeP, Tr("Opcje programu"), Tr("Opcje programu"));
    SetButtonCaption(ToolButton3, Tr("Pomoc"), Tr("Pomoc"));
}
