// Loading a large instrument description: a generated description of 5,000
// parameters in repeated groups (input channels, alarms, text settings) is
// read, linked and translated; the benchmark prints the load time and the
// peak memory the load adds, and the time to save and read back a
// configuration file of that instrument. Target: under 50 ms and 20 MB.
#include "model/TDevice.h"
#include "util/CodePage1250.h"
#include "util/UserMessages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <time.h>

namespace {

// Sets how often the measurement and input groups repeat, the number of alarm channel choices, and
// the "Kanał n" and "Pomiar n" translation lines.
constexpr int kChannels = 100;
constexpr int kInputElements = 25; // 2,500 parameters
constexpr int kAlarms = 100;
constexpr int kAlarmElements = 20; // 2,000 parameters
constexpr int kTextGroups = 100;
constexpr int kTextElements = 5; // 500 parameters
// Loads per language; the median and worst are taken over these.
constexpr int kRuns = 20;

// Builds a literal list of count items; indexed items carry ix 1..count with text "Kanał n", the
// others alternate type temperature (even i) and analog (odd i), e.g. count 12 gives six of each.
QString choices(int count, bool indexed)
{
    QString xml = QStringLiteral("<literal>");
    for (int i = 0; i < count; ++i) {
        xml += indexed ? QStringLiteral("<i ix=\"%1\">Kanał %1</i>").arg(i + 1)
                       : QStringLiteral("<i type=\"%1\">wybór %2</i>")
                             .arg(i % 2 ? QStringLiteral("analog") : QStringLiteral("temperature"))
                             .arg(i);
    }
    return xml + QStringLiteral("</literal>");
}

// Four groups: measurements, inputs, alarms and one untyped group of ini strings, each repeated by
// its number attribute.
QString description()
{
    QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Big cfgname=\"Big.cfg\">\n");
    xml += QStringLiteral(
               "<Group type=\"grMeasure\" number=\"%1\" desc=\"Pomiary\" nodename=\"Kanał \" "
               "namesfile=\"nazwy.ini\"><T type=\"ptMeasure\"><adr_reg>100</adr_reg>"
               "<title>Pomiar</title><unit>°C</unit><dotpos name=\"dot\">5</dotpos></T>"
               "</Group>\n")
               .arg(kChannels);

    xml += QStringLiteral(
               "<Group type=\"grInput\" number=\"%1\" desc=\"Wejścia\" nodename=\"Kanał \">")
               .arg(kChannels);
    xml += QStringLiteral(
               "<Input type=\"ptInput\"><adr_reg>1000</adr_reg><title>Typ wejścia</title>") +
           choices(12, false) + QStringLiteral("</Input>");
    xml += QStringLiteral("<dot type=\"ptDot\"><adr_reg>1001</adr_reg><min>0</min><max>3</max>"
                          "<firm>1</firm><title>Pozycja przecinka</title></dot>");
    // Settings S2..S24 sit at registers 1002..1024 after the input type (1000) and decimal point
    // (1001); e 5, 10, 15 and 20 take their decimal places from "AlSrc;Out" with 14, the rest from
    // "dot" with 5.
    for (int e = 2; e < kInputElements; ++e) {
        xml += QStringLiteral("<S%1 type=\"ptDigit\"><adr_reg>%2</adr_reg><min>-19999</min>"
                              "<max>19999</max><firm>0</firm><title>Nastawa %1</title>"
                              "<dotpos name=\"%3\">%4</dotpos></S%1>")
                   .arg(e)
                   .arg(1000 + e)
                   .arg(e % 5 == 0 ? QStringLiteral("AlSrc;Out") : QStringLiteral("dot"))
                   .arg(e % 5 == 0 ? 14 : 5);
    }
    xml += QStringLiteral("</Group>\n");

    xml +=
        QStringLiteral("<Group type=\"grAlarm\" number=\"%1\" desc=\"Alarmy\" nodename=\"Alarm \">")
            .arg(kAlarms);
    xml += QStringLiteral(
               "<AlSrc type=\"ptLiteral\"><adr_reg>5000</adr_reg><title>Kanał alarmu</title>"
               "<dotpos name=\"dot\">17</dotpos>") +
           choices(kChannels, true) + QStringLiteral("</AlSrc>");
    // Thresholds A1..A19 at 5001..5019 follow the alarm channel at 5000 and take their decimal
    // places through ixptr="AlSrc".
    for (int e = 1; e < kAlarmElements; ++e) {
        xml += QStringLiteral("<A%1 type=\"ptDigit\"><adr_reg>%2</adr_reg><min>-19999</min>"
                              "<max>19999</max><firm>10</firm><title>Próg %1</title>"
                              "<dotpos ixptr=\"AlSrc\">11</dotpos></A%1>")
                   .arg(e)
                   .arg(5000 + e);
    }
    xml += QStringLiteral("</Group>\n");

    xml +=
        QStringLiteral("<Group number=\"%1\" desc=\"Grupy\" nodename=\"Grupa \">").arg(kTextGroups);
    for (int e = 0; e < kTextElements; ++e) {
        xml += QStringLiteral("<G%1 type=\"ptIniString\" order=\"%1\"><section>Grupa</section>"
                              "<keyname>Nazwa%1</keyname><size>16</size><default>Grupa </default>"
                              "<title>Nazwa grupy</title></G%1>")
                   .arg(e);
    }
    xml += QStringLiteral("</Group>\n</Big>\n");
    return xml;
}

// "source;translation" lines joined with CRLF, closed by a final CRLF, and encoded to code page
// 1250; "Nastawa e" lines cover 0..24, more than the S2..S24 the description uses.
QByteArray translationTable()
{
    QStringList lines{
        QStringLiteral("Pomiary;Measurements"), QStringLiteral("Kanał ;Channel "),
        QStringLiteral("Wejścia;Inputs"),       QStringLiteral("Typ wejścia;Input type"),
        QStringLiteral("Alarmy;Alarms"),        QStringLiteral("Nazwa grupy;Group name")};
    for (int i = 0; i < kChannels; ++i)
        lines << QStringLiteral("Kanał %1;Channel %1").arg(i + 1)
              << QStringLiteral("Pomiar%1;Measurement %1").arg(i + 1);
    for (int e = 0; e < kInputElements; ++e)
        lines << QStringLiteral("Nastawa %1;Setting %1").arg(e);
    return CodePage1250::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Stops the run at once if the file cannot be opened or is written short, so no load reads a
    // partial file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Peak resident memory of the process since the last reset, in kB.
long peakResidentKb()
{
    // Parses the kB figure of the VmHWM line, e.g. "VmHWM:   52288 kB" gives 52288; -1 when the
    // file or the line is missing.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

long residentKb()
{
    // Same parsing as peakResidentKb but of VmRSS, the present resident size.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Makes the kernel start a new peak from the present resident size.
void resetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    // If the file cannot be opened nothing is reset, and the peak then counts from the start of
    // the process.
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

// CPU time of the calling thread only, in ms: 2 s and 500,000,000 ns give 2500 ms.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The device name "Big" matches the generated Big.xml; a failed load stops the run.
std::unique_ptr<TDevice> load(const QString& folder, const QString& lang)
{
    auto device = std::make_unique<TDevice>();
    device->sNameDeviceID = QStringLiteral("Big");
    device->lang = lang;
    if (!device->ReadDeviceFromXML(folder, ParTypeSet::all()))
        qFatal("the generated description did not load");
    return device;
}

struct Times
{
    double wallMedianMs = 0;
    double wallWorstMs = 0;
    double cpuMedianMs = 0;
};

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    // No check for an empty vector; it is only called with kRuns values. Twenty values give index
    // 10, the upper middle.
    return values.at(values.size() / 2);
}

Times measureLoad(const QString& folder, const QString& lang)
{
    QVector<double> wall, cpu;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = threadCpuMs();
        // The returned device is destroyed at the end of this statement, so its teardown is inside
        // both the CPU and the wall time.
        load(folder, lang);
        cpu.append(threadCpuMs() - cpuStart);
        wall.append(double(timer.nsecsElapsed()) / 1e6);
    }
    return {median(wall), *std::max_element(wall.cbegin(), wall.cend()), median(cpu)};
}

// Description messages would stop a benchmark run; there must be none.
class FailOnMessage : public StderrMessages
{
public:
    // Any message from the description code ends the run, so a run with messages never prints
    // times.
    void ShowMessage(const QString& text) override { qFatal("message: %s", qPrintable(text)); }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    FailOnMessage messages;
    // Installed before any load so every message reaches FailOnMessage; removed at the end before
    // messages goes out of scope.
    setUserMessages(&messages);

    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    writeFile(folder + QStringLiteral("Big.xml"), description().toUtf8());
    writeFile(folder + QStringLiteral("translation.txt"), translationTable());

    // Memory first, while the process has never held a description: the
    // peak the load adds to the resident size, and what the device keeps.
    resetPeak();
    // Read right after the reset, so the peak minus this is what the load raised the resident size
    // by: 40,000 kB before and a 52,288 kB peak give 12 MB.
    const long residentBefore = residentKb();
    const std::size_t heapBefore = mallinfo2().uordblks;
    std::unique_ptr<TDevice> first = load(folder, QStringLiteral("en"));
    const double peakMb = double(peakResidentKb() - residentBefore) / 1024.0;
    // uordblks counts bytes in allocated heap chunks; measured while the first device is still
    // alive, the difference is what it holds.
    const double keptMb = double(mallinfo2().uordblks - heapBefore) / (1024.0 * 1024.0);
    std::printf("Generated description: %d parameters, %d data entries in repeated groups\n",
                first->NrOfPar(), first->NrOfData());
    std::printf(
        "  memory: peak +%.1f MB during the load, the device keeps %.1f MB  (target < 20 MB)\n",
        peakMb, keptMb);
    // The first device is freed before the timing runs.
    first.reset();

    for (const char* lang : {"pl", "en"}) {
        const Times t = measureLoad(folder, QString::fromLatin1(lang));
        std::printf("  load \"%s\", %d runs: median %.1f ms (worst %.1f ms), CPU median %.1f ms  "
                    "(target < 50 ms)\n",
                    lang, kRuns, t.wallMedianMs, t.wallWorstMs, t.cpuMedianMs);
    }

    TDevice device;
    device.sNameDeviceID = QStringLiteral("Big");
    device.lang = QStringLiteral("pl");
    // Loaded again, outside the timing, to have a live device to save and read back.
    device.ReadDeviceFromXML(folder, ParTypeSet::all());
    const QString cfg = folder + QStringLiteral("Big.cfg");
    QElapsedTimer timer;
    timer.start();
    device.SaveCfgToFile(cfg);
    const double saveMs = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    const QString result = device.ReadCfgFromFile(cfg);
    const double readMs = double(timer.nsecsElapsed()) / 1e6;
    // The count is NrOfPar minus NrOfINI; a non-empty result from ReadCfgFromFile marks the line
    // incomplete.
    std::printf("Configuration file of that instrument (%d keys): save %.0f ms, read %.0f ms%s\n",
                device.NrOfPar() - device.NrOfINI(), saveMs, readMs,
                result.isEmpty() ? "" : " (incomplete!)");
    setUserMessages(nullptr);
    return 0;
}
