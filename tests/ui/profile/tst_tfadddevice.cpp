// The connection profile dialog driven through its widgets: a temporary
// program folder with a catalogue of our own, a real pseudo-terminal named
// in ExtraPorts, and the resulting device.ini and history files checked
// byte for byte.
#include "PtyPair.h"
#include "app/AppSettings.h"
#include "app/SerialPortList.h"
#include "app/SettingsKeys.h"
#include "support/RecordingMessages.h"
#include "ui/profile/ChannelNamesGrid.h"
#include "ui/profile/TfAddDevice.h"
#include "util/CodePage1250.h"
#include "util/TextFiles.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

// Each device type exercises one catalogue rule. The rules are a USB-only interface, a single rate
// with a fixed address and ID register, a rate list with a default and channel names, a rate list
// without a default, UDP with a namesfile attribute, TCP, and an Ethernet element with no text. In
// RSLIST, defaultbaud="2" counts from zero, so it picks 9600 from 2400, 4800, 9600, which is the
// value the rows below expect.
const char kCatalogue[] = R"(<?xml version="1.0" encoding="utf-8"?>
<devices>
  <device type="USBONLY"><interface><USB/></interface></device>
  <device type="RSONE">
    <interface><RS adrmodbus="7" adrreg="200"><baud>19200</baud></RS></interface>
  </device>
  <device type="RSLIST">
    <interface>
      <RS defaultbaud="2"><baud>2400</baud><baud>4800</baud><baud>9600</baud></RS>
      <USB/>
    </interface>
    <channelnames><name unit="°C">Temperatura 1</name><name>Wilgotność</name></channelnames>
  </device>
  <device type="RSNODEFAULT">
    <interface><RS><baud>2400</baud><baud>4800</baud></RS></interface>
  </device>
  <device type="UDPDEV" namesfile="names.ini">
    <interface><RS><baud>9600</baud></RS><Ethernet>UDP</Ethernet></interface>
    <channelnames><name>Ukryta</name></channelnames>
  </device>
  <device type="TCPDEV"><interface><Ethernet>TCP</Ethernet></interface></device>
  <device type="ETHEMPTY"><interface><Ethernet/></interface></device>
</devices>
)";

// These are the exact Polish item texts of the interface combo. A serial profile also stores this
// same text under both Interface and DeviceType, as the byte-for-byte comparisons show.
const QString kRs = QStringLiteral("RS485/RS232 lub programator DV310/DV320 (COM wirtualny)");
const QString kUsb = QStringLiteral("USB (COM wirtualny)");

using DialogStep = std::function<void()>;

} // namespace

// These declarations let the data functions put a std::function step and a ProfileSaveMode into
// QTest columns and fetch them back.
Q_DECLARE_METATYPE(DialogStep)
Q_DECLARE_METATYPE(ProfileSaveMode)

class TestTfAddDevice : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void proposesTheFirstFreeName_data();
    void proposesTheFirstFreeName();
    void catalogueDecidesTheFields_data();
    void catalogueDecidesTheFields();
    void engineFollowsTheEthernetText_data();
    void engineFollowsTheEthernetText();
    void serialProfileWrittenByteForByte();
    void ethernetProfileAndHistoriesByteForByte();
    void historyEntryPickedFromTheListIsNotWrittenAgain();
    void failedOkLeavesTheFileUnchanged_data();
    void failedOkLeavesTheFileUnchanged();
    void portGoneSinceListedIsReported();
    void writeFailureEndsWithCancel();
    void editFillsEveryField();
    void editKeepsOrDropsKeys_data();
    void editKeepsOrDropsKeys();
    void channelGridLimitsAndUnits();
    void channelNamesInEnglish_data();
    void channelNamesInEnglish();
    void portListFollowsTheSettingsOnRefresh();
    void noUsablePortDisablesTheList();
    void catalogueProblemsAreTold_data();
    void catalogueProblemsAreTold();
    void keyboardReachesEveryField();
    void enterSavesEscapeCancels();
    void retranslatesOnLanguageChange();
    void placementIsStoredAtClose();
    void busyCursorFromCreationToFirstShow();

private:
    // The trailing slash matters. The folder is handed to OpenSettings as it is, and the catalogue
    // messages below are built as "%1devices.xml" from it.
    QString app() const { return tmp->path() + QStringLiteral("/app/"); }
    QString cfg() const { return app() + QStringLiteral("CFG/"); }
    QString deviceIni() const { return app() + QStringLiteral("device.ini"); }
    // The link sits inside the temporary folder, so the port name is the same on every machine and
    // vanishes with the folder.
    QString portLink() const { return tmp->path() + QStringLiteral("/ttyA"); }
    // This is the text under which the port combo lists a port taken from the extra ports setting.
    // It is also the exact value written under COM.
    QString portItem() const { return QStringLiteral("Port dodatkowy (") + portLink() + u')'; }
    void writeFile(const QString& path, const QByteArray& bytes);
    QByteArray fileBytes(const QString& path) const;
    void setExtraPorts(const QString& value);
    void openDialog(ProfileSaveMode mode = ProfileSaveMode::Add, const QString& name = QString(),
                    const QString& lang = QStringLiteral("pl"));
    // A missing object name aborts the whole run instead of returning null, because every later
    // step would dereference the widget.
    template <typename T = QWidget> T* field(const char* name) const
    {
        T* widget = dialog->findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }
    QComboBox* combo(const char* name) const { return field<QComboBox>(name); }
    void choose(const char* comboName, const QString& text);
    void typeInto(QLineEdit* edit, const QString& text);
    // This clicks the real button, so the dialog's own checks and saving run exactly as for a
    // user.
    void pressOk() { field<QPushButton>("BtnOk")->click(); }
    QStringList visibleFields() const;
    // The extra ports of the settings alone: the machine's own serial ports
    // would make the lists differ from one machine to the next.
    TfAddDevice::PortLister portsOfTheSettings() const;
    ChannelNamesGrid* grid() const { return field<ChannelNamesGrid>("grdChannels"); }

    // Members are destroyed in reverse order of declaration. The dialog, which holds a reference
    // to the settings, therefore goes before them, and the temporary folder holding the port link
    // goes last.
    std::unique_ptr<QTemporaryDir> tmp;
    std::unique_ptr<PtyPair> pty;
    std::unique_ptr<RecordingMessages> messages;
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<TfAddDevice> dialog;
};

// Every test starts in Polish with a fresh folder, so expected texts and files never depend on the
// test run before.
void TestTfAddDevice::init()
{
    SwitchLanguage(QStringLiteral("pl"));
    tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(cfg()));
    QVERIFY(QDir().mkpath(app() + QStringLiteral("devicecfg")));
    writeFile(app() + QStringLiteral("devices.xml"), kCatalogue);
    // This is the translation table used by channelNamesInEnglish. It holds "Polish;English" pairs
    // with CRLF line ends, stored in code page 1250 like the program's other text files.
    writeFile(app() + QStringLiteral("devicecfg/translation.txt"),
              CodePage1250::encode(
                  QStringLiteral("Temperatura 1;Temperature 1\r\nWilgotność;Humidity\r\n")));
    // A real pseudo-terminal lets CanOpenSerialPort succeed, so the linked port is offered as
    // usable rather than filtered out.
    pty = std::make_unique<PtyPair>();
    QVERIFY(pty->isValid());
    QVERIFY(QFile::link(pty->slavePath(), portLink()));
    setExtraPorts(portLink());
    // The recorder is new for each test, because almost every test compares the complete list of
    // messages shown.
    messages = std::make_unique<RecordingMessages>();
}

// The dialog is released before the settings it refers to. The language is reset in case a test
// switched to English.
void TestTfAddDevice::cleanup()
{
    dialog.reset();
    settings.reset();
    SwitchLanguage(QStringLiteral("pl"));
}

void TestTfAddDevice::writeFile(const QString& path, const QByteArray& bytes)
{
    // An empty string from writeBytesAtomic means the write succeeded; any other text is the
    // error.
    QCOMPARE(TextFiles::writeBytesAtomic(path, bytes), QString());
}

QByteArray TestTfAddDevice::fileBytes(const QString& path) const
{
    return TextFiles::readBytes(path).value_or("<none>");
}

void TestTfAddDevice::setExtraPorts(const QString& value)
{
    // This writes straight into the settings file in CFG. The dialog sees the new value the next
    // time its port lister runs, which is what the refresh tests rely on.
    TinifilePlus(cfg() + QStringLiteral("DelvoCFG.ini"))
        .WriteString(SettingsKeys::Konfiguracja, SettingsKeys::ExtraPorts, value);
}

void TestTfAddDevice::openDialog(ProfileSaveMode mode, const QString& name, const QString& lang)
{
    // The language key is written before the settings are opened, so ChooseLanguage picks it up
    // for this dialog.
    TinifilePlus(cfg() + QStringLiteral("DelvoCFG.ini"))
        .WriteString(SettingsKeys::Konfiguracja, SettingsKeys::Lang, lang);
    settings = std::make_unique<AppSettings>([](int) { return true; });
    QVERIFY(settings->OpenSettings(app()));
    settings->ChooseLanguage();
    dialog = std::make_unique<TfAddDevice>(*settings, mode, name, nullptr, portsOfTheSettings());
    // open() returns at once, unlike exec(), so the test can keep driving the widgets while the
    // dialog is shown.
    dialog->open();
    QVERIFY(dialog->isVisible());
}

void TestTfAddDevice::choose(const char* comboName, const QString& text)
{
    QComboBox* box = combo(comboName);
    // findText matches exactly and case-sensitively by default. The index is then set through
    // setCurrentIndex, so the combo's change signals run as they would for a user's choice.
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(QStringLiteral("%1 has no item %2").arg(comboName, text)));
    box->setCurrentIndex(index);
}

void TestTfAddDevice::typeInto(QLineEdit* edit, const QString& text)
{
    // Selecting everything and deleting it clears the old text first. An empty text therefore
    // leaves the field empty, which the empty-name row relies on.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // key by key with its text, so that validators and length limits apply
    // and letters outside ASCII come through
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

TfAddDevice::PortLister TestTfAddDevice::portsOfTheSettings() const
{
    // The lambda reads the settings each time it is called, not once. So settings must stay alive
    // while the dialog can list ports, and a changed ExtraPorts value shows up on refresh.
    // CanOpenSerialPort drops paths that cannot be opened, such as /nowhere/ttyX below.
    return [this] {
        return ListComPorts({}, ExtraSerialPorts(ExtraPortsSetting(settings->MainSettings())),
                            &CanOpenSerialPort);
    };
}

QStringList TestTfAddDevice::visibleFields() const
{
    QStringList names;
    // The fixed order of this list is the order in which names are returned, so the data rows must
    // name visible fields in this same order. isVisible is only true once the dialog is shown.
    for (const char* name : {"CmBxInterface", "CmbBxCom", "BtnRefreshInterface", "EdtAdrModbus",
                             "CmbBxBaud", "CmbBxRejID", "CmbBxIP", "CmbBxPort", "grdChannels"}) {
        if (dialog->findChild<QWidget*>(QLatin1String(name))->isVisible())
            names.append(QLatin1String(name));
    }
    return names;
}

void TestTfAddDevice::proposesTheFirstFreeName_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::newRow("Polish") << "pl"
                            << "Urządzenie3"
                            << "Dodaj konfigurację urządzenia";
    QTest::newRow("English") << "en"
                             << "Device3"
                             << "Add device configuration";
}

void TestTfAddDevice::proposesTheFirstFreeName()
{
    QFETCH(QString, lang);
    QFETCH(QString, name);
    QFETCH(QString, title);
    // There are two profiles already, although neither section is named with the proposed word. In
    // both languages the proposal is number 3.
    writeFile(deviceIni(), "[device1]\r\nType=TCPDEV\r\n[device2]\r\nType=TCPDEV\r\n");
    openDialog(ProfileSaveMode::Add, QString(), lang);
    QCOMPARE(field<QLineEdit>("EdtName")->text(), name);
    QCOMPARE(dialog->windowTitle(), title);
    // With no type chosen, no index is selected and every type-dependent field stays hidden.
    QCOMPARE(combo("CmbBxDevices")->currentIndex(), -1);
    QCOMPARE(visibleFields(), QStringList());
    QCOMPARE(messages->messages, QStringList());
}

void TestTfAddDevice::catalogueDecidesTheFields_data()
{
    QTest::addColumn<QString>("type");
    // A non-empty kind is chosen from the interface combo after the type. An empty kind checks
    // what the dialog selected by itself: it selects the only kind when there is one and none when
    // there are two.
    QTest::addColumn<QString>("kind"); // chosen by the test; empty: as the dialog chose
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QStringList>("visible");
    QTest::addColumn<QString>("baud");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("idRegister");

    // With only one kind it is selected at once. The address and register fields still hold "1"
    // although hidden, and there is no rate because the kind is USB.
    QTest::newRow("USB only: chosen at once, only the port")
        << "USBONLY"
        << "" << QStringList{kUsb}
        << QStringList{"CmBxInterface", "CmbBxCom", "BtnRefreshInterface"} << ""
        << "1"
        << "1";
    // Values fixed by the catalogue are loaded into the fields even though the fields are hidden.
    // That gives 19200 for the rate, 7 for the address and 200 for the register.
    QTest::newRow("one rate, fixed address and register: all three hidden")
        << "RSONE"
        << "" << QStringList{kRs} << QStringList{"CmBxInterface", "CmbBxCom", "BtnRefreshInterface"}
        << "19200"
        << "7"
        << "200";
    QTest::newRow("rates with a default, channel names")
        << "RSLIST" << kRs << QStringList{kRs, kUsb}
        << QStringList{"CmBxInterface", "CmbBxCom",   "BtnRefreshInterface", "EdtAdrModbus",
                       "CmbBxBaud",     "CmbBxRejID", "grdChannels"}
        << "9600"
        << "1"
        << "1";
    // Until a kind is chosen, only the interface combo and the channel grid are shown.
    QTest::newRow("two kinds: none chosen yet")
        << "RSLIST"
        << "" << QStringList{kRs, kUsb} << QStringList{"CmBxInterface", "grdChannels"} << ""
        << "1"
        << "1";
    QTest::newRow("rates without a default: none chosen")
        << "RSNODEFAULT"
        << "" << QStringList{kRs}
        << QStringList{"CmBxInterface", "CmbBxCom",  "BtnRefreshInterface",
                       "EdtAdrModbus",  "CmbBxBaud", "CmbBxRejID"}
        << ""
        << "1"
        << "1";
    // The Ethernet item is listed as "Ethernet", whatever the element's text. With namesfile set
    // there is no grid, although the catalogue lists a channel name.
    QTest::newRow("Ethernet; names kept by the instrument: no grid")
        << "UDPDEV"
        << "Ethernet" << QStringList{kRs, "Ethernet"}
        << QStringList{"CmBxInterface", "CmbBxIP", "CmbBxPort"} << ""
        << "1"
        << "1";
}

void TestTfAddDevice::catalogueDecidesTheFields()
{
    QFETCH(QString, type);
    QFETCH(QString, kind);
    QFETCH(QStringList, kinds);
    QFETCH(QStringList, visible);
    QFETCH(QString, baud);
    QFETCH(QString, address);
    QFETCH(QString, idRegister);
    openDialog();
    choose("CmbBxDevices", type);
    if (!kind.isEmpty())
        choose("CmBxInterface", kind);
    // All items are read in order, so both which kinds are offered and their order in the
    // catalogue are compared.
    QStringList items;
    for (int i = 0; i < combo("CmBxInterface")->count(); ++i)
        items.append(combo("CmBxInterface")->itemText(i));
    QCOMPARE(items, kinds);
    QCOMPARE(visibleFields(), visible);
    QCOMPARE(combo("CmbBxBaud")->currentText(), baud);
    QCOMPARE(field<QLineEdit>("EdtAdrModbus")->text(), address);
    QCOMPARE(combo("CmbBxRejID")->currentText(), idRegister);
    QCOMPARE(messages->messages, QStringList());
}

void TestTfAddDevice::engineFollowsTheEthernetText_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("engine");
    // Engine is 1 for UDP and 2 for TCP. An Ethernet element with no text also gets 2, the same as
    // TCP, while a serial profile gets 0.
    QTest::newRow("UDP") << "UDPDEV" << 1;
    QTest::newRow("TCP") << "TCPDEV" << 2;
    QTest::newRow("empty text") << "ETHEMPTY" << 2;
}

void TestTfAddDevice::engineFollowsTheEthernetText()
{
    QFETCH(QString, type);
    QFETCH(int, engine);
    openDialog();
    choose("CmbBxDevices", type);
    choose("CmBxInterface", QStringLiteral("Ethernet"));
    pressOk();
    QCOMPARE(messages->messages, QStringList());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // The section is "Urządzenie1" because no device.ini exists, so the first proposed name is
    // number 1.
    QCOMPARE(TinifilePlus(deviceIni())
                 .ReadInteger(QStringLiteral("Urządzenie1"), QStringLiteral("Engine"), -1),
             engine);
}

void TestTfAddDevice::serialProfileWrittenByteForByte()
{
    openDialog();
    QSignalSpy saved(dialog.get(), &TfAddDevice::ProfileSaved);
    QSignalSpy idRej(dialog.get(), &TfAddDevice::IdRejChosen);
    typeInto(field<QLineEdit>("EdtName"), QStringLiteral("Piec"));
    choose("CmbBxDevices", QStringLiteral("RSLIST"));
    choose("CmBxInterface", kRs);
    choose("CmbBxCom", portItem());
    // Keys go in one by one, so the field's own input checks apply. The saved adrModbus=123 shows
    // that the letter and the last digit were refused.
    typeInto(field<QLineEdit>("EdtAdrModbus"), QStringLiteral("12x34"));
    choose("CmbBxRejID", QStringLiteral("200"));
    pressOk();
    QCOMPARE(messages->messages, QStringList());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // ProfileSaved and IdRejChosen each fire exactly once. One carries the saved name and the
    // other the chosen register, 200.
    QCOMPARE(saved.size(), 1);
    QCOMPARE(saved[0][0].toString(), QStringLiteral("Piec"));
    QCOMPARE(dialog->SavedProfileName(), QStringLiteral("Piec"));
    QCOMPARE(idRej.size(), 1);
    QCOMPARE(idRej[0][0].toInt(), 200);
    // The whole file is compared, including key order, CRLF ends and the code page. Baud=9600
    // comes from the catalogue default. Each channel writes a unit key even when it is empty
    // (u2=).
    QCOMPARE(
        fileBytes(deviceIni()),
        CodePage1250::encode(QStringLiteral("[Piec]\r\nType=RSLIST\r\nInterface=") + kRs +
                             QStringLiteral("\r\nName=Piec\r\nDeviceType=") + kRs +
                             QStringLiteral("\r\nEngine=0\r\nRejID=200\r\nCOM=") + portItem() +
                             QStringLiteral("\r\nBaud=9600\r\nadrModbus=123\r\nch1=Temperatura "
                                            "1\r\nu1=°C\r\nch2=Wilgotność\r\nu2=\r\n")));
    // a serial profile leaves the histories alone
    QVERIFY(!QFile::exists(cfg() + QStringLiteral("ip.txt")));
}

void TestTfAddDevice::ethernetProfileAndHistoriesByteForByte()
{
    // With one address already in the history, the IP combo starts with exactly that one item.
    writeFile(cfg() + QStringLiteral("ip.txt"), "10.0.0.1\r\n");
    openDialog();
    QCOMPARE(combo("CmbBxIP")->count(), 1);
    typeInto(field<QLineEdit>("EdtName"), QStringLiteral("Hala"));
    choose("CmbBxDevices", QStringLiteral("TCPDEV"));
    QCOMPARE(combo("CmbBxIP")->currentText(), QStringLiteral("192.168.0.1"));
    QCOMPARE(combo("CmbBxPort")->currentText(), QStringLiteral("80"));
    typeInto(combo("CmbBxIP")->lineEdit(), QStringLiteral("kocioł-hala"));
    typeInto(combo("CmbBxPort")->lineEdit(), QStringLiteral("502"));
    pressOk();
    QCOMPARE(messages->messages, QStringList());
    // An Ethernet profile stores DeviceType=Ethernet and no COM, Baud or adrModbus keys.
    QCOMPARE(
        fileBytes(deviceIni()),
        CodePage1250::encode(QStringLiteral(
            "[Hala]\r\nType=TCPDEV\r\nInterface=Ethernet\r\nName=Hala\r\nDeviceType=Ethernet\r\n"
            "Engine=2\r\nRejID=1\r\nPort=502\r\nIP=kocioł-hala\r\n")));
    // The new address is appended after the existing line. It is stored in the single-byte code
    // page, not UTF-8, so ł takes one byte. The port history file is created holding only 502.
    QCOMPARE(fileBytes(cfg() + QStringLiteral("ip.txt")),
             QByteArray("10.0.0.1\r\nkocio\xB3-hala\r\n"));
    QCOMPARE(fileBytes(cfg() + QStringLiteral("udp.txt")), QByteArray("502\r\n"));
}

void TestTfAddDevice::historyEntryPickedFromTheListIsNotWrittenAgain()
{
    const QByteArray ips = "10.0.0.1\r\n10.0.0.2\r\n";
    const QByteArray ports = "502\r\n8080\r\n";
    writeFile(cfg() + QStringLiteral("ip.txt"), ips);
    writeFile(cfg() + QStringLiteral("udp.txt"), ports);
    openDialog();
    choose("CmbBxDevices", QStringLiteral("TCPDEV"));
    // Both values already appear in their history files. Choosing them must leave the files
    // byte-identical, with no duplicate lines, while the profile still stores the chosen address.
    choose("CmbBxIP", QStringLiteral("10.0.0.2"));
    choose("CmbBxPort", QStringLiteral("8080"));
    pressOk();
    QCOMPARE(messages->messages, QStringList());
    QCOMPARE(fileBytes(cfg() + QStringLiteral("ip.txt")), ips);
    QCOMPARE(fileBytes(cfg() + QStringLiteral("udp.txt")), ports);
    QCOMPARE(TinifilePlus(deviceIni())
                 .ReadString(QStringLiteral("Urządzenie1"), QStringLiteral("IP"), QString()),
             QStringLiteral("10.0.0.2"));
}

void TestTfAddDevice::failedOkLeavesTheFileUnchanged_data()
{
    QTest::addColumn<ProfileSaveMode>("mode");
    QTest::addColumn<DialogStep>("step");
    QTest::addColumn<QStringList>("expected");
    // each row starts from the profiles "Piec" (serial) and "Hala" (TCP)
    QTest::newRow("add: no type, no port")
        << ProfileSaveMode::Add << DialogStep([] {}) << QStringList{"Wybierz Port COM"};
    // These rows use this, so each step runs after openDialog has built the dialog whose widgets
    // it uses. "No type, no port" and "serial kind without a port" give the same message.
    QTest::newRow("add: serial kind without a port") << ProfileSaveMode::Add << DialogStep([this] {
        choose("CmbBxDevices", QStringLiteral("USBONLY"));
    }) << QStringList{"Wybierz Port COM"};
    // TCPDEV is chosen first and then RSLIST. The expected message shows that, for RSLIST, no kind
    // is selected.
    QTest::newRow("add: two kinds, none chosen") << ProfileSaveMode::Add << DialogStep([this] {
        choose("CmbBxDevices", QStringLiteral("TCPDEV"));
        choose("CmbBxDevices", QStringLiteral("RSLIST"));
    }) << QStringList{"Wybierz rodzaj połaczenia"};
    // "HALA" collides with the existing "Hala", so names are compared regardless of letter case.
    QTest::newRow("add: name in use in other letters")
        << ProfileSaveMode::Add << DialogStep([this] {
               typeInto(field<QLineEdit>("EdtName"), QStringLiteral("HALA"));
               choose("CmbBxDevices", QStringLiteral("TCPDEV"));
           })
        << QStringList{"Wybrana nazwa urzadzenia jest już używana"};
    QTest::newRow("add: empty name") << ProfileSaveMode::Add << DialogStep([this] {
        typeInto(field<QLineEdit>("EdtName"), QString());
        choose("CmbBxDevices", QStringLiteral("TCPDEV"));
    }) << QStringList{"Błędna wartość pola Twoja nazwa urządzenia"};
    // Port 0 is refused here, and 70000 in the edit row below.
    QTest::newRow("add: port 0") << ProfileSaveMode::Add << DialogStep([this] {
        choose("CmbBxDevices", QStringLiteral("TCPDEV"));
        typeInto(combo("CmbBxPort")->lineEdit(), QStringLiteral("0"));
    }) << QStringList{"Błędna wartość pola Port UDP/TCP"};
    QTest::newRow("add: RS without a rate") << ProfileSaveMode::Add << DialogStep([this] {
        choose("CmbBxDevices", QStringLiteral("RSNODEFAULT"));
        choose("CmbBxCom", portItem());
    }) << QStringList{"Błędna wartość pola Baud"};
    QTest::newRow("edit: renamed, port out of range")
        << ProfileSaveMode::Edit << DialogStep([this] {
               typeInto(field<QLineEdit>("EdtName"), QStringLiteral("Hala 2"));
               typeInto(combo("CmbBxPort")->lineEdit(), QStringLiteral("70000"));
           })
        << QStringList{"Błędna wartość pola Port UDP/TCP"};
    // In edit mode, renaming onto another profile is caught the same way, again regardless of case
    // ("piec" against "Piec").
    QTest::newRow("edit: renamed to another profile")
        << ProfileSaveMode::Edit
        << DialogStep([this] { typeInto(field<QLineEdit>("EdtName"), QStringLiteral("piec")); })
        << QStringList{"Wybrana nazwa urzadzenia jest już używana"};
    QTest::newRow("edit: switched to a serial kind without a port")
        << ProfileSaveMode::Edit
        << DialogStep([this] { choose("CmbBxDevices", QStringLiteral("USBONLY")); })
        << QStringList{"Wybierz Port COM"};
}

void TestTfAddDevice::failedOkLeavesTheFileUnchanged()
{
    QFETCH(ProfileSaveMode, mode);
    QFETCH(DialogStep, step);
    QFETCH(QStringList, expected);
    // Each row starts from two profiles, one serial and one TCP, and every row passes the name
    // "Hala". In edit mode this opens the TCP profile for editing.
    const QByteArray before = CodePage1250::encode(
        QStringLiteral("[Piec]\r\nType=RSONE\r\nInterface=") + kRs +
        QStringLiteral("\r\nEngine=0\r\nCOM=") + portItem() +
        QStringLiteral("\r\n[Hala]\r\nType=TCPDEV\r\nInterface=Ethernet\r\nEngine=2\r\nPort=502\r\n"
                       "IP=10.0.0.9\r\n"));
    writeFile(deviceIni(), before);
    openDialog(mode, QStringLiteral("Hala"));
    step();
    const QString typed = field<QLineEdit>("EdtName")->text();
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    pressOk();
    QCOMPARE(messages->messages, expected);
    // A refused OK writes nothing and leaves the dialog open. It emits no finished signal, keeps
    // the typed name, and leaves the address history uncreated.
    QCOMPARE(fileBytes(deviceIni()), before);
    QVERIFY(dialog->isVisible());
    QCOMPARE(finished.size(), 0);
    // what the user typed is still there to be corrected
    QCOMPARE(field<QLineEdit>("EdtName")->text(), typed);
    QVERIFY(!QFile::exists(cfg() + QStringLiteral("ip.txt")));
}

void TestTfAddDevice::portGoneSinceListedIsReported()
{
    openDialog();
    choose("CmbBxDevices", QStringLiteral("USBONLY"));
    choose("CmbBxCom", portItem());
    // The link disappears after the port was chosen. OK checks the port again rather than trusting
    // the list built earlier.
    QVERIFY(QFile::remove(portLink())); // the adapter is pulled out
    pressOk();
    QCOMPARE(messages->messages, QStringList{"Wybrany port nie istnieje: " + portItem()});
    QVERIFY(!QFile::exists(deviceIni()));
    // The port that has gone is dropped from the list and the selection is cleared, so the user
    // must choose again.
    QCOMPARE(combo("CmbBxCom")->findText(portItem()), -1);
    QCOMPARE(combo("CmbBxCom")->currentIndex(), -1);
}

void TestTfAddDevice::writeFailureEndsWithCancel()
{
    openDialog();
    choose("CmbBxDevices", QStringLiteral("TCPDEV"));
    // a device.ini that cannot be read or replaced any more
    QVERIFY(QDir(app()).mkdir(QStringLiteral("device.ini")));
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    pressOk();
    QCOMPARE(messages->messages, QStringList{QStringLiteral("Błąd zapisu pliku ") + deviceIni() +
                                             QStringLiteral(" - sprawdź uprawnienia")});
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished[0][0].toInt(), int(QDialog::Rejected));
    // The address history stays uncreated although the profile is TCP, so the histories are not
    // written when the profile write fails.
    QVERIFY(!QFile::exists(cfg() + QStringLiteral("ip.txt")));
}

void TestTfAddDevice::editFillsEveryField()
{
    writeFile(
        deviceIni(),
        CodePage1250::encode(QStringLiteral("[Piec]\r\nType=RSLIST\r\nInterface=") + kRs +
                             QStringLiteral("\r\nRejID=200\r\nEngine=0\r\nCOM=") + portItem() +
                             QStringLiteral("\r\nadrModbus=17\r\nBaud=4800\r\nch2=Dół\r\nu1=%RH\r\n"
                                            "IP=10.1.1.1\r\nPort=503\r\n")));
    TinifilePlus(cfg() + QStringLiteral("DelvoCFG.ini"))
        .WriteString(SettingsKeys::Konfiguracja, SettingsKeys::Lang, QStringLiteral("pl"));
    settings = std::make_unique<AppSettings>([](int) { return true; });
    QVERIFY(settings->OpenSettings(app()));
    settings->ChooseLanguage();
    // The dialog is built here rather than through openDialog, so the IdRejChosen spy is connected
    // before open(). The single emission happens once the dialog is opened, and openDialog would
    // already have opened it.
    dialog = std::make_unique<TfAddDevice>(*settings, ProfileSaveMode::Edit, QStringLiteral("Piec"),
                                           nullptr, portsOfTheSettings());
    QSignalSpy idRej(dialog.get(), &TfAddDevice::IdRejChosen);
    dialog->open();

    QCOMPARE(dialog->windowTitle(), QStringLiteral("Edycja konfiguracji urządzenia"));
    QCOMPARE(field<QLineEdit>("EdtName")->text(), QStringLiteral("Piec"));
    QCOMPARE(combo("CmbBxDevices")->currentText(), QStringLiteral("RSLIST"));
    QCOMPARE(combo("CmBxInterface")->currentText(), kRs);
    QCOMPARE(combo("CmbBxRejID")->currentText(), QStringLiteral("200"));
    QCOMPARE(combo("CmbBxCom")->currentText(), portItem());
    QCOMPARE(field<QLineEdit>("EdtAdrModbus")->text(), QStringLiteral("17"));
    QCOMPARE(combo("CmbBxBaud")->currentText(), QStringLiteral("4800"));
    // A serial profile's stored IP and Port still fill the Ethernet fields.
    QCOMPARE(combo("CmbBxIP")->currentText(), QStringLiteral("10.1.1.1"));
    QCOMPARE(combo("CmbBxPort")->currentText(), QStringLiteral("503"));
    // Row 1 has no ch1 key, so it keeps the catalogue name, but the stored u1 replaces the
    // catalogue unit °C. Row 2 takes its stored name, and with no u2 key its unit is empty.
    QCOMPARE(grid()->Rows(),
             (QVector<ChannelRow>{{QStringLiteral("Temperatura 1"), QStringLiteral("%RH")},
                                  {QStringLiteral("Dół"), QString()}}));
    QCOMPARE(idRej.size(), 1);
    QCOMPARE(idRej[0][0].toInt(), 200);
    QCOMPARE(messages->messages, QStringList());
}

void TestTfAddDevice::editKeepsOrDropsKeys_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QStringList>("sections");
    QTest::addColumn<QStringList>("keys");
    const QStringList ethernet{"Type",   "Interface", "Name", "DeviceType",
                               "Engine", "RejID",     "Port", "IP"};
    // With the name kept, the old section is updated in place. Its serial keys stay and the new
    // keys follow them in the order written.
    QTest::newRow("name kept: the serial keys stay")
        << "Piec" << QStringList{"Piec", "Hala"}
        << QStringList{"Type", "Interface",  "Engine", "COM",  "Baud", "adrModbus",
                       "Name", "DeviceType", "RejID",  "Port", "IP"};
    // A renamed profile gets a new section added after the others, holding only the Ethernet keys.
    // The old section is removed.
    QTest::newRow("renamed: old section gone")
        << "Piec 2" << QStringList{"Hala", "Piec 2"} << ethernet;
    // A change of letter case alone counts as a rename, so "Piec" is replaced by a new "PIEC"
    // section.
    QTest::newRow("letter case only: old section gone")
        << "PIEC" << QStringList{"Hala", "PIEC"} << ethernet;
}

void TestTfAddDevice::editKeepsOrDropsKeys()
{
    QFETCH(QString, newName);
    QFETCH(QStringList, sections);
    QFETCH(QStringList, keys);
    writeFile(deviceIni(),
              CodePage1250::encode(QStringLiteral("[Piec]\r\nType=RSLIST\r\nInterface=") + kRs +
                                   QStringLiteral("\r\nEngine=0\r\nCOM=") + portItem() +
                                   QStringLiteral("\r\nBaud=4800\r\nadrModbus=17\r\n"
                                                  "[Hala]\r\nType=TCPDEV\r\n")));
    openDialog(ProfileSaveMode::Edit, QStringLiteral("Piec"));
    QSignalSpy saved(dialog.get(), &TfAddDevice::ProfileSaved);
    typeInto(field<QLineEdit>("EdtName"), newName);
    choose("CmbBxDevices", QStringLiteral("UDPDEV"));
    choose("CmBxInterface", QStringLiteral("Ethernet"));
    pressOk();
    QCOMPARE(messages->messages, QStringList());
    QCOMPARE(saved.size(), 1);
    QCOMPARE(saved[0][0].toString(), newName);
    const TinifilePlus profiles(deviceIni());
    QCOMPARE(profiles.ReadSections(), sections);
    QCOMPARE(profiles.ReadSection(newName), keys);
    // The new type is UDPDEV with the Ethernet kind, so Engine is 1.
    QCOMPARE(profiles.ReadInteger(newName, QStringLiteral("Engine"), -1), 1);
}

void TestTfAddDevice::channelGridLimitsAndUnits()
{
    openDialog();
    choose("CmbBxDevices", QStringLiteral("RSLIST"));
    choose("CmBxInterface", kUsb);
    choose("CmbBxCom", portItem());
    ChannelNamesGrid* g = grid();
    QCOMPARE(g->rowCount(), 2);
    // The first column holds row numbers starting at 1 and cannot be edited.
    QCOMPARE(g->item(0, ChannelNamesGrid::LpColumn)->text(), QStringLiteral("1"));
    QVERIFY(!(g->item(0, ChannelNamesGrid::LpColumn)->flags() & Qt::ItemIsEditable));

    // a name is held to 16 characters
    g->setFocus();
    // F2 opens the cell's editor. For the name column the editor is a line edit inside the
    // viewport.
    g->setCurrentCell(0, ChannelNamesGrid::NameColumn);
    QTest::keyClick(g, Qt::Key_F2);
    auto* nameEditor = g->viewport()->findChild<QLineEdit*>();
    QVERIFY(nameEditor);
    typeInto(nameEditor, QStringLiteral("Bardzo długa nazwa kanału"));
    QTest::keyClick(nameEditor, Qt::Key_Return);
    // "Bardzo długa naz" is the first 16 characters of the typed text. QTRY waits because the
    // editor may commit after the key event returns.
    QTRY_COMPARE(g->item(0, ChannelNamesGrid::NameColumn)->text(),
                 QStringLiteral("Bardzo długa naz"));

    // a typed unit to four characters, a unit of the list whole
    const auto editUnit = [&](int row, const QString& text) {
        // The unit editor is a combo whose list has "l/min" at index 3. QTRY_VERIFY waits until
        // the editor closes, so the next cell's editor is not mistaken for this one.
        g->setCurrentCell(row, ChannelNamesGrid::UnitColumn);
        QTest::keyClick(g, Qt::Key_F2);
        auto* editor = g->viewport()->findChild<QComboBox*>();
        QVERIFY(editor);
        QCOMPARE(editor->findText(QStringLiteral("l/min")), 3);
        typeInto(editor->lineEdit(), text);
        QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(!g->viewport()->findChild<QComboBox*>());
    };
    // "mbarx" is typed and cut to four characters, giving "mbar". The list unit "l/min" has five
    // characters but is kept whole.
    editUnit(0, QStringLiteral("mbarx"));
    QCOMPARE(g->item(0, ChannelNamesGrid::UnitColumn)->text(), QStringLiteral("mbar"));
    editUnit(1, QStringLiteral("l/min"));
    QCOMPARE(g->item(1, ChannelNamesGrid::UnitColumn)->text(), QStringLiteral("l/min"));

    pressOk();
    QCOMPARE(messages->messages, QStringList());
    const TinifilePlus profiles(deviceIni());
    const QString s = QStringLiteral("Urządzenie1");
    QCOMPARE(profiles.ReadString(s, QStringLiteral("ch1"), {}), QStringLiteral("Bardzo długa naz"));
    QCOMPARE(profiles.ReadString(s, QStringLiteral("u1"), {}), QStringLiteral("mbar"));
    QCOMPARE(profiles.ReadString(s, QStringLiteral("ch2"), {}), QStringLiteral("Wilgotność"));
    QCOMPARE(profiles.ReadString(s, QStringLiteral("u2"), {}), QStringLiteral("l/min"));
    // The kind is USB, so no Baud key is written even though RSLIST has a rate list.
    QVERIFY(!profiles.ValueExists(s, QStringLiteral("Baud")));
}

void TestTfAddDevice::channelNamesInEnglish_data()
{
    QTest::addColumn<bool>("table");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("translated") << true << QStringList{"Temperature 1", "Humidity"};
    // Without the table, the Polish catalogue names are shown unchanged and a single message names
    // the missing file.
    QTest::newRow("no table: Polish names, told")
        << false << QStringList{"Temperatura 1", "Wilgotność"};
}

void TestTfAddDevice::channelNamesInEnglish()
{
    QFETCH(bool, table);
    QFETCH(QStringList, names);
    const QString file = app() + QStringLiteral("devicecfg/translation.txt");
    if (!table)
        QVERIFY(QFile::remove(file));
    openDialog(ProfileSaveMode::Add, QString(), QStringLiteral("en"));
    choose("CmbBxDevices", QStringLiteral("RSLIST"));
    QStringList shown;
    for (const ChannelRow& row : grid()->Rows())
        shown.append(row.name);
    QCOMPARE(shown, names);
    QCOMPARE(messages->messages,
             table ? QStringList() : QStringList{QStringLiteral("No translation file ") + file});
}

void TestTfAddDevice::portListFollowsTheSettingsOnRefresh()
{
    setExtraPorts(QString());
    openDialog();
    choose("CmbBxDevices", QStringLiteral("USBONLY"));
    QCOMPARE(combo("CmbBxCom")->findText(portItem()), -1);
    // The refresh reads the setting again. The entry that cannot be opened is left out, while the
    // linked port appears and the list becomes enabled.
    setExtraPorts(QStringLiteral("/nowhere/ttyX;") + portLink());
    field<QToolButton>("BtnRefreshInterface")->click();
    QVERIFY(combo("CmbBxCom")->isEnabled());
    QVERIFY(combo("CmbBxCom")->findText(portItem()) >= 0);
    QCOMPARE(combo("CmbBxCom")->findText(QStringLiteral("/nowhere"), Qt::MatchContains), -1);
    QCOMPARE(combo("CmbBxCom")->toolTip(), QStringLiteral("Wybierz z listy port COM"));
}

void TestTfAddDevice::noUsablePortDisablesTheList()
{
    setExtraPorts(QString());
    openDialog();
    choose("CmbBxDevices", QStringLiteral("USBONLY"));
    // With no usable port, the list is disabled and both its tooltip and placeholder say so. OK
    // still gives the usual "choose a port" message.
    QVERIFY(!combo("CmbBxCom")->isEnabled());
    QCOMPARE(combo("CmbBxCom")->toolTip(), QStringLiteral("Brak portów COM"));
    QCOMPARE(combo("CmbBxCom")->placeholderText(), QStringLiteral("Brak portów COM"));
    pressOk();
    QCOMPARE(messages->messages, QStringList{"Wybierz Port COM"});
    setExtraPorts(portLink());
    // Once a port exists, a refresh enables the list again and the placeholder goes back to the
    // prompt text.
    field<QToolButton>("BtnRefreshInterface")->click();
    QVERIFY(combo("CmbBxCom")->isEnabled());
    QCOMPARE(combo("CmbBxCom")->placeholderText(), QStringLiteral("Wybierz port COM"));
}

void TestTfAddDevice::catalogueProblemsAreTold_data()
{
    // An empty value deletes the catalogue file. Any other value replaces the catalogue with those
    // bytes.
    QTest::addColumn<QByteArray>("catalogue"); // empty: no file
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << QByteArray() << "Brak pliku konfiguracyjnego: %1devices.xml";
    QTest::newRow("broken") << QByteArray("<devices><device")
                            << "Błąd w pliku konfiguracyjnym: %1devices.xml";
}

void TestTfAddDevice::catalogueProblemsAreTold()
{
    QFETCH(QByteArray, catalogue);
    QFETCH(QString, message);
    if (catalogue.isEmpty())
        QVERIFY(QFile::remove(app() + QStringLiteral("devices.xml")));
    else
        writeFile(app() + QStringLiteral("devices.xml"), catalogue);
    openDialog();
    QCOMPARE(messages->messages.size(), 1);
    // Only the start of the message is checked, so it may carry more text after the path.
    QVERIFY2(messages->messages[0].startsWith(message.arg(app())),
             qPrintable(messages->messages[0]));
    // With no usable catalogue there are no types. OK then adds exactly one more message and
    // writes no profile.
    QCOMPARE(combo("CmbBxDevices")->count(), 0);
    pressOk();
    QCOMPARE(messages->messages.size(), 2);
    QVERIFY(!QFile::exists(deviceIni()));
}

void TestTfAddDevice::keyboardReachesEveryField()
{
    openDialog();
    choose("CmbBxDevices", QStringLiteral("RSLIST"));
    choose("CmBxInterface", kRs);
    dialog->activateWindow();
    // Focus moves by Tab only in an active window, so the test waits for activation before
    // pressing keys.
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    field("EdtName")->setFocus();
    QStringList reached{QApplication::focusWidget()->objectName()};
    // Twelve presses visit all eleven fields and come back round to the first two. This shows the
    // order wraps from Cancel back to the name field.
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(reached,
             (QStringList{"EdtName", "CmbBxDevices", "CmBxInterface", "CmbBxCom",
                          "BtnRefreshInterface", "EdtAdrModbus", "CmbBxBaud", "CmbBxRejID",
                          "grdChannels", "BtnOk", "BtnCancel", "EdtName", "CmbBxDevices"}));

    // every field is named for assistive technology after its caption and
    // has a mnemonic of its own
    QString mnemonics;
    // Only labels with a buddy are checked. Each needs a mnemonic letter after &, unique ignoring
    // case. Its buddy's accessible name must be the caption with the & removed, and exactly nine
    // such labels exist.
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (!label->buddy())
            continue;
        const QString text = label->text();
        const qsizetype amp = text.indexOf(u'&');
        QVERIFY2(amp >= 0 && amp + 1 < text.size(), qPrintable(text));
        QVERIFY2(!mnemonics.contains(text[amp + 1].toLower()), qPrintable(text));
        mnemonics += text[amp + 1].toLower();
        QCOMPARE(label->buddy()->accessibleName(), QString(text).remove(amp, 1));
    }
    QCOMPARE(mnemonics.size(), 9);
    // Alt with the port's letter goes to the port list
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        // The port label's own letter is taken from its caption, so the check keeps working if the
        // caption changes. Alt with that letter must land on the port combo.
        if (label->buddy() != field("CmbBxCom"))
            continue;
        const QChar letter = label->text()[label->text().indexOf(u'&') + 1];
        QTest::keyClick(dialog.get(), letter.toLower().toLatin1(), Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), field("CmbBxCom"));
    }
    QCOMPARE(field("BtnRefreshInterface")->accessibleName(),
             QStringLiteral("Odśwież listę portów"));
    QCOMPARE(field("BtnOk")->accessibleName(), QStringLiteral("OK"));
    QCOMPARE(field("BtnCancel")->accessibleName(), QStringLiteral("Anuluj"));
    // Because Tab key navigation is off in the grid, Tab leaves the grid rather than moving from
    // cell to cell, which the tab order above depends on.
    QVERIFY(!grid()->tabKeyNavigation());
}

void TestTfAddDevice::enterSavesEscapeCancels()
{
    openDialog();
    choose("CmbBxDevices", QStringLiteral("TCPDEV"));
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    // Return in the name field accepts the dialog and saves, as pressing OK does.
    QTest::keyClick(field<QLineEdit>("EdtName"), Qt::Key_Return);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished[0][0].toInt(), int(QDialog::Accepted));
    QVERIFY(QFile::exists(deviceIni()));

    const QByteArray saved = fileBytes(deviceIni());
    // A second dialog is opened on the file just saved. Escape must reject it and leave the file
    // byte-identical.
    openDialog();
    choose("CmbBxDevices", QStringLiteral("TCPDEV"));
    QSignalSpy cancelled(dialog.get(), &QDialog::finished);
    QTest::keyClick(field<QLineEdit>("EdtName"), Qt::Key_Escape);
    QCOMPARE(cancelled.size(), 1);
    QCOMPARE(cancelled[0][0].toInt(), int(QDialog::Rejected));
    QCOMPARE(fileBytes(deviceIni()), saved);
}

void TestTfAddDevice::retranslatesOnLanguageChange()
{
    openDialog();
    choose("CmbBxDevices", QStringLiteral("RSLIST"));
    choose("CmBxInterface", kUsb);
    // The language is switched while the dialog is open. QTRY waits for the dialog to retranslate,
    // after which the selected item, the accessible names, the grid header and the buttons must
    // all show English text.
    QVERIFY(SwitchLanguage(QStringLiteral("en")));
    QTRY_COMPARE(dialog->windowTitle(), QStringLiteral("Add device configuration"));
    QCOMPARE(combo("CmBxInterface")->currentText(), QStringLiteral("USB (virtual COM)"));
    QCOMPARE(combo("CmbBxCom")->accessibleName(), QStringLiteral("COM port"));
    QCOMPARE(grid()->horizontalHeaderItem(ChannelNamesGrid::NameColumn)->text(),
             QStringLiteral("Channel name"));
    QCOMPARE(field<QPushButton>("BtnCancel")->text(), QStringLiteral("Cancel"));
}

void TestTfAddDevice::placementIsStoredAtClose()
{
    openDialog();
    // Closing by reject still stores the placement in the settings file. It is stored under the
    // fAddDevice section, with the state and the top position.
    dialog->reject();
    const TinifilePlus stored(cfg() + QStringLiteral("DelvoCFG.ini"));
    QCOMPARE(stored.ReadString(QStringLiteral("fAddDevice"), QStringLiteral("State"), {}),
             QStringLiteral("Normal"));
    QVERIFY(stored.ValueExists(QStringLiteral("fAddDevice"), QStringLiteral("Top")));
}

void TestTfAddDevice::busyCursorFromCreationToFirstShow()
{
    openDialog();
    // Opening ends the busy state, and a refresh of the port list does not bring it back.
    QVERIFY(!messages->busy);
    field<QToolButton>("BtnRefreshInterface")->click();
    QVERIFY(!messages->busy);

    // The new dialog is built before the old one is destroyed by the assignment. The busy state
    // stays set, so destroying the old dialog does not end the new one's busy state.
    dialog = std::make_unique<TfAddDevice>(*settings, ProfileSaveMode::Add, QString(), nullptr,
                                           portsOfTheSettings());
    QVERIFY(messages->busy);
    // A dialog that is destroyed without ever being shown still ends its busy state.
    dialog.reset(); // never shown
    QVERIFY(!messages->busy);
}

// The widgets need a full application object, which QTEST_MAIN creates here because QApplication
// is included.
QTEST_MAIN(TestTfAddDevice)
#include "tst_tfadddevice.moc"
