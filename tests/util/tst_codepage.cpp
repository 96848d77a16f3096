/*
 * Checks the Windows-1250 conversion in both directions and the line splitting of TextFiles.
 * Encoding gives one byte per character, so Polish text keeps its length. Decoding then encoding
 * all 256 byte values must give the same bytes back. Characters that the code page lacks each
 * become a question mark.
 */
#include "util/CodePage1250.h"
#include "util/TextFiles.h"

#include <QTest>

class TestCodePage : public QObject
{
    Q_OBJECT
private slots:
    void polishLettersRoundTrip();
    void everyByteSurvivesRoundTrip();
    void unmappableCharactersBecomeQuestionMarks();
    void splitLinesAcceptsEveryLineEnding_data();
    void splitLinesAcceptsEveryLineEnding();
};

void TestCodePage::polishLettersRoundTrip()
{
    const QString polish = QStringLiteral("Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ °C");
    const QByteArray bytes = CodePage1250::encode(polish);
    QCOMPARE(bytes.size(), polish.size());
    QCOMPARE(bytes.at(2), char(0xBF)); // ż
    QCOMPARE(CodePage1250::decode(bytes), polish);
}

void TestCodePage::everyByteSurvivesRoundTrip()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    QCOMPARE(CodePage1250::encode(CodePage1250::decode(all)), all);
}

void TestCodePage::unmappableCharactersBecomeQuestionMarks()
{
    // U+1F600 lies beyond 16 bits and is held in QString as two UTF-16 units, so it yields two
    // question marks.
    QCOMPARE(CodePage1250::encode(QStringLiteral("a\u4E2Db\U0001F600")), QByteArray("a?b??"));
}

void TestCodePage::splitLinesAcceptsEveryLineEnding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("crlf") << "a\r\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("lf without final end") << "a\nb" << QStringList{"a", "b"};
    QTest::newRow("lone cr") << "a\rb\r" << QStringList{"a", "b"};
    // An empty line between two line ends is kept, but a final line end adds no empty line, and
    // empty text gives no lines.
    QTest::newRow("empty lines kept") << "a\r\n\r\nb" << QStringList{"a", "", "b"};
    QTest::newRow("empty text") << "" << QStringList{};
}

void TestCodePage::splitLinesAcceptsEveryLineEnding()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(TextFiles::splitLines(text), lines);
}

QTEST_GUILESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
