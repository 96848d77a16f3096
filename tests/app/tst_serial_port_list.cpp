// The serial port list: names a person recognises, the extra ports of the
// settings, and only ports that can be opened, checked against real
// pseudo-terminals.
#include "PtyPair.h"
#include "app/SerialPortList.h"
#include "app/SettingsKeys.h"
#include "util/TextFiles.h"
#include "util/TinifilePlus.h"

#include <QFile>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

// Registering SerialPortCandidate as a metatype lets it be a QTest data column, since
// QTest::addColumn and QFETCH carry each row's values in QVariant.
Q_DECLARE_METATYPE(SerialPortCandidate)

namespace {

// Builds a candidate the way the system's own list gives one: the location is "/dev/" plus the
// name and the extra flag is false. For example, systemPort("ttyS0") has location "/dev/ttyS0".
// The empty description and manufacturer defaults reach the fallback names.
SerialPortCandidate systemPort(const QString& name, const QString& description = QString(),
                               const QString& manufacturer = QString())
{
    return {name, QStringLiteral("/dev/") + name, description, manufacturer, false};
}

QStringList portNames(const QList<SerialPortCandidate>& ports)
{
    QStringList names;
    for (const SerialPortCandidate& port : ports)
        names.append(port.portName);
    return names;
}

} // namespace

class TestSerialPortList : public QObject
{
    Q_OBJECT
private slots:
    void displayName_data();
    void displayName();
    void extraPortsSetting_data();
    void extraPortsSetting();
    void numbersInNamesSortAsNumbers();
    void listKeepsOpenablePortsOnce();
    void pseudoTerminalOfTheSettingsIsListed();
    void portHeldByAnotherProgramIsLeftOut();
    void pathOfADisplayName_data();
    void pathOfADisplayName();
};

// Each row pairs a candidate with the name a person should see, with the port name in brackets
// after it. The description comes first, then the manufacturer, then a general label picked by the
// ttyUSB, ttyACM or ttyS prefix. A description of spaces only counts as none, and an extra port
// gets its own label with its full path.
void TestSerialPortList::displayName_data()
{
    QTest::addColumn<SerialPortCandidate>("port");
    QTest::addColumn<QString>("name");
    QTest::newRow("adapter's own description")
        << systemPort("ttyUSB0", "FT232R USB UART", "FTDI") << "FT232R USB UART (ttyUSB0)";
    QTest::newRow("maker only") << systemPort("ttyUSB1", "", "Prolific") << "Prolific (ttyUSB1)";
    QTest::newRow("nothing known: USB adapter")
        << systemPort("ttyUSB0") << "Konwerter USB (ttyUSB0)";
    QTest::newRow("nothing known: instrument's USB port")
        << systemPort("ttyACM3") << "Wirtualny port USB (ttyACM3)";
    QTest::newRow("nothing known: built-in port")
        << systemPort("ttyS0") << "Port szeregowy (ttyS0)";
    QTest::newRow("blank description") << systemPort("ttyS1", "  ") << "Port szeregowy (ttyS1)";
    QTest::newRow("extra port") << SerialPortCandidate{"/tmp/sim/DT408", "/tmp/sim/DT408", "", "",
                                                       true}
                                << "Port dodatkowy (/tmp/sim/DT408)";
}

void TestSerialPortList::displayName()
{
    QFETCH(SerialPortCandidate, port);
    QFETCH(QString, name);
    QCOMPARE(SerialPortDisplayName(port), name);
}

// The setting is a semicolon-separated list. The rows expect each entry trimmed, empty entries and
// entries that are not absolute paths dropped, and a repeated path kept once. For example,
// "ttyUSB0;;./x;/dev/pts/4" leaves only "/dev/pts/4".
void TestSerialPortList::extraPortsSetting_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QStringList>("paths");
    QTest::newRow("none") << "" << QStringList();
    QTest::newRow("two with blanks") << " /tmp/a ; /tmp/b;" << QStringList{"/tmp/a", "/tmp/b"};
    QTest::newRow("relative and empty skipped")
        << "ttyUSB0;;./x;/dev/pts/4" << QStringList{"/dev/pts/4"};
    QTest::newRow("repeat listed once") << "/tmp/a;/tmp/a" << QStringList{"/tmp/a"};
}

void TestSerialPortList::extraPortsSetting()
{
    QFETCH(QString, setting);
    QFETCH(QStringList, paths);
    const QList<SerialPortCandidate> extra = ExtraSerialPorts(setting);
    QCOMPARE(portNames(extra), paths);
    for (const SerialPortCandidate& port : extra) {
        QVERIFY(port.extra);
        QCOMPARE(port.location, port.portName);
    }
}

// Plain text order would put ttyS10 before ttyS2. The expected order compares the digits as
// numbers (1, 2, 10), while the letters still put ttyACM before ttyS before ttyUSB.
void TestSerialPortList::numbersInNamesSortAsNumbers()
{
    QList<SerialPortCandidate> ports{systemPort("ttyUSB0"), systemPort("ttyS10"),
                                     systemPort("ttyS2"), systemPort("ttyACM0"),
                                     systemPort("ttyS1")};
    SortByPortName(ports);
    QCOMPARE(portNames(ports), (QStringList{"ttyACM0", "ttyS1", "ttyS2", "ttyS10", "ttyUSB0"}));
}

void TestSerialPortList::listKeepsOpenablePortsOnce()
{
    QTemporaryDir dir;
    // an extra port that is the system's own port under another name
    const QString alias = dir.filePath(QStringLiteral("alias"));
    // target is an empty file named like the system port, and alias is a link to it, so alias
    // reaches the very file of the system's ttyUSB0 under another name.
    const QString target = dir.filePath(QStringLiteral("ttyUSB0"));
    QCOMPARE(TextFiles::writeBytesAtomic(target, ""), QString());
    QVERIFY(QFile::link(target, alias));
    const QList<SerialPortCandidate> system{
        {QStringLiteral("ttyUSB0"), target, QStringLiteral("FT232R"), QString(), false},
        systemPort("ttyS0")};
    const QList<SerialPortCandidate> extra = ExtraSerialPorts(alias + u';' + dir.filePath("b"));
    QStringList probed;
    // The probe records every location it is asked about and calls each one openable except
    // /dev/ttyS0. The outcome therefore depends on the listing rules and not on the machine's
    // devices.
    const QStringList names = ListComPorts(system, extra, [&](const QString& location) {
        probed.append(location);
        return location != QLatin1String("/dev/ttyS0");
    });
    // ttyUSB0 is listed under its description and ttyS0 is dropped by the probe. "b" is listed
    // although no file exists there, because the probe says it opens.
    QCOMPARE(names,
             (QStringList{"FT232R (ttyUSB0)", "Port dodatkowy (" + dir.filePath("b") + ")"}));
    // System ports are probed first, in their given order, then the extra ports. alias is never
    // probed, so it is discarded as a second name of ttyUSB0 before any trial open.
    QCOMPARE(probed, (QStringList{target, "/dev/ttyS0", dir.filePath("b")}));
}

void TestSerialPortList::pseudoTerminalOfTheSettingsIsListed()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("DT408"));
    QVERIFY(QFile::link(pty.slavePath(), link));
    const QString regularFile = dir.filePath(QStringLiteral("plain"));
    QCOMPARE(TextFiles::writeBytesAtomic(regularFile, "x"), QString());
    TinifilePlus settings(dir.filePath(QStringLiteral("DelvoCFG.ini")));
    // Four entries are written: the link to the pseudo-terminal's slave end, a regular file, a
    // path that does not exist and a directory. The checks below expect only the link to open.
    settings.WriteString(SettingsKeys::Konfiguracja, SettingsKeys::ExtraPorts,
                         link + u';' + regularFile + u';' + dir.filePath("missing") + u';' +
                             dir.path());

    QVERIFY(CanOpenSerialPort(link));
    QVERIFY(!CanOpenSerialPort(regularFile));
    QVERIFY(!CanOpenSerialPort(dir.path()));
    // This overload reads the extra ports from the settings and may also list the machine's own
    // ports. The check therefore looks for the link's entry rather than comparing the whole list.
    const QStringList listed = ListComPorts(&settings);
    QVERIFY2(listed.contains(QStringLiteral("Port dodatkowy (") + link + u')'),
             qPrintable(listed.join(u'|')));
    for (const QString& name : listed) {
        QVERIFY(!name.contains(regularFile));
        QVERIFY(!name.contains(dir.filePath("missing")));
        // The directory's path is the start of every other path here, so a contains check would
        // also hit the link's entry. endsWith with the closing bracket matches only an entry for
        // the directory itself.
        QVERIFY(!name.endsWith(dir.path() + u')'));
    }
    // the trial open left the port free for the connect
    QVERIFY(CanOpenSerialPort(link));
}

// While holder keeps the slave end open, the trial open is expected to fail and the list to be
// empty. After close it opens again, which ties the refusal to the holder.
void TestSerialPortList::portHeldByAnotherProgramIsLeftOut()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    QSerialPort holder;
    holder.setPortName(pty.slavePath());
    QVERIFY(holder.open(QIODevice::ReadWrite));
    QVERIFY(!CanOpenSerialPort(pty.slavePath()));
    const QStringList listed =
        ListComPorts({}, ExtraSerialPorts(pty.slavePath()), &CanOpenSerialPort);
    QCOMPARE(listed, QStringList());
    holder.close();
    QVERIFY(CanOpenSerialPort(pty.slavePath()));
}

// The rows expect the text inside the last pair of brackets. A bare device name gets "/dev/" put
// before it, an absolute path stays as it is, and brackets earlier in the description are passed
// over. A name without brackets gives an empty path.
void TestSerialPortList::pathOfADisplayName_data()
{
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("path");
    QTest::newRow("device name") << "FT232R USB UART (ttyUSB0)"
                                 << "/dev/ttyUSB0";
    QTest::newRow("absolute path") << "Port dodatkowy (/tmp/sim/DT408)"
                                   << "/tmp/sim/DT408";
    QTest::newRow("brackets inside the description") << "Konwerter (USB) (ttyUSB1)"
                                                     << "/dev/ttyUSB1";
    QTest::newRow("no port") << "COM3"
                             << "";
}

void TestSerialPortList::pathOfADisplayName()
{
    QFETCH(QString, displayName);
    QFETCH(QString, path);
    QCOMPARE(SerialPortPathOf(displayName), path);
}

QTEST_GUILESS_MAIN(TestSerialPortList)
#include "tst_serial_port_list.moc"
