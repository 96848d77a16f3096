// The commissioning report: what it gathers from an instrument (every
// parameter under its group and channel, as the editor's tree shows them,
// passwords hidden; the channels; the last send's changes with their
// read-back verdicts) and the PDF it writes, read back with pdftotext:
// every parameter and change is in it, long tables and notes go on over
// pages with the table's header repeated, and every page is numbered.
#include "PdfText.h"

#include "link/TChannel.h"
#include "report/CommissioningReport.h"
#include "report/ReportPdf.h"
#include "util/Translate.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// The folder of instrument descriptions. DELVO_DATA_DIR is a macro that is joined to the literal
// at compile time.
const QString kDescriptions = QStringLiteral(DELVO_DATA_DIR "/devicecfg/");

// Returns a channel loaded from the description of `type`, or null when the description cannot be
// read. This is why every test checks the pointer with QVERIFY before using it.
std::unique_ptr<TChannel> Loaded(const QString& type)
{
    auto device = std::make_unique<TChannel>(0);
    device->sNameDeviceID = type;
    // The texts these tests expect are Polish, so the language is set before the description is
    // read.
    device->lang = QStringLiteral("pl");
    if (!device->ReadCfgFromXMLFile(kDescriptions))
        return nullptr;
    return device;
}

// One fixed header serves every test. The PDF test looks for its name, profile, technician and
// note in the text, and the first test reuses its time as the send time.
ReportHeader Header()
{
    ReportHeader header;
    header.type = QStringLiteral("DT416T");
    header.instrumentName = QStringLiteral("PIEC-2");
    header.profile = QStringLiteral("Piec 2");
    header.transport = QStringLiteral("Tryb połączenia: Ethernet; Port TCP: 502");
    // A fixed time keeps the report the same from run to run.
    header.time = QDateTime(QDate(2024, 5, 14), QTime(10, 31, 7));
    header.technician = QStringLiteral("Jan Kowalski");
    header.note = QStringLiteral("Kalibracja wejść wykonana.");
    return header;
}

} // namespace

// Three cases: one checks the gathered report data, and two check the written PDF. The two PDF
// cases skip when the poppler tools are absent.
class TestSafeReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void gathersTheTreeAndTheLastSend();
    void pdfHoldsEveryParameterAndChange();
    void longContentGoesOnOverNumberedPages();

private:
    // init re-creates it before each test, so every PDF goes into a fresh temporary folder that is
    // removed along with it.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestSafeReport::initTestCase()
{
    // The verdicts and the summary compared below are Polish, so the translation is switched once,
    // before any test runs.
    SwitchLanguage(QStringLiteral("pl"));
}

void TestSafeReport::init()
{
    // Assigning a new folder destroys the previous one and its files.
    dir_ = std::make_unique<QTemporaryDir>();
}

void TestSafeReport::gathersTheTreeAndTheLastSend()
{
    auto device = Loaded(QStringLiteral("DT416T"));
    QVERIFY(device);
    // A known password is planted here so the loop below can prove it never appears as a row
    // value.
    device->FindPar(QStringLiteral("WebPass"))->text = QStringLiteral("tajne");
    // Naming channel 0 "Piec" lets the test find both that channel's section and its entry in
    // report.channels.
    device->data[0]->title = QStringLiteral("Piec");
    const CommissioningReport report =
        BuildCommissioningReport(*device, tEngineType::etTCP, Header(), nullptr);
    // Every parameter the tree shows is in a section, once.
    QSet<QString> labels;
    int rows = 0;
    for (const ReportSection& section : report.sections) {
        for (const ReportRow& row : section.rows) {
            ++rows;
            // The key is the section title plus the label, so a parameter listed twice in one
            // section makes a repeated key. The set then ends up smaller than the row count.
            labels.insert(section.title + u'|' + row.label);
            QVERIFY2(row.value != QStringLiteral("tajne"), qPrintable(row.label));
        }
    }
    QCOMPARE(labels.size(), rows);
    // A floor, so that a nearly empty gather cannot pass the uniqueness check trivially.
    QVERIFY(rows > 50);
    const auto group =
        std::find_if(report.sections.cbegin(), report.sections.cend(), [](const ReportSection& s) {
            // Level 2 marks the sections nested under a group; channel 0's section carries its
            // title "Piec".
            return s.level == 2 && s.title.contains(QStringLiteral("Piec"));
        });
    QVERIFY(group != report.sections.cend()); // the first channel under its name
    QCOMPARE(report.channels.first().name, QStringLiteral("Piec"));
    QVERIFY(!report.sendTime);

    // One register change with no read-back yet, so the report must show the change as still
    // waiting.
    LastSend send;
    send.time = Header().time;
    ReviewRow row;
    row.kind = ReviewRowKind::Register;
    row.group = QStringLiteral("Alarmy");
    row.channel = QStringLiteral("Alarm 1");
    row.title = QStringLiteral("Próg");
    row.name = QStringLiteral("AlSet1");
    row.readValue = QStringLiteral("10.0");
    row.newValue = QStringLiteral("12.5");
    send.review.rows = {row};
    const CommissioningReport waiting =
        BuildCommissioningReport(*device, tEngineType::etTCP, Header(), &send);
    QCOMPARE(waiting.changes.size(), 1);
    QCOMPARE(waiting.changes[0].result, QStringLiteral("odczyt kontrolny w toku"));
    ReadBackResult result;
    result.items = {
        ReadBackItem{row, {}, ReadBackOutcome::Differs, QStringLiteral("10.0"), {}, {}}};
    send.readBack = result;
    const CommissioningReport checked =
        BuildCommissioningReport(*device, tEngineType::etTCP, Header(), &send);
    // `where` joins group and channel with " / ", and `parameter` gives the title followed by the
    // register name in brackets.
    QCOMPARE(checked.changes[0].where, QStringLiteral("Alarmy / Alarm 1"));
    QCOMPARE(checked.changes[0].parameter, QStringLiteral("Próg (AlSet1)"));
    QCOMPARE(checked.changes[0].readBack, QStringLiteral("10.0"));
    QCOMPARE(checked.changes[0].result, QStringLiteral("różnica"));
    QVERIFY(checked.changes[0].problem);
    // The single read-back item is counted as 0 of 1 matching and 1 differing.
    QCOMPARE(checked.readBackSummary,
             QStringLiteral("Odczyt kontrolny: zgodnych 0/1, rozbieżności 1"));
}

void TestSafeReport::pdfHoldsEveryParameterAndChange()
{
    // Reading the PDF back needs pdftotext and pdfinfo; without them the test skips rather than
    // fails.
    if (!PdfToolsInstalled())
        QSKIP("pdftotext and pdfinfo (poppler-utils) are not installed");
    auto device = Loaded(QStringLiteral("DT408"));
    QVERIFY(device);
    LastSend send;
    send.time = Header().time;
    ReviewRow row;
    // A channel-name change whose read-back confirms the new name, so its row must end with
    // "zgodne".
    row.kind = ReviewRowKind::ChannelName;
    row.channel = QStringLiteral("Kanał 2");
    row.title = QStringLiteral("Nazwa kanału");
    row.readValue = QStringLiteral("Pomiar2");
    row.newValue = QStringLiteral("Suszarnia wschodnia");
    send.review.rows = {row};
    send.readBack = ReadBackResult{{ReadBackItem{
        row, {}, ReadBackOutcome::Same, QStringLiteral("Suszarnia wschodnia"), {}, {}}}};
    const CommissioningReport report =
        BuildCommissioningReport(*device, tEngineType::etCOM, Header(), &send);
    const QString pdf = dir_->filePath(QStringLiteral("raport.pdf"));
    QString error;
    QVERIFY2(WriteReportPdf(report, pdf, error), qPrintable(error));
    const auto text = PdfText(pdf);
    QVERIFY(text);
    const QString all = Squeezed(*text);
    for (const QString& fact :
         {QStringLiteral("Raport z uruchomienia urządzenia"), QStringLiteral("PIEC-2"),
          QStringLiteral("Piec 2"), QStringLiteral("Jan Kowalski"),
          QStringLiteral("Kalibracja wejść wykonana.")})
        QVERIFY2(all.contains(Squeezed(fact)), qPrintable(fact));
    for (const ReportSection& section : report.sections) {
        QVERIFY2(all.contains(Squeezed(section.title)), qPrintable(section.title));
        for (const ReportRow& r : section.rows) {
            // Label and value are squeezed together, so they must print next to each other with
            // only whitespace between them, as in one table row.
            QVERIFY2(all.contains(Squeezed(r.label + r.value)),
                     qPrintable(r.label + u'=' + r.value));
        }
    }
    for (const ReportChannel& channel : report.channels)
        QVERIFY2(
            all.contains(Squeezed(QString::number(channel.number) + channel.name + channel.unit)),
            qPrintable(channel.name));
    // The whole change row in order: channel, title, read value, new value, read-back value and
    // verdict.
    QVERIFY(all.contains(Squeezed(QStringLiteral("Kanał 2 Nazwa kanału Pomiar2 Suszarnia wschodnia "
                                                 "Suszarnia wschodnia zgodne"))));
}

void TestSafeReport::longContentGoesOnOverNumberedPages()
{
    if (!PdfToolsInstalled())
        QSKIP("pdftotext and pdfinfo (poppler-utils) are not installed");
    // The report is built by hand to force its length: a 900-word note and 300 rows whose labels
    // wrap within their column.
    CommissioningReport report;
    report.header = Header();
    QStringList words;
    for (int n = 1; n <= 900; ++n)
        words << QStringLiteral("uwaga%1").arg(n);
    // The words "uwaga1" to "uwaga900" are all distinct, so each one can be looked up on its own
    // wherever a page break falls.
    report.header.note = words.join(u' ');
    // The fields are the title, level 1, and no rows yet.
    ReportSection section{QStringLiteral("Długa grupa"), 1, {}};
    for (int n = 1; n <= 300; ++n)
        section.rows.append(
            {QStringLiteral("Parametr numer %1 o dość długiej nazwie, która się zawija "
                            "w swojej kolumnie")
                 .arg(n),
             QStringLiteral("wartość-%1").arg(n), QStringLiteral("°C")});
    report.sections = {section};
    const QString pdf = dir_->filePath(QStringLiteral("dlugi.pdf"));
    QString error;
    QVERIFY2(WriteReportPdf(report, pdf, error), qPrintable(error));
    const int pages = PdfPages(pdf);
    // More than five pages means both the note and the table had to go on over pages.
    QVERIFY(pages > 5);
    const auto text = PdfText(pdf);
    QVERIFY(text);
    const QString all = Squeezed(*text);
    const QStringList printed = text->split(QRegularExpression(QStringLiteral("\\s+")));
    // The note is checked word by word against the text split on whitespace, since a page break
    // may fall between any two words.
    const QSet<QString> printedWords(printed.cbegin(), printed.cend());
    for (const QString& word : words)
        QVERIFY2(printedWords.contains(word), qPrintable(word));
    for (int n = 1; n <= 300; ++n)
        QVERIFY2(all.contains(QStringLiteral("Parametrnumer%1").arg(n)) &&
                     all.contains(QStringLiteral("wartość-%1°C").arg(n)),
                 qPrintable(QString::number(n)));
    for (int page = 1; page <= pages; ++page)
        QVERIFY2(text->contains(QStringLiteral("Strona %1 z %2").arg(page).arg(pages)),
                 qPrintable(QString::number(page)));
    // The table's header on every page it runs over (the note fills the first ones).
    QVERIFY(text->count(QStringLiteral("Parametr Wartość Jednostka")) >= pages - 2);
}

// QTEST_MAIN creates a GUI application object, unlike the GUI-less main used by the simulator
// tests.
QTEST_MAIN(TestSafeReport)
#include "tst_safe_report.moc"
