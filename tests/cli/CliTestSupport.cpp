/*
 * Runs the delvo-cli tool from tests and prepares what it needs. RunCli starts the binary beside
 * the test executable with a deadline and gathers its exit code and output. TestDataFolder copies
 * the catalogue and device descriptions into a temporary folder set to English texts, and collects
 * profiles in device.ini. CliInstruments::Start launches three simulators (serial over a
 * pseudo-terminal, TCP and UDP) and then writes a profile for each from the ports they report. Cli
 * adds the data and USB folders to every run, so Start must come before Cli, and Stop ends the
 * simulators.
 */
#include "CliTestSupport.h"

#include "util/TextFiles.h"
#include "util/TinifilePlus.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <csignal>
#include <sys/prctl.h>

namespace {

// Copies only the files directly in the folder, not subfolders, and returns false at the first
// copy that fails. QFile::copy also fails when the target already exists.
bool CopyFolder(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    const QDir source(from);
    for (const QString& name : source.entryList(QDir::Files)) {
        if (!QFile::copy(source.filePath(name), QDir(to).filePath(name)))
            return false;
    }
    return true;
}

} // namespace

void DieWithTheTest(QProcess& process)
{
    // The child asks the kernel to send it SIGKILL when its parent goes away, so a test that
    // crashes leaves no tool running.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

// --- the tool ------------------------------------------------------------------------

QStringList CliResult::ErrLines() const
{
    // Skipping empty parts means a trailing newline gives no empty last line.
    return err.split(u'\n', Qt::SkipEmptyParts);
}

QString CliResult::Describe() const
{
    return QStringLiteral("exit %1%2\nstdout: %3\nstderr: %4")
        .arg(exitCode)
        .arg(finished ? QString() : QStringLiteral(" (did not finish)"), out, err);
}

CliResult RunCli(const QStringList& arguments, int deadlineMs)
{
    QProcess process;
    DieWithTheTest(process);
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/delvo-cli"), arguments);
    CliResult result;
    result.finished = process.waitForFinished(deadlineMs);
    // On timeout the tool is killed and awaited for up to 3 s, so its output can still be read.
    if (!result.finished) {
        process.kill();
        process.waitForFinished(3000);
    }
    // A crash or kill reports -1, so a tool stopped by force never looks like exit code 0.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// --- the data folder -----------------------------------------------------------------

TestDataFolder::TestDataFolder()
{
    // The tool's texts in English whatever the settings beside the program say.
    valid_ =
        dir_.isValid() &&
        QFile::copy(QStringLiteral(DELVO_DATA_DIR "/devices.xml"), dir_.filePath("devices.xml")) &&
        CopyFolder(QStringLiteral(DELVO_DATA_DIR "/devicecfg"), dir_.filePath("devicecfg")) &&
        QDir().mkpath(dir_.filePath("CFG")) &&
        TextFiles::writeLines1250(dir_.filePath("CFG/DelvoCFG.ini"), {"[Konfiguracja]", "Lang=en"})
            .isEmpty();
}

void TestDataFolder::AddProfile(const QString& name, const QList<QPair<QString, QString>>& keys)
{
    // Lines build up across calls and device.ini is rewritten whole each time, so earlier profiles
    // stay.
    profileLines_.append(u'[' + name + u']');
    for (const auto& [key, value] : keys)
        profileLines_.append(key + u'=' + value);
    TextFiles::writeLines1250(dir_.filePath("device.ini"), profileLines_);
}

QString
CliInstruments::Start(TestDataFolder& data, const QString& workFolder,
                      const std::function<QStringList(const QString& profile)>& extraArguments)
{
    const QDir work(workFolder);
    dataFolder_ = data.Path();
    usbFolder_ = work.filePath(QStringLiteral("usb"));
    // Returns an empty string on success or the first error. Simulators already started stay
    // running until Stop.
    if (!QDir().mkpath(usbFolder_))
        return QStringLiteral("no folder ") + usbFolder_;
    const QString family = QStringLiteral(DELVO_DATA_DIR);
    const QString pty = work.filePath(QStringLiteral("ttyRTU"));
    if (!rtu.start(QStringList{"--data", family, "--type", "DT408", "--pty-link", pty, "--usb-disk",
                               usbFolder_} +
                   extraArguments(QStringLiteral("Rtu"))))
        return rtu.error();
    // With port 0 the real port is known only after start, read back by tcpPort and udpPort, so
    // the profiles are written after every simulator has started.
    if (!tcp.start(QStringList{"--data", family, "--type", "DT416T", "--tcp-port", "0"} +
                   extraArguments(QStringLiteral("Tcp"))))
        return tcp.error();
    if (!udp.start(QStringList{"--data", family, "--type", "DA404E", "--udp-port", "0"} +
                   extraArguments(QStringLiteral("Udp"))))
        return udp.error();
    // The COM value has the display-name form, with the pseudo-terminal link's path inside the
    // brackets.
    data.AddProfile("Rtu", {{"Type", "DT408"},
                            {"Engine", "0"},
                            {"COM", "Symulator (" + pty + ")"},
                            {"Baud", "19200"},
                            {"adrModbus", "1"},
                            {"RejID", "1"}});
    data.AddProfile("Tcp", {{"Type", "DT416T"},
                            {"Engine", "2"},
                            {"IP", "127.0.0.1"},
                            {"Port", QString::number(tcp.tcpPort())}});
    data.AddProfile("Udp", {{"Type", "DA404E"},
                            {"Engine", "1"},
                            {"IP", "127.0.0.1"},
                            {"Port", QString::number(udp.udpPort())}});
    return {};
}

void CliInstruments::Stop()
{
    for (SimProcess* sim : {&rtu, &tcp, &udp})
        sim->stop();
}

CliResult CliInstruments::Cli(const QStringList& arguments) const
{
    // The fixed options go first and the test's own arguments last. The 400 ms timeout keeps
    // failing exchanges short.
    return RunCli(QStringList{"--data-folder", dataFolder_, "--timeout-ms", "400",
                              "--udp-local-port", "0", "--removable-root", usbFolder_} +
                  arguments);
}

QString IniValue(const QString& path, const QString& key)
{
    const TinifilePlus ini(path);
    // Reads the key from the first section only. A file with no sections gives an empty section
    // name.
    return ini.ReadString(ini.ReadSections().value(0), key, QString());
}

bool SetIniValue(const QString& path, const QString& key, const QString& value)
{
    // Replaces the first line whose part before '=' matches key in any letter case, in any
    // section, and writes the key as given. A missing file, an absent key or a failed write gives
    // false, and no key is ever added.
    auto lines = TextFiles::readLines1250(path);
    if (!lines)
        return false;
    for (QString& line : *lines) {
        if (line.section(u'=', 0, 0).compare(key, Qt::CaseInsensitive) == 0) {
            line = key + u'=' + value;
            return TextFiles::writeLines1250(path, *lines).isEmpty();
        }
    }
    return false;
}
