// The main window: its start-up and close against settings files in a
// temporary program folder, and its connect, read, password, options and
// disconnect sequences through its own buttons against delvo-sim over a
// pseudo-terminal, loopback Modbus TCP and loopback UDP.
#include "MainWindowRig.h"
#include "support/RecordingMessages.h"
#include "ui/dialogs/TfKonfiguracja.h"
#include "ui/dialogs/TfPassCheck.h"
#include "ui/main/TfMain.h"
#include "ui/panel/PanelModel.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"
#include "util/VersionText.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestTfMain : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startUpSetsTitleProfilesAndPlacement();
    void freshInstallationStartsInEnglishWithDefaultSize();
    void maximizedStateIsRestored();
    void busyCursorUntilFirstShow();
    void closeStoresSelectedProfileAndPlacement();
    void failedStartEndsWithoutWriting();
    void languageSwitchRetranslatesTheWindow();
    void everyControlIsNamedAndReachableByKeyboard();

    // against the virtual instrument
    void connectShowsLiveValuesAndDisconnects_data();
    void connectShowsLiveValuesAndDisconnects();
    void fullReadShowsProgressThenTheEditor();
    void cancelledReadResumesPolling();
    void silentInstrumentEndsDisconnected();
    void missingSerialPortIsToldOnce();
    void profileRemovedFromTheFileIsNotConnected();
    void shortPollingPeriodIsRaisedTo300ms();
    void passwordIsAskedOncePerConnection();
    void optionsDisconnectAndSwitchTheLanguage();
    void lostSerialPortEndsDisconnected();
    void removingAProfileAsksFirst();
    void logFileFailureIsToldOnce();

private:
    // Each test's program folder lies in its own temporary directory, so every init starts from an
    // empty folder.
    QString app() const { return tmp->path() + QStringLiteral("/app/"); }
    void writeFile(const QString& name, const QByteArray& bytes);
    QComboBox* profiles() const
    {
        return window->findChild<QComboBox*>(QStringLiteral("CmbDevices"));
    }
    QString labelText() const
    {
        return window->findChild<QLabel*>(QStringLiteral("LblDevices"))->text();
    }
    TinifilePlus storedSettings() const
    {
        return TinifilePlus(app() + QStringLiteral("DelvoCFG.ini"));
    }

    // Members are destroyed in reverse order: rig, window, messages, then the temporary directory.
    std::unique_ptr<QTemporaryDir> tmp;
    std::unique_ptr<RecordingMessages> messages;
    std::unique_ptr<TfMain> window;
    std::unique_ptr<MainWindowRig> rig;
};

void TestTfMain::init()
{
    SwitchLanguage(QStringLiteral("pl"));
    tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(tmp->path()).mkdir(QStringLiteral("app")));
    // The old recorder is destroyed before the new one is made, so two never exist at once.
    messages.reset();
    messages = std::make_unique<RecordingMessages>();
}

void TestTfMain::cleanup()
{
    // The rig goes before the window and the language returns to Polish; the temporary folder
    // lives on until the next init replaces it.
    rig.reset();
    window.reset();
    SwitchLanguage(QStringLiteral("pl"));
}

void TestTfMain::writeFile(const QString& name, const QByteArray& bytes)
{
    // A failed open ends only this helper through QVERIFY; QTest marks the test failed but the
    // caller carries on. The file closes when f leaves scope.
    QFile f(app() + name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void TestTfMain::startUpSetsTitleProfilesAndPlacement()
{
    writeFile(QStringLiteral("DelvoCFG.ini"),
              "[Konfiguracja]\r\ndevice=1\r\nLang=pl\r\n"
              "[fMain]\r\nState=Normal\r\nWidth=700\r\nHeight=500\r\n");
    // Gamma has no keys but is still a section, so three profiles are listed.
    writeFile(QStringLiteral("device.ini"), "[Alfa]\r\nType=A\r\n[Beta]\r\nType=B\r\n[Gamma]\r\n");
    window = std::make_unique<TfMain>(app());
    QVERIFY(!window->StartFailed());
    QCOMPARE(window->windowTitle(), QStringLiteral("Delvo-CFG KT7 ") + VersionText(3));
    // Two dots: the version in the title has three parts.
    QCOMPARE(window->windowTitle().count(u'.'), 2);
    QCOMPARE(profiles()->count(), 3);
    QCOMPARE(profiles()->itemText(2), QStringLiteral("Gamma"));
    // device=1 picks the second profile, Beta.
    QCOMPARE(profiles()->currentIndex(), 1);
    QCOMPARE(window->size(), QSize(700, 500));
    QCOMPARE(labelText(), QStringLiteral("Konfiguracja"));
    QCOMPARE(window->Settings().UiLang(), QStringLiteral("pl"));
    QCOMPARE(messages->messages, QStringList());

    // the one link waits, disconnected, with the fixed start values
    TDeviceNet* link = window->Link();
    QVERIFY(link);
    QCOMPARE(link->EngineType1(), tEngineType::etCOM);
    QVERIFY(!link->Engine()->RdOpenEng());
    // The link's configuration folder is the program folder plus devicecfg/.
    QCOMPARE(link->CFGpath, app() + QStringLiteral("devicecfg/"));
    QCOMPARE(link->channel().lang, QStringLiteral("pl"));
    QCOMPARE(link->channel().adrModbus, 1);
    QCOMPARE(link->IdRej, 1);
    // With no settings for them, the timers run at 1000 ms and 10000 ms.
    QCOMPARE(link->TmrM->interval(), 1000);
    QCOMPARE(link->TmrR->interval(), 10000);
}

void TestTfMain::freshInstallationStartsInEnglishWithDefaultSize()
{
    // No settings file at all: the test expects the default size, no profile selected, English
    // texts, logging to file off, and DelvoCFG.ini written.
    window = std::make_unique<TfMain>(app());
    QCOMPARE(window->size(), QSize(620, 600));
    QCOMPARE(profiles()->currentIndex(), -1);
    QCOMPARE(labelText(), QStringLiteral("Configuration"));
    QCOMPARE(profiles()->placeholderText(), QStringLiteral("Choose a configuration"));
    QVERIFY(!window->Log().LogToFile());
    QVERIFY(window->Log().LogFileName().startsWith(app() + QStringLiteral("log")));
    QVERIFY(QFile::exists(app() + QStringLiteral("DelvoCFG.ini")));
    QCOMPARE(messages->messages, QStringList());
}

void TestTfMain::maximizedStateIsRestored()
{
    writeFile(QStringLiteral("DelvoCFG.ini"), "[fMain]\r\nState=Max\r\n");
    window = std::make_unique<TfMain>(app());
    // The maximized state is checked after show, when it is applied to the window.
    window->show();
    QVERIFY(window->windowState().testFlag(Qt::WindowMaximized));
}

void TestTfMain::busyCursorUntilFirstShow()
{
    window = std::make_unique<TfMain>(app());
    // The busy cursor is set during construction and cleared by the first show.
    QVERIFY(messages->busy);
    window->show();
    QVERIFY(!messages->busy);
    // the first show enables connecting and the options, not the rest
    const auto enabled = [this](const char* name) {
        return window->findChild<QWidget*>(QLatin1String(name))->isEnabled();
    };
    QVERIFY(enabled("BtnPlugIn"));
    QVERIFY(enabled("BtnOpcjeP"));
    QVERIFY(enabled("ToolButton3"));
    QVERIFY(!enabled("BtnPlugOut"));
    QVERIFY(!enabled("BtnParametry"));
}

void TestTfMain::closeStoresSelectedProfileAndPlacement()
{
    writeFile(QStringLiteral("device.ini"), "[Alfa]\r\nType=A\r\n[Beta]\r\nType=B\r\n[Gamma]\r\n");
    window = std::make_unique<TfMain>(app());
    window->show();
    profiles()->setCurrentIndex(2);
    window->resize(800, 550);
    // close() must return true; closing writes the selected profile index and the window size.
    QVERIFY(window->close());
    const TinifilePlus stored = storedSettings();
    QCOMPARE(stored.ReadInteger(QStringLiteral("Konfiguracja"), QStringLiteral("device"), 99), 2);
    QCOMPARE(stored.ReadString(QStringLiteral("fMain"), QStringLiteral("State"), {}),
             QStringLiteral("Normal"));
    QCOMPARE(stored.ReadInteger(QStringLiteral("fMain"), QStringLiteral("Width"), 0), 800);
    QCOMPARE(stored.ReadInteger(QStringLiteral("fMain"), QStringLiteral("Height"), 0), 550);
    // Only the presence of Top is checked; the test does not fix the window's position.
    QVERIFY(stored.ValueExists(QStringLiteral("fMain"), QStringLiteral("Top")));
    QCOMPARE(messages->messages, QStringList());
}

void TestTfMain::failedStartEndsWithoutWriting()
{
    // Without the program folder the start fails; the checks after close and destruction show that
    // nothing recreates the folder and no second message is told.
    QVERIFY(QDir(app()).removeRecursively());
    window = std::make_unique<TfMain>(app());
    QVERIFY(window->StartFailed());
    QCOMPARE(messages->messages, QStringList{QStringLiteral("Brak folderu ") + app() +
                                             QStringLiteral(" Przeinstaluj program")});
    window->close();
    window.reset();
    QVERIFY(!QFileInfo::exists(app()));
    QCOMPARE(messages->messages.size(), 1);
}

void TestTfMain::languageSwitchRetranslatesTheWindow()
{
    // The stored language is "pol"; the label is still checked in Polish, and the switch is then
    // driven through SwitchLanguage, not the settings.
    writeFile(QStringLiteral("DelvoCFG.ini"), "[Konfiguracja]\r\nLang=pol\r\n");
    window = std::make_unique<TfMain>(app());
    window->show();
    QCOMPARE(labelText(), QStringLiteral("Konfiguracja"));
    QVERIFY(SwitchLanguage(QStringLiteral("en")));
    QTRY_COMPARE(labelText(), QStringLiteral("Configuration"));
    QVERIFY(SwitchLanguage(QStringLiteral("pl")));
    QTRY_COMPARE(labelText(), QStringLiteral("Konfiguracja"));
}

void TestTfMain::everyControlIsNamedAndReachableByKeyboard()
{
    writeFile(QStringLiteral("DelvoCFG.ini"), "[Konfiguracja]\r\nLang=pl\r\n");
    window = std::make_unique<TfMain>(app());
    window->show();
    QStringList problems;
    const auto check = [&problems](QWidget* w) {
        const QString name = w->accessibleName();
        // An empty name leaves the control unnamed for accessibility tools, and an & means a
        // mnemonic marker leaked into the name.
        if (name.isEmpty() || name.contains(u'&'))
            problems << w->objectName() + QStringLiteral(": \"") + name + u'"';
        // Tested as a bit, since StrongFocus and WheelFocus also carry the TabFocus bit.
        if (!(w->focusPolicy() & Qt::TabFocus))
            problems << w->objectName() + QStringLiteral(": not reachable by Tab");
    };
    for (QWidget* w : window->findChildren<QAbstractButton*>())
        if (w->isVisibleTo(window.get()) && !w->inherits("QToolBarExtension"))
            check(w);
    for (QWidget* w : window->findChildren<QComboBox*>())
        check(w);
    for (QWidget* w : window->findChildren<QAbstractItemView*>())
        if (w->isVisibleTo(window.get()))
            check(w);
    // Problems are collected first so one run lists every failing control.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

// --- against the virtual instrument -------------------------------------------------

namespace {

bool isEnabled(const MainWindowRig& rig, const char* name)
{
    return rig.window->findChild<QWidget*>(QLatin1String(name))->isEnabled();
}

// BtnPlugIn, BtnPlugOut, BtnParametry, BtnOpcjeP, BtnDodaj, CmbDevices as 0/1.
QString buttonRow(const MainWindowRig& rig)
{
    QString row;
    for (const char* name :
         {"BtnPlugIn", "BtnPlugOut", "BtnParametry", "BtnOpcjeP", "BtnDodaj", "CmbDevices"})
        row += isEnabled(rig, name) ? u'1' : u'0';
    return row;
}

// Column-0 texts of the direct children of one panel row.
QStringList childTexts(const PanelModel& model, const QModelIndex& parent)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(parent); ++row)
        texts.append(model.data(model.index(row, 0, parent)).toString());
    return texts;
}

QString deviceText(const MainWindowRig& rig)
{
    // The device row's own text, e.g. "Urządzenie: brak komunikacji" when disconnected.
    return rig.panel().data(rig.panel().DeviceRowIndex()).toString();
}

template <typename T> T* openDialog(const MainWindowRig& rig)
{
    T* dialog = nullptr;
    // qWaitFor keeps processing events until the dialog is visible or its default timeout of 5
    // seconds runs out; then the result is null.
    const bool shown = QTest::qWaitFor([&] {
        dialog = rig.window->findChild<T*>();
        return dialog && dialog->isVisible();
    });
    return shown ? dialog : nullptr;
}

QDialog* editorWindow(const MainWindowRig& rig)
{
    // A hidden editor counts as none, so QTRY loops can wait on it both opening and closing.
    auto* editor = rig.window->findChild<QDialog*>(QStringLiteral("fEditParam"));
    return editor && editor->isVisible() ? editor : nullptr;
}

} // namespace

void TestTfMain::connectShowsLiveValuesAndDisconnects_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("transport");
    QTest::addColumn<QString>("mode");
    // Each row pairs an instrument type with the transport it is simulated over and the first
    // status line the panel should show.
    QTest::newRow("Modbus RTU on a pty")
        << "DT408" << int(SimTransport::Rtu) << "Tryb połączenia: Modbus RTU";
    QTest::newRow("Modbus TCP") << "DT416T" << int(SimTransport::Tcp)
                                << "Tryb połączenia: Ethernet";
    QTest::newRow("UDP") << "DA404E" << int(SimTransport::Udp) << "Tryb połączenia: Ethernet";
}

void TestTfMain::connectShowsLiveValuesAndDisconnects()
{
    QFETCH(QString, type);
    QFETCH(int, transport);
    QFETCH(QString, mode);
    rig = std::make_unique<MainWindowRig>();
    // The simulator's error text becomes the failure message.
    QVERIFY2(rig->startSim(type, SimTransport(transport), QStringLiteral("Sim")),
             qPrintable(rig->sim.error()));
    rig->openWindow();
    rig->selectProfile(QStringLiteral("Sim"));
    rig->connectSelected();
    // Right after connecting: connect off, disconnect on.
    QCOMPARE(buttonRow(*rig).left(2), QStringLiteral("01"));
    QVERIFY(!isEnabled(*rig, "BtnDodaj"));
    QVERIFY(!isEnabled(*rig, "CmbDevices"));
    const QStringList status = childTexts(rig->panel(), rig->panel().StatusRowIndex());
    QCOMPARE(status.value(0), mode);

    // the instrument answers: its name on the device row, "Parametry" on
    QTRY_VERIFY_WITH_TIMEOUT(isEnabled(*rig, "BtnParametry"), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(deviceText(*rig),
                              QStringLiteral("Urządzenie: ") + rig->window->Link()->channel().name,
                              5000);
    QVERIFY(rig->waitUntilMeasuring());
    // The device row gets one child for each data value of the channel.
    QCOMPARE(rig->panel().rowCount(rig->panel().DeviceRowIndex()),
             rig->window->Link()->channel().NrOfData());
    // the values live: what the panel shows moves with the process
    const QStringList first = rig->shownValues();
    // The shown values must change at least once in 15 s, proving they are polled rather than read
    // once.
    QTRY_VERIFY_WITH_TIMEOUT(rig->shownValues() != first, 15000);

    QTest::mouseClick(rig->button("BtnPlugOut"), Qt::LeftButton);
    // After disconnecting: connect, options, add and the list on again.
    QCOMPARE(buttonRow(*rig), QStringLiteral("100111"));
    QCOMPARE(deviceText(*rig), QStringLiteral("Urządzenie: brak komunikacji"));
    QCOMPARE(rig->panel().rowCount(rig->panel().DeviceRowIndex()), 0);
    // The last log line records the closed port.
    QVERIFY(childTexts(rig->panel(), rig->panel().LogRowIndex())
                .last()
                .endsWith(QStringLiteral(" Port zamknięty")));
    QVERIFY(!rig->messages.busy);
    QCOMPARE(rig->messages.messages, QStringList());
}

void TestTfMain::fullReadShowsProgressThenTheEditor()
{
    rig = std::make_unique<MainWindowRig>();
    QVERIFY(rig->startSim(QStringLiteral("DT416T"), SimTransport::Tcp, QStringLiteral("Sim")));
    rig->openWindow();
    rig->selectProfile(QStringLiteral("Sim"));
    rig->connectSelected();
    QVERIFY(rig->waitUntilReadable());
    const int nrOfPar = rig->window->Link()->channel().NrOfPar();
    // Spied before the click so no step signal is missed.
    QSignalSpy steps(rig->window->Link(), &TDeviceNet::UM_ParReadStep);

    QTest::mouseClick(rig->button("BtnParametry"), Qt::LeftButton);
    auto* progress = rig->window->findChild<QWidget*>(QStringLiteral("PnlProgressParRead"));
    auto* text = progress->findChild<QLabel*>(QStringLiteral("LblProgressParRead"));
    QVERIFY(progress->isVisible());
    // The text starts at 0 of the channel's parameter count before any step.
    QCOMPARE(text->text(), QStringLiteral("Odczyt parametrów: 0/%1").arg(nrOfPar));
    // All six controls, the profile list too, are off while the read runs.
    QCOMPARE(buttonRow(*rig), QStringLiteral("000000"));
    QVERIFY(rig->panel().InUpdateBatch());
    QTRY_VERIFY_WITH_TIMEOUT(steps.count() >= 2, 10000);
    QVERIFY(text->text().startsWith(QStringLiteral("Odczyt parametrów: ")));
    QVERIFY(text->text().endsWith(u'/' + QString::number(nrOfPar)));

    // the end of the read opens the editor, the panel stays frozen under it
    QTRY_VERIFY_WITH_TIMEOUT(editorWindow(*rig), 30000);
    // The progress panel hides when the editor opens, while the live panel stays in its update
    // batch.
    QVERIFY(!progress->isVisible());
    QVERIFY(rig->panel().InUpdateBatch());
    QVERIFY(editorWindow(*rig)->isModal());
    editorWindow(*rig)->reject();
    QTRY_VERIFY(!editorWindow(*rig));
    // Closing the editor gives disconnect, parameters and options on, connect off, and ends the
    // update batch.
    QCOMPARE(buttonRow(*rig).left(4), QStringLiteral("0111"));
    QVERIFY(!rig->panel().InUpdateBatch());
    QVERIFY(!rig->window->Link()->configstart);
    // polling goes on after the editor
    QSignalSpy sweeps(rig->window->Link(), &TDeviceNet::UM_MeasStep);
    QTRY_VERIFY_WITH_TIMEOUT(sweeps.count() > 0, 10000);
}

void TestTfMain::cancelledReadResumesPolling()
{
    rig = std::make_unique<MainWindowRig>();
    // slow answers keep the read running long enough to cancel it
    QVERIFY(rig->startSim(QStringLiteral("DT416T"), SimTransport::Tcp, QStringLiteral("Sim"),
                          {QStringLiteral("--delay"), QStringLiteral("30")}));
    rig->openWindow();
    rig->selectProfile(QStringLiteral("Sim"));
    rig->connectSelected();
    QVERIFY(rig->waitUntilReadable());
    QSignalSpy breaks(rig->window->Link(), &TDeviceNet::UM_ParReadBreak);
    QTest::mouseClick(rig->button("BtnParametry"), Qt::LeftButton);
    auto* progress = rig->window->findChild<QWidget*>(QStringLiteral("PnlProgressParRead"));
    QVERIFY(progress->isVisible());
    QTest::mouseClick(progress->findChild<QPushButton*>(QStringLiteral("btnCancelParamRead")),
                      Qt::LeftButton);
    // Exactly one break signal within 5 s.
    QTRY_COMPARE_WITH_TIMEOUT(breaks.count(), 1, 5000);
    QVERIFY(!progress->isVisible());
    QVERIFY(!editorWindow(*rig));
    // Same state as after a finished read, but with no editor opened.
    QCOMPARE(buttonRow(*rig).left(4), QStringLiteral("0111"));
    QVERIFY(!rig->panel().InUpdateBatch());
    QSignalSpy sweeps(rig->window->Link(), &TDeviceNet::UM_MeasStep);
    QTRY_VERIFY_WITH_TIMEOUT(sweeps.count() > 0, 10000);
    QVERIFY(!rig->messages.busy);
}

void TestTfMain::silentInstrumentEndsDisconnected()
{
    rig = std::make_unique<MainWindowRig>();
    // The simulator runs at Modbus address 9; the test expects one UM_NoDevice and the
    // disconnected state.
    QVERIFY(rig->startSim(QStringLiteral("DT408"), SimTransport::Rtu, QStringLiteral("Sim"),
                          {QStringLiteral("--address"), QStringLiteral("9")}));
    rig->openWindow();
    // Spied before connecting so the one signal cannot be missed.
    QSignalSpy noDevice(rig->window->Link(), &TDeviceNet::UM_NoDevice);
    rig->selectProfile(QStringLiteral("Sim"));
    rig->connectSelected();
    QTRY_COMPARE_WITH_TIMEOUT(noDevice.count(), 1, 15000);
    QCOMPARE(buttonRow(*rig), QStringLiteral("100111"));
    QCOMPARE(deviceText(*rig), QStringLiteral("Urządzenie: brak komunikacji"));
    QVERIFY(!rig->messages.busy);
}

void TestTfMain::missingSerialPortIsToldOnce()
{
    rig = std::make_unique<MainWindowRig>();
    // The profile names a serial port that does not exist.
    rig->addProfile("[Brak]\r\nType=DT408\r\nEngine=0\r\nCOM=Port (/dev/ttyNOSUCH9)\r\n"
                    "Baud=9600\r\nadrModbus=4\r\n");
    rig->openWindow();
    rig->selectProfile(QStringLiteral("Brak"));
    rig->connectSelected();
    // The missing port is told in exactly one message box.
    QCOMPARE(rig->messages.messages, QStringList{QStringLiteral("Wybrany port nie istnieje")});
    QCOMPARE(buttonRow(*rig), QStringLiteral("100111"));
    const QStringList status = childTexts(rig->panel(), rig->panel().StatusRowIndex());
    QCOMPARE(status.value(0), QStringLiteral("Tryb połączenia: Modbus RTU"));
    // The status rows are still filled from the profile even though the port never opened.
    QVERIFY2(status.value(1).contains(QStringLiteral("ttyNOSUCH9")), qPrintable(status.join(u'|')));
    QCOMPARE(status.value(2), QStringLiteral("Prędkość: 9600 bit/s"));
    QCOMPARE(status.value(3), QStringLiteral("Adres MODBUS: 4"));
    const QStringList log = childTexts(rig->panel(), rig->panel().LogRowIndex());
    // No log line of a port opening error is expected.
    QVERIFY(std::none_of(log.begin(), log.end(), [](const QString& line) {
        return line.contains(QStringLiteral("Błąd otwarcia portu"));
    }));
    QVERIFY(!rig->messages.busy);
}

void TestTfMain::profileRemovedFromTheFileIsNotConnected()
{
    rig = std::make_unique<MainWindowRig>();
    rig->addProfile("[Alfa]\r\nType=DT408\r\n");
    rig->openWindow();
    rig->selectProfile(QStringLiteral("Alfa"));
    // device.ini is removed after the profile is selected but before connecting.
    QFile::remove(rig->dataFolder() + QStringLiteral("device.ini"));
    rig->connectSelected();
    // The message text is compared exactly as it is.
    QCOMPARE(rig->messages.messages, QStringList{QStringLiteral("Brak konfiguracj")});
    // locked until the next disconnect
    QVERIFY(!isEnabled(*rig, "BtnPlugIn"));
    QVERIFY(!isEnabled(*rig, "CmbDevices"));
}

void TestTfMain::shortPollingPeriodIsRaisedTo300ms()
{
    rig = std::make_unique<MainWindowRig>();
    // A polling period of 100 ms in the settings; 775 expects the timer at 300 ms.
    rig->addSettings("OkresM=100\r\n");
    QVERIFY(rig->startSim(QStringLiteral("DT416T"), SimTransport::Tcp, QStringLiteral("Sim")));
    rig->openWindow();
    rig->selectProfile(QStringLiteral("Sim"));
    rig->connectSelected();
    QCOMPARE(rig->window->Link()->TmrM->interval(), 300);
}

void TestTfMain::passwordIsAskedOncePerConnection()
{
    rig = std::make_unique<MainWindowRig>();
    // The simulator protects its parameters with password 4321.
    QVERIFY(rig->startSim(QStringLiteral("DT408"), SimTransport::Rtu, QStringLiteral("Sim"),
                          {QStringLiteral("--pprot"), QStringLiteral("1"), QStringLiteral("--pass"),
                           QStringLiteral("4321")}));
    rig->openWindow();
    rig->selectProfile(QStringLiteral("Sim"));
    // A failing QVERIFY inside this lambda returns from the lambda only; the test itself goes on.
    const auto connectAndAskParameters = [this] {
        rig->connectSelected();
        QVERIFY(rig->waitUntilReadable());
        QTest::mouseClick(rig->button("BtnParametry"), Qt::LeftButton);
    };
    const auto typePassword = [](TfPassCheck* dialog, const char* digits) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("EdtPass"));
        // Cleared first so an earlier entry does not join the new digits; Return submits.
        edit->clear();
        QTest::keyClicks(edit, QLatin1String(digits));
        QTest::keyClick(edit, Qt::Key_Return);
    };

    connectAndAskParameters();
    TfPassCheck* dialog = openDialog<TfPassCheck>(*rig);
    QVERIFY(dialog);
    typePassword(dialog, "1111");
    // A wrong password gives one message, leaves the dialog open and keeps the password
    // unaccepted.
    QCOMPARE(rig->messages.messages, QStringList{QStringLiteral("Błędne hasło")});
    QVERIFY(dialog->isVisible());
    QVERIFY(!rig->window->PasswordAccepted());
    // the dialog takes the next entry once its wait is over
    QTRY_VERIFY(dialog->findChild<QLineEdit*>(QStringLiteral("EdtPass"))->isEnabled());
    typePassword(dialog, "4321");
    // The right password starts the read: the test waits for either the progress panel or, if the
    // read already ended, the editor.
    QTRY_VERIFY(
        editorWindow(*rig) ||
        rig->window->findChild<QWidget*>(QStringLiteral("PnlProgressParRead"))->isVisible());
    QVERIFY(rig->window->PasswordAccepted());
    QTRY_VERIFY_WITH_TIMEOUT(editorWindow(*rig), 30000);
    editorWindow(*rig)->reject();
    QTRY_VERIFY(!editorWindow(*rig));

    // the same connection: no question
    QVERIFY(rig->waitUntilReadable());
    QTest::mouseClick(rig->button("BtnParametry"), Qt::LeftButton);
    // On the same connection the password dialog does not show.
    QVERIFY(!rig->window->findChild<TfPassCheck*>() ||
            !rig->window->findChild<TfPassCheck*>()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(editorWindow(*rig), 30000);
    editorWindow(*rig)->reject();
    QTRY_VERIFY(!editorWindow(*rig));

    // a new connection asks again
    QTest::mouseClick(rig->button("BtnPlugOut"), Qt::LeftButton);
    QVERIFY(!rig->window->PasswordAccepted());
    connectAndAskParameters();
    QVERIFY(openDialog<TfPassCheck>(*rig));
}

void TestTfMain::optionsDisconnectAndSwitchTheLanguage()
{
    rig = std::make_unique<MainWindowRig>();
    QVERIFY(rig->startSim(QStringLiteral("DT416T"), SimTransport::Tcp, QStringLiteral("Sim")));
    rig->openWindow();
    rig->selectProfile(QStringLiteral("Sim"));
    rig->connectSelected();
    QTRY_VERIFY_WITH_TIMEOUT(isEnabled(*rig, "BtnParametry"), 15000);
    QVERIFY(!childTexts(rig->panel(), rig->panel().LogRowIndex()).isEmpty());

    QTest::mouseClick(rig->button("BtnOpcjeP"), Qt::LeftButton);
    // the instrument is let go first, whatever the dialog's result
    QVERIFY(!rig->window->Link()->Engine()->RdOpenEng());
    auto* options = openDialog<TfKonfiguracja>(*rig);
    QVERIFY(options);
    // Index 1 of the language list; the checks that follow expect English.
    options->findChild<QComboBox*>(QStringLiteral("cmbxLang"))->setCurrentIndex(1);
    QTest::mouseClick(options->findChild<QPushButton*>(QStringLiteral("BtnOK")), Qt::LeftButton);
    QCOMPARE(rig->messages.messages, QStringList());
    QTRY_COMPARE(rig->button("BtnPlugIn")->text(), QStringLiteral("Connect"));
    QCOMPARE(rig->window->Link()->channel().lang, QStringLiteral("en"));
    QCOMPARE(rig->profiles()->currentText(), QStringLiteral("Sim"));
    // The log rows are emptied after the options dialog.
    QVERIFY(childTexts(rig->panel(), rig->panel().LogRowIndex()).isEmpty());
    // The chosen language is written to the settings file in the program folder.
    QCOMPARE(TinifilePlus(rig->cfgFolder() + QStringLiteral("DelvoCFG.ini"))
                 .ReadString(QStringLiteral("Konfiguracja"), QStringLiteral("Lang"), {}),
             QStringLiteral("en"));
    QCOMPARE(buttonRow(*rig), QStringLiteral("100111"));
}

void TestTfMain::lostSerialPortEndsDisconnected()
{
    rig = std::make_unique<MainWindowRig>();
    QVERIFY(rig->startSim(QStringLiteral("DT408"), SimTransport::Rtu, QStringLiteral("Sim")));
    rig->openWindow();
    rig->selectProfile(QStringLiteral("Sim"));
    rig->connectSelected();
    QVERIFY(rig->waitUntilMeasuring());
    rig->sim.stop(); // the pseudo-terminal goes away with it, as a pulled adapter
    // Up to 10 s for the loss to be noticed and the disconnected state restored.
    QTRY_COMPARE_WITH_TIMEOUT(buttonRow(*rig), QStringLiteral("100111"), 10000);
    // The lost port is told in exactly one message.
    QCOMPARE(rig->messages.messages.size(), 1);
    QCOMPARE(deviceText(*rig), QStringLiteral("Urządzenie: brak komunikacji"));
}

void TestTfMain::removingAProfileAsksFirst()
{
    rig = std::make_unique<MainWindowRig>();
    rig->addProfile("[Alfa]\r\nType=DT408\r\n[Beta]\r\nType=DT408\r\n[Gamma]\r\nType=DT408\r\n");
    rig->openWindow();
    rig->selectProfile(QStringLiteral("Beta"));
    // The next question is answered no: the question is recorded and no profile is removed.
    rig->messages.setNextAnswer(false);
    QTest::mouseClick(rig->button("BtnUsun"), Qt::LeftButton);
    QCOMPARE(
        rig->messages.questions,
        QStringList{QStringLiteral("Potwierdź usunięcie|Usunąć zapisaną konfigurację dla:\nBeta")});
    QCOMPARE(rig->profiles()->count(), 3);
    rig->messages.setNextAnswer(true);
    QTest::mouseClick(rig->button("BtnUsun"), Qt::LeftButton);
    QCOMPARE(rig->profiles()->count(), 2);
    // After removing Beta the selection moves to Alfa.
    QCOMPARE(rig->profiles()->currentText(), QStringLiteral("Alfa"));
    QVERIFY(!TinifilePlus(rig->dataFolder() + QStringLiteral("device.ini"))
                 .SectionExists(QStringLiteral("Beta")));
}

void TestTfMain::logFileFailureIsToldOnce()
{
    rig = std::make_unique<MainWindowRig>();
    // Log=1 turns on logging to file.
    rig->addSettings("Log=1\r\n");
    rig->addProfile("[Brak]\r\nType=DT408\r\nEngine=0\r\nCOM=Port (/dev/ttyNOSUCH9)\r\n");
    rig->openWindow();
    // a folder where the log file should be: every write of it fails
    const QString logFile = rig->window->Log().LogFileName();
    QVERIFY(QDir().mkpath(logFile));
    rig->selectProfile(QStringLiteral("Brak"));
    rig->connectSelected(); // logs "Port zamknięty"
    // Connect is enabled again after the failed attempt, so a second attempt logs more lines to
    // the same failing file.
    QTest::mouseClick(rig->button("BtnPlugIn"), Qt::LeftButton);
    const auto failureNotices = [this] {
        return int(std::count_if(
            rig->messages.messages.begin(), rig->messages.messages.end(),
            [](const QString& m) { return m.startsWith(QStringLiteral("Błąd zapisu pliku ")); }));
    };
    // Two attempts with failing writes, yet only one notice.
    QCOMPARE(failureNotices(), 1);
    // the lines stay on screen
    QVERIFY(childTexts(rig->panel(), rig->panel().LogRowIndex()).size() >= 2);
    // writable again: the file catches up, and a later failure is told again
    QVERIFY(QDir(logFile).removeRecursively());
    QTest::mouseClick(rig->button("BtnPlugIn"), Qt::LeftButton);
    QVERIFY(QFile::exists(logFile));
    QVERIFY(QFile::remove(logFile));
    // A folder in its place again makes writes fail; the failure is told a second time.
    QVERIFY(QDir().mkpath(logFile));
    QTest::mouseClick(rig->button("BtnPlugIn"), Qt::LeftButton);
    QCOMPARE(failureNotices(), 2);
}

QTEST_MAIN(TestTfMain)
#include "tst_tfmain.moc"
