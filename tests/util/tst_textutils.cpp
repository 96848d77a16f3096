// Version text, character replacement, register words, regional formats.
#include "util/LocaleFormats.h"
#include "util/TextUtils.h"
#include "util/VersionText.h"

#include "DelvoVersion.h"

#include <QTest>

class TestTextUtils : public QObject
{
    Q_OBJECT
private slots:
    void formatVersion_data();
    void formatVersion();
    void programVersionComesFromTheBuild();
    void replaceChar_data();
    void replaceChar();
    void wordToSigned_data();
    void wordToSigned();
    void longTimeFormatHasNoTimeZone_data();
    void longTimeFormatHasNoTimeZone();
};

void TestTextUtils::formatVersion_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("parts");
    QTest::addColumn<QString>("expected");
    QTest::newRow("2 parts") << "4.2.12.15" << 2 << "4.2";
    QTest::newRow("3 parts") << "4.2.12.15" << 3 << "4.2.12";
    QTest::newRow("4 parts") << "4.2.12.15" << 4 << "4.2.12.15";
    // Part counts outside 2 to 4 give the major number alone.
    QTest::newRow("5 parts: major alone") << "4.2.12.15" << 5 << "4";
    QTest::newRow("0 parts: major alone") << "4.2.12.15" << 0 << "4";
    // A missing component reads as 0, and unreadable text reads as 0.0.0.0.
    QTest::newRow("missing build is 0") << "4.2.12" << 4 << "4.2.12.0";
    QTest::newRow("unreadable version is 0") << "" << 4 << "0.0.0.0";
}

void TestTextUtils::formatVersion()
{
    QFETCH(QString, version);
    QFETCH(int, parts);
    QFETCH(QString, expected);
    // Each row goes through ParseVersion and then FormatVersion, so the parsing defaults and the
    // choice of parts are checked together.
    QCOMPARE(FormatVersion(ParseVersion(version), parts), expected);
}

void TestTextUtils::programVersionComesFromTheBuild()
{
    // The four-part program version must be the three-part one plus ".0", and the three-part text
    // must start DELVO_VERSION from the build.
    QCOMPARE(VersionText(3) + QStringLiteral(".0"), VersionText(4));
    QVERIFY(QStringLiteral(DELVO_VERSION).startsWith(VersionText(3)));
}

void TestTextUtils::replaceChar_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("every occurrence") << "14:05:09" << "14-05-09";
    QTest::newRow("none") << "140509" << "140509";
    QTest::newRow("empty") << "" << "";
}

void TestTextUtils::replaceChar()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Every colon becomes a hyphen; text with no colon, or empty text, comes back unchanged.
    QCOMPARE(ReplaceChar(text, u':', u'-'), expected);
}

void TestTextUtils::wordToSigned_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("expected");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("0x7FFF") << 0x7FFF << 32767;
    // The 16 bits are read as two's complement: 0x8000 is 32768, and minus 65536 that gives
    // -32768; 0xFFFF gives -1.
    QTest::newRow("0x8000") << 0x8000 << -32768;
    QTest::newRow("0xFFFF") << 0xFFFF << -1;
}

void TestTextUtils::wordToSigned()
{
    QFETCH(int, word);
    QFETCH(int, expected);
    QCOMPARE(WordToSigned(std::uint16_t(word)), expected);
}

void TestTextUtils::longTimeFormatHasNoTimeZone_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Polish") << "pl_PL" << "14:05:09";
    // The format keeps each locale's clock style, 12-hour with PM for en_US, while showing no time
    // zone.
    QTest::newRow("US") << "en_US" << "2:05:09 PM";
    QTest::newRow("C") << "C" << "14:05:09";
}

void TestTextUtils::longTimeFormatHasNoTimeZone()
{
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    const QLocale l(locale);
    QCOMPARE(l.toString(QTime(14, 5, 9), LongTimeFormat(l)), expected);
}

QTEST_GUILESS_MAIN(TestTextUtils)
#include "tst_textutils.moc"
