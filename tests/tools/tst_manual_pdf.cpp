// The user manual's PDFs hold what their sources say: every word of the
// Markdown text reaches the printed pages (a page break laid out lazily once
// left whole paragraphs measured as empty and never painted).
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

QHash<QString, int> wordCounts(const QString& text)
{
    static const QRegularExpression word(QStringLiteral("\\p{L}{4,}"));
    QHash<QString, int> counts;
    for (auto it = word.globalMatch(text); it.hasNext();)
        ++counts[it.next().captured().toLower()];
    return counts;
}

} // namespace

class TestManualPdf : public QObject
{
    Q_OBJECT
private slots:
    void everyWordOfTheSourceIsPrinted_data();
    void everyWordOfTheSourceIsPrinted();
};

void TestManualPdf::everyWordOfTheSourceIsPrinted_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("Polish") << "pl";
    QTest::newRow("English") << "en";
}

void TestManualPdf::everyWordOfTheSourceIsPrinted()
{
    QFETCH(QString, lang);
    QFile source(QStringLiteral(DELVO_SOURCE_DIR "/docs/manual/") + lang + QStringLiteral(".md"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QHash<QString, int> written = wordCounts(QString::fromUtf8(source.readAll()));

    QProcess pdftotext;
    pdftotext.start(
        QStringLiteral("pdftotext"),
        {QStringLiteral(DELVO_BIN_DIR "/manual_delvo-cfg_") + lang + QStringLiteral(".pdf"),
         QStringLiteral("-")});
    QVERIFY(pdftotext.waitForFinished(30000));
    QCOMPARE(pdftotext.exitCode(), 0);
    // "fi" may be set as one ligature character: compared as the letters
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput())
                             .normalized(QString::NormalizationForm_KC);
    const QHash<QString, int> printed = wordCounts(text);

    int total = 0;
    int found = 0;
    QStringList missing;
    for (auto it = written.begin(); it != written.end(); ++it) {
        total += it.value();
        const int there = std::min(it.value(), printed.value(it.key()));
        found += there;
        if (there < it.value())
            missing << it.key();
    }
    // A few words of the Markdown markup itself (link targets, code fences)
    // are not printed; a lost paragraph takes far more.
    QVERIFY2(found >= total * 98 / 100,
             qPrintable(QStringLiteral("%1 of %2 words printed; missing e.g. %3")
                            .arg(found)
                            .arg(total)
                            .arg(missing.mid(0, 30).join(u' '))));
}

QTEST_GUILESS_MAIN(TestManualPdf)
#include "tst_manual_pdf.moc"
