#include "ui/main/TfMain.h"

#include "app/SettingsKeys.h"
#include "link/LinkConnection.h"
#include "ui/common/WidgetPlacedWindow.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"
#include "util/UserMessages.h"
#include "util/VersionText.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kDefaultWidth = 620;
constexpr int kDefaultHeight = 600;
// The settings' polling period is applied at connect.
constexpr int kInitialMonitIntervalMs = 1000;
} // namespace

TfMain::TfMain(const QString& appFolder, QWidget* parent) : QMainWindow(parent)
{
    setObjectName(SettingsKeys::MainWindow);
    createControls();
    FormCreate(appFolder);
}

TfMain::~TfMain()
{
    FormClose();
}

void TfMain::createControls()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* profileRow = new QHBoxLayout;
    LblDevices = new QLabel(central);
    CmbDevices = new QComboBox(central);
    CmbDevices->setObjectName(QStringLiteral("CmbDevices"));
    CmbDevices->setEditable(false);
    CmbDevices->setMinimumContentsLength(30);
    LblDevices->setBuddy(CmbDevices);
    profileRow->addWidget(LblDevices);
    profileRow->addWidget(CmbDevices, 1);
    layout->addLayout(profileRow);
    layout->addStretch(1);
    setCentralWidget(central);
    resize(kDefaultWidth, kDefaultHeight);
    retranslate();
}

void TfMain::FormCreate(const QString& appFolder)
{
    if (!settings_.OpenSettings(appFolder)) {
        // nothing to run with: the program ends without showing the window
        startFailed_ = true;
        return;
    }
    fillProfileList();
    settings_.ChooseLanguage();
    retranslate();
    userMessages().SetBusyCursor();
    setWindowTitle(QStringLiteral("Delvo-CFG KT7 ") + VersionText(3));

    WidgetPlacedWindow placement(*this);
    settings_.MainSettings()->ReadPositionFix(placement, kDefaultWidth, kDefaultHeight);
    CentreOnScreen(*this);
    settings_.ApplyPriority();
    log_.Start(settings_.Folders().CfgFolder, settings_.LogToFileSetting());
    createLink();
}

void TfMain::createLink()
{
    link_ = CreateProgramLink(this, kInitialMonitIntervalMs, settings_.Folders().DeviceCfgFolder,
                              [this](const QString& message) { AddLog(message); },
                              settings_.UiLang());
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
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void TfMain::FormActivate()
{
    log_.ShowOnScreen();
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
    if (link_) {
        // a failure while letting go of the instrument must not keep the
        // settings from being stored
        try {
            link_->channel().Stop();
            link_->setBlAsync(false);
            if (link_->Engine())
                link_->Engine()->Busy = false;
            PlugOut(*link_);
        } catch (const std::exception&) {
        }
    }
    settings_.SaveOnClose(CmbDevices->currentIndex(), WidgetPlacedWindow(*this));
}

void TfMain::AddLog(const QString& message)
{
    log_.AddLog(message);
}

void TfMain::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QMainWindow::changeEvent(event);
}

void TfMain::retranslate()
{
    LblDevices->setText(Tr("Konfiguracja"));
    CmbDevices->setPlaceholderText(Tr("Wybierz konfigurację"));
    CmbDevices->setToolTip(Tr("Wybierz konfigurację połączenia z urządzeniem"));
}
