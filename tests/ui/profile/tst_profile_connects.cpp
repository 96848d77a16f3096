// Profiles made in the dialog reach the instrument from the main window:
// for each kind of demo instrument (serial on a pseudo-terminal, Modbus TCP,
// UDP) a real delvo-sim is started, "Dodaj konifgurację" opens the dialog,
// the profile is entered through its widgets and saved, the main window
// selects it, and "Połącz" shows the instrument's live values. Editing
// renames a profile and keeps it selected.
#include "MainWindowRig.h"
#include "app/SettingsKeys.h"
#include "ui/main/TfMain.h"
#include "ui/profile/TfAddDevice.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

// Registers SimTransport so that addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(SimTransport)

class TestProfileConnects : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void addedProfileConnectsFromTheMainWindow_data();
    void addedProfileConnectsFromTheMainWindow();
    void editedProfileStaysSelectedUnderItsNewName();
    void withoutASelectedProfileAsksForOne_data();
    void withoutASelectedProfileAsksForOne();

private:
    bool startSim(const QString& type, SimTransport transport);
    // Presses the main window's button and returns the dialog it opened.
    TfAddDevice* openDialogWith(const char* button);
    void choose(const char* comboName, const QString& text, Qt::MatchFlags how = Qt::MatchExactly);
    void type(QLineEdit* edit, const QString& text);

    std::unique_ptr<MainWindowRig> rig;
    // A QPointer turns null when the dialog is deleted; the tests wait for that after pressing OK.
    QPointer<TfAddDevice> dialog;
};

void TestProfileConnects::init()
{
    SwitchLanguage(QStringLiteral("pl"));
    // Every test builds a fresh rig after the language has been set to Polish.
    rig = std::make_unique<MainWindowRig>();
}

void TestProfileConnects::cleanup()
{
    // The rig is destroyed before the language is restored.
    rig.reset();
    SwitchLanguage(QStringLiteral("pl"));
}

bool TestProfileConnects::startSim(const QString& simType, SimTransport transport)
{
    // Returns false before any settings are touched; the callers print rig->sim.error() on
    // failure.
    if (!rig->startSimOnly(simType, transport))
        return false;
    // as the demo does: its pseudo-terminals are the settings' extra ports
    TinifilePlus(rig->cfgFolder() + QStringLiteral("DelvoCFG.ini"))
        .WriteString(SettingsKeys::Konfiguracja, SettingsKeys::ExtraPorts, rig->sim.rtuPath());
    return true;
}

TfAddDevice* TestProfileConnects::openDialogWith(const char* button)
{
    QTest::mouseClick(rig->button(button), Qt::LeftButton);
    dialog = rig->window->findChild<TfAddDevice*>();
    // Null when no dialog was found or it is not visible; withoutASelectedProfileAsksForOne relies
    // on this to check that the button opened nothing.
    return dialog && dialog->isVisible() ? dialog.data() : nullptr;
}

void TestProfileConnects::choose(const char* comboName, const QString& text, Qt::MatchFlags how)
{
    // A failed QVERIFY here returns only from this helper, but the failure is still recorded
    // against the running test.
    auto* combo = dialog->findChild<QComboBox*>(QLatin1String(comboName));
    QVERIFY(combo);
    // The COM list is searched with MatchContains, so its entry need only contain the sim's path.
    const int index = combo->findText(text, how);
    QVERIFY2(index >= 0, qPrintable(QStringLiteral("%1: no %2").arg(comboName, text)));
    combo->setCurrentIndex(index);
}

void TestProfileConnects::type(QLineEdit* edit, const QString& text)
{
    QVERIFY(edit && edit->isVisible());
    // The old text is selected and deleted first, so the typed text replaces the field's content
    // instead of being appended to it.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void TestProfileConnects::addedProfileConnectsFromTheMainWindow_data()
{
    QTest::addColumn<QString>("simType");
    QTest::addColumn<SimTransport>("transport");
    QTest::addColumn<QString>("kind");
    // Each row gives the sim's type, how it is reached, and the interface text as listed in
    // CmBxInterface.
    QTest::newRow("DT408 on a pseudo-terminal, USB kind")
        << "DT408" << SimTransport::Rtu << "USB (COM wirtualny)";
    QTest::newRow("DR102 on a pseudo-terminal, RS kind, register 200")
        << "DR102" << SimTransport::Rtu
        << "RS485/RS232 lub programator DV310/DV320 (COM wirtualny)";
    QTest::newRow("DT416T over Modbus TCP") << "DT416T" << SimTransport::Tcp << "Ethernet";
    QTest::newRow("DA404E over UDP") << "DA404E" << SimTransport::Udp << "Ethernet";
}

void TestProfileConnects::addedProfileConnectsFromTheMainWindow()
{
    QFETCH(QString, simType);
    QFETCH(SimTransport, transport);
    QFETCH(QString, kind);
    QVERIFY2(startSim(simType, transport), qPrintable(rig->sim.error()));
    // One existing profile means the new one becomes entry 2 at index 1.
    rig->addProfile("[Kotlownia]\r\nType=DT408\r\n");
    rig->openWindow();
    QVERIFY(openDialogWith("BtnDodaj"));

    type(dialog->findChild<QLineEdit*>(QStringLiteral("EdtName")),
         simType + QStringLiteral(" demo"));
    choose("CmbBxDevices", simType);
    choose("CmBxInterface", kind);
    if (transport == SimTransport::Rtu) {
        choose("CmbBxCom", rig->sim.rtuPath(), Qt::MatchContains);
    } else {
        // For TCP and UDP, the address and port are typed into the line edits of the editable
        // combos.
        type(dialog->findChild<QComboBox*>(QStringLiteral("CmbBxIP"))->lineEdit(),
             QStringLiteral("127.0.0.1"));
        type(dialog->findChild<QComboBox*>(QStringLiteral("CmbBxPort"))->lineEdit(),
             QString::number(transport == SimTransport::Tcp ? rig->sim.tcpPort()
                                                            : rig->sim.udpPort()));
    }
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BtnOk")), Qt::LeftButton);
    // An empty recorder means the dialog raised no message when saving.
    QVERIFY2(rig->messages.messages.isEmpty(), qPrintable(rig->messages.messages.join(u'|')));
    QTRY_VERIFY(!dialog); // released when it closed

    // the new profile is at the end of the list, and selected
    QCOMPARE(rig->profiles()->count(), 2);
    QCOMPARE(rig->profiles()->currentIndex(), 1);
    QCOMPARE(rig->profiles()->currentText(), simType + QStringLiteral(" demo"));
    rig->connectSelected();
    QVERIFY2(rig->waitUntilMeasuring(), qPrintable(rig->messages.messages.join(u'|')));
    QCOMPARE(rig->window->Link()->channel().sDeviceGroup, simType);
    // The DR102 row expects register 200, as its row name says; the other rows expect 1.
    QCOMPARE(rig->window->Link()->IdRej, simType == QLatin1String("DR102") ? 200 : 1);
}

void TestProfileConnects::editedProfileStaysSelectedUnderItsNewName()
{
    QVERIFY2(startSim(QStringLiteral("DT416T"), SimTransport::Tcp), qPrintable(rig->sim.error()));
    // Hala is stored with port 1, not the sim's port, so the final connect succeeds only if the
    // edited port was saved.
    rig->addProfile("[Hala]\r\nType=DT416T\r\nInterface=Ethernet\r\nEngine=2\r\nIP=127.0.0.1\r\n"
                    "Port=1\r\n[Suszarnia]\r\nType=DT408\r\n");
    rig->openWindow();
    rig->selectProfile(QStringLiteral("Hala"));
    QVERIFY(openDialogWith("BtnEdytuj"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Edycja konfiguracji urządzenia"));
    QCOMPARE(dialog->findChild<QComboBox*>(QStringLiteral("CmbBxPort"))->currentText(),
             QStringLiteral("1"));
    type(dialog->findChild<QLineEdit*>(QStringLiteral("EdtName")), QStringLiteral("Hala A"));
    type(dialog->findChild<QComboBox*>(QStringLiteral("CmbBxPort"))->lineEdit(),
         QString::number(rig->sim.tcpPort()));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BtnOk")), Qt::LeftButton);
    QTRY_VERIFY(!dialog);

    QCOMPARE(rig->profiles()->count(), 2);
    // After the edit, Suszarnia is entry 0, so the renamed profile is the second entry and still
    // the current one.
    QCOMPARE(rig->profiles()->itemText(0), QStringLiteral("Suszarnia"));
    QCOMPARE(rig->profiles()->currentText(), QStringLiteral("Hala A"));
    rig->connectSelected();
    QVERIFY2(rig->waitUntilMeasuring(), qPrintable(rig->messages.messages.join(u'|')));
}

void TestProfileConnects::withoutASelectedProfileAsksForOne_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::newRow("edit") << QByteArray("BtnEdytuj");
    QTest::newRow("remove") << QByteArray("BtnUsun");
}

void TestProfileConnects::withoutASelectedProfileAsksForOne()
{
    QFETCH(QByteArray, button);
    rig->addProfile("[Hala]\r\nType=DT416T\r\n");
    rig->openWindow();
    // Index −1 leaves the combo with no selection.
    rig->profiles()->setCurrentIndex(-1);
    QVERIFY(!openDialogWith(button.constData()));
    // Exactly one message is expected, asking the user to choose a profile.
    QCOMPARE(rig->messages.messages, QStringList{"Wybierz konfigurację połączenia"});
    QVERIFY(rig->messages.questions.isEmpty()); // nothing offered for removal
    // The profile list is left unchanged.
    QCOMPARE(rig->profiles()->count(), 1);
}

QTEST_MAIN(TestProfileConnects)
#include "tst_profile_connects.moc"
