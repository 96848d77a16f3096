// The translation table of description texts: encodings by byte-order mark,
// the exactly-two-fields rule, whole and case-sensitive lookups, the first
// entry winning, and the language index.
#include "support/RecordingMessages.h"

#include "model/TTranslation.h"
#include "util/CodePage1250.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Every slot gets a fresh recorder and an empty temporary folder from init, and writeTable always
// writes translation.txt into that folder.
class TestTranslation : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void byteOrderMarkSelectsEncoding_data();
    void byteOrderMarkSelectsEncoding();
    void linesAreSplitAtSemicolonsOnly_data();
    void linesAreSplitAtSemicolonsOnly();
    void languageCodeGivesIndex_data();
    void languageCodeGivesIndex();
    void missingFileLeavesTableEmptySilently();
    void unreadableFileIsReportedAndDisablesTable();

private:
    QString writeTable(const QByteArray& bytes);

    std::unique_ptr<RecordingMessages> recorder;
    std::unique_ptr<QTemporaryDir> folder;
};

namespace {

// kSource holds Polish letters, so it matches only when the file's bytes were decoded with the
// right encoding.
const QString kSource = QStringLiteral("Wejście pomiarowe");
const QString kEnglish = QStringLiteral("Measuring input");

QByteArray encoded(QStringConverter::Encoding encoding, const QString& text)
{
    // With default flags QStringEncoder writes no byte-order mark, which is why the UTF-16 rows
    // prepend their mark themselves.
    QStringEncoder encoder(encoding);
    return encoder.encode(text);
}

} // namespace

void TestTranslation::init()
{
    recorder = std::make_unique<RecordingMessages>();
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void TestTranslation::cleanup()
{
    folder.reset();
    recorder.reset();
}

QString TestTranslation::writeTable(const QByteArray& bytes)
{
    const QString path = folder->filePath(QStringLiteral("translation.txt"));
    QFile file(path);
    // qFatal ends the whole run, since this helper returns a path and has no way to report a
    // failed write to the slot.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestTranslation::byteOrderMarkSelectsEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("translated");

    // Each row holds two lines, so every row expects size 2 whatever the encoding, even when the
    // Polish letters decode wrongly.
    const QString lines =
        QStringLiteral("Próg;Threshold\r\n") + kSource + u';' + kEnglish + QStringLiteral("\r\n");
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + lines.toUtf8() << kEnglish;
    QTest::newRow("UTF-16 LE with mark")
        << QByteArray("\xFF\xFE") + encoded(QStringConverter::Utf16LE, lines) << kEnglish;
    QTest::newRow("UTF-16 BE with mark")
        << QByteArray("\xFE\xFF") + encoded(QStringConverter::Utf16BE, lines) << kEnglish;
    QTest::newRow("Windows-1250 without mark") << CodePage1250::encode(lines) << kEnglish;
    // Without a mark the bytes are Windows-1250: the Polish letters of
    // UTF-8 text come out as other letters and match nothing.
    QTest::newRow("UTF-8 without mark") << lines.toUtf8() << kSource;
}

void TestTranslation::byteOrderMarkSelectsEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, translated);

    // An unknown text such as "Brak" comes back unchanged, and no encoding case may show a
    // message.
    const TTranslation table(writeTable(bytes), QStringLiteral("en"));
    QCOMPARE(table.size(), 2);
    QCOMPARE(table.Translate(kSource), translated);
    QCOMPARE(table.Translate(QStringLiteral("Brak")), QStringLiteral("Brak"));
    QVERIFY(recorder->messages.isEmpty());
}

// Each row gives the file text, a lookup, the expected result of that lookup and the number of
// entries the table ends with.
void TestTranslation::linesAreSplitAtSemicolonsOnly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lookup");
    QTest::addColumn<QString>("translated");
    QTest::addColumn<int>("entries");

    QTest::newRow("source to translation") << "Alarm;Alarm A\r\nKanał;Channel\r\n"
                                           << "Kanał"
                                           << "Channel" << 2;
    QTest::newRow("other letter case stays") << "Kanał;Channel\r\n"
                                             << "kanał"
                                             << "kanał" << 1;
    QTest::newRow("trailing blank stays") << "Kanał;Channel\r\n"
                                          << "Kanał "
                                          << "Kanał " << 1;
    // Blanks around each field stay part of it and only the line end is dropped, so the key is "
    // Kanał " and the translation " Channel".
    QTest::newRow("blanks belong to the texts") << " Kanał ; Channel\r\n"
                                                << " Kanał "
                                                << " Channel" << 1;
    QTest::newRow("first entry wins") << "Kanał;Channel\r\nKanał;Chan\r\n"
                                      << "Kanał"
                                      << "Channel" << 2;
    // A line with three fields adds nothing, not even its first two. In the next row the lone
    // "Kanał" and the empty line are skipped, while the last line still counts although it has no
    // line end.
    QTest::newRow("three fields skipped") << "Kanał;Channel;Kanal\r\n"
                                          << "Kanał"
                                          << "Kanał" << 0;
    QTest::newRow("one field skipped") << "Kanał\r\n\r\nWyjście;Output"
                                       << "Kanał"
                                       << "Kanał" << 1;
    QTest::newRow("bare LF line ends") << "Wyjście;Output\nKanał;Channel"
                                       << "Kanał"
                                       << "Channel" << 2;
    // An empty English field is stored and returned as the translation; the lookup does not fall
    // back to the source text.
    QTest::newRow("empty translation is a translation") << "Kanał;\r\n"
                                                        << "Kanał"
                                                        << "" << 1;
}

void TestTranslation::linesAreSplitAtSemicolonsOnly()
{
    QFETCH(QString, text);
    QFETCH(QString, lookup);
    QFETCH(QString, translated);
    QFETCH(int, entries);

    // Rows are written as Windows-1250 with no mark, the encoding the table assumes when no mark
    // is found.
    const TTranslation table(writeTable(CodePage1250::encode(text)), QStringLiteral("en"));
    QCOMPARE(table.Translate(lookup), translated);
    QCOMPARE(table.size(), entries);
}

void TestTranslation::languageCodeGivesIndex_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("index");

    QTest::newRow("pl") << "pl" << 0;
    QTest::newRow("en") << "en" << 1;
    // Only the exact lower-case codes "pl" and "en" give an index. Anything else, "EN" and the
    // empty code included, gives -1.
    QTest::newRow("de") << "de" << -1;
    QTest::newRow("EN is not en") << "EN" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestTranslation::languageCodeGivesIndex()
{
    QFETCH(QString, lang);
    QFETCH(int, index);

    const TTranslation table(writeTable("Kana\xB3;Channel\r\n"), lang);
    QCOMPARE(table.idLang, index);
    QCOMPARE(table.size(), 1); // the table loads whatever the language
}

// A missing file is not an error: the language index stays 1, nothing is shown and every lookup
// returns its text.
void TestTranslation::missingFileLeavesTableEmptySilently()
{
    const TTranslation table(folder->filePath(QStringLiteral("translation.txt")),
                             QStringLiteral("en"));
    QCOMPARE(table.idLang, 1);
    QCOMPARE(table.size(), 0);
    QCOMPARE(table.Translate(kSource), kSource);
    QVERIFY(recorder->messages.isEmpty());
}

void TestTranslation::unreadableFileIsReportedAndDisablesTable()
{
    const QString path = folder->filePath(QStringLiteral("translation.txt"));
    // A directory at the table's path exists but cannot be read as a file. This sets idLang to -1
    // and shows the message with the path appended.
    QVERIFY(QDir().mkdir(path)); // exists, but is no file that can be read

    const TTranslation table(path, QStringLiteral("en"));
    QCOMPARE(table.idLang, -1);
    QCOMPARE(table.size(), 0);
    QCOMPARE(recorder->messages, QStringList{QStringLiteral("Brak pliku tłumaczeń ") + path});
}

QTEST_GUILESS_MAIN(TestTranslation)
#include "tst_translation.moc"
