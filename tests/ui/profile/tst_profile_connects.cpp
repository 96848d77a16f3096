// A profile added through the dialog reaches the instrument: for each kind
// of demo instrument (serial on a pseudo-terminal, Modbus TCP, UDP) a real
// delvo-sim is started, the profile is entered in the dialog's widgets and
// saved, and the link connects with what device.ini then holds.
#include "app/AppSettings.h"
#include "app/SerialPortList.h"
#include "app/SettingsKeys.h"
#include "link/LinkRig.h"
#include "ui/profile/TfAddDevice.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(Transport)

class TestProfileConnects : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void addedProfileConnects_data();
    void addedProfileConnects();

private:
    QString app() const { return tmp->path() + QStringLiteral("/app/"); }
    void choose(const char* comboName, const QString& text, Qt::MatchFlags how = Qt::MatchExactly);
    void type(const char* comboName, const QString& text);

    std::unique_ptr<QTemporaryDir> tmp;
    std::unique_ptr<LinkRig> rig;
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<TfAddDevice> dialog;
};

void TestProfileConnects::init()
{
    SwitchLanguage(QStringLiteral("pl"));
    tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(app() + QStringLiteral("CFG")));
    QVERIFY(QFile::copy(QStringLiteral(DELVO_DATA_DIR "/devices.xml"),
                        app() + QStringLiteral("devices.xml")));
    rig = std::make_unique<LinkRig>();
}

void TestProfileConnects::cleanup()
{
    dialog.reset();
    settings.reset();
    rig.reset();
}

void TestProfileConnects::choose(const char* comboName, const QString& text, Qt::MatchFlags how)
{
    auto* combo = dialog->findChild<QComboBox*>(QLatin1String(comboName));
    QVERIFY(combo);
    const int index = combo->findText(text, how);
    QVERIFY2(index >= 0, qPrintable(QStringLiteral("%1: no %2").arg(comboName, text)));
    combo->setCurrentIndex(index);
}

void TestProfileConnects::type(const char* comboName, const QString& text)
{
    auto* combo = dialog->findChild<QComboBox*>(QLatin1String(comboName));
    QVERIFY(combo && combo->isVisible());
    combo->lineEdit()->selectAll();
    QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(combo->lineEdit(), text);
}

void TestProfileConnects::addedProfileConnects_data()
{
    QTest::addColumn<QString>("simType");
    QTest::addColumn<Transport>("transport");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("engine");
    QTest::newRow("DT408 on a pseudo-terminal, USB kind")
        << "DT408" << Transport::Rtu << "USB (COM wirtualny)" << 0;
    QTest::newRow("DR102 on a pseudo-terminal, RS kind, register 200")
        << "DR102" << Transport::Rtu << "RS485/RS232 lub programator DV310/DV320 (COM wirtualny)"
        << 0;
    QTest::newRow("DT416T over Modbus TCP") << "DT416T" << Transport::Tcp << "Ethernet" << 2;
    QTest::newRow("DA404E over UDP") << "DA404E" << Transport::Udp << "Ethernet" << 1;
}

void TestProfileConnects::addedProfileConnects()
{
    QFETCH(QString, simType);
    QFETCH(Transport, transport);
    QFETCH(QString, kind);
    QFETCH(int, engine);
    QVERIFY2(rig->startSim(simType, transport), qPrintable(rig->failure()));
    // the demo names its pseudo-terminals in the extra ports
    TinifilePlus mainSettings(app() + QStringLiteral("CFG/DelvoCFG.ini"));
    mainSettings.WriteString(SettingsKeys::Konfiguracja, SettingsKeys::ExtraPorts,
                             rig->sim.rtuPath());
    mainSettings.WriteString(SettingsKeys::Konfiguracja, SettingsKeys::Lang, QStringLiteral("pl"));
    settings = std::make_unique<AppSettings>([](int) { return true; });
    QVERIFY(settings->OpenSettings(app()));
    settings->ChooseLanguage();
    dialog =
        std::make_unique<TfAddDevice>(*settings, ProfileSaveMode::Add, QString(), nullptr, [&] {
            return ListComPorts({}, ExtraSerialPorts(ExtraPortsSetting(settings->MainSettings())),
                                &CanOpenSerialPort);
        });
    dialog->open();

    choose("CmbBxDevices", simType);
    choose("CmBxInterface", kind);
    if (transport == Transport::Rtu) {
        choose("CmbBxCom", rig->sim.rtuPath(), Qt::MatchContains);
    } else {
        type("CmbBxIP", QStringLiteral("127.0.0.1"));
        type("CmbBxPort", QString::number(transport == Transport::Tcp ? rig->sim.tcpPort()
                                                                      : rig->sim.udpPort()));
    }
    dialog->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
    QVERIFY2(rig->messages.messages.isEmpty(), qPrintable(rig->messages.messages.join(u'|')));
    QCOMPARE(dialog->result(), int(QDialog::Accepted));

    const auto profile =
        ReadConnectionSettings(*settings->ProfilesIni(), dialog->SavedProfileName());
    QVERIFY(profile);
    QCOMPARE(profile->engine, engine);
    QCOMPARE(profile->type, simType);
    QVERIFY2(rig->connect(*profile), qPrintable(rig->failure()));
    QVERIFY2(QTest::qWaitFor([&] { return rig->devicesAnswered > 0; }, 15000),
             qPrintable(rig->failure()));
    QVERIFY2(rig->waitForMeasSteps(2), qPrintable(rig->failure()));
    QCOMPARE(rig->channel().sDeviceGroup, simType);
}

QTEST_MAIN(TestProfileConnects)
#include "tst_profile_connects.moc"
