// Switching the user-interface language at run time.
#include "util/Translate.h"

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

namespace {

// Counts the LanguageChange events that reach a shown widget, so a test can check that each
// language switch tells open windows once.
class LanguageWatcher : public QWidget
{
public:
    int changes = 0;

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange)
            ++changes;
        // Passing the event on keeps QWidget's own handling of it.
        QWidget::changeEvent(event);
    }
};

} // namespace

class TestUiLanguage : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every test function, so each one starts with Polish active, the language whose
    // texts are shown as written.
    void cleanup() { SwitchLanguage(QStringLiteral("pl")); }
    void englishLooksTextsUp();
    void polishShowsTextsAsWritten();
    void unknownLanguageFallsBackToPolish();
    void openWindowsAreToldOfEverySwitch();
};

void TestUiLanguage::englishLooksTextsUp()
{
    QVERIFY(SwitchLanguage(QStringLiteral("en")));
    QCOMPARE(CurrentLanguage(), QStringLiteral("en"));
    QCOMPARE(Tr("Brak pliku"), QStringLiteral("Missing file"));
    QCOMPARE(Tr(QStringLiteral("Brak folderu")), QStringLiteral("Missing folder"));
    // A text that the English catalogue lacks comes back unchanged.
    QCOMPARE(Tr("tekst spoza katalogu"), QStringLiteral("tekst spoza katalogu"));
}

void TestUiLanguage::polishShowsTextsAsWritten()
{
    QVERIFY(SwitchLanguage(QStringLiteral("en")));
    QVERIFY(SwitchLanguage(QStringLiteral("pl")));
    QCOMPARE(CurrentLanguage(), QStringLiteral("pl"));
    QCOMPARE(Tr("Brak pliku"), QStringLiteral("Brak pliku"));
}

void TestUiLanguage::unknownLanguageFallsBackToPolish()
{
    QVERIFY(!SwitchLanguage(QStringLiteral("de")));
    QCOMPARE(CurrentLanguage(), QStringLiteral("pl"));
    QCOMPARE(Tr("Brak pliku"), QStringLiteral("Brak pliku"));
}

void TestUiLanguage::openWindowsAreToldOfEverySwitch()
{
    LanguageWatcher window;
    window.show();
    QVERIFY(SwitchLanguage(QStringLiteral("en")));
    // QTRY_COMPARE processes events and retries until its timeout, so a notice that is delivered
    // later still counts; exactly 2 after two switches means one notice per switch.
    QTRY_COMPARE(window.changes, 1);
    QVERIFY(SwitchLanguage(QStringLiteral("pl")));
    QTRY_COMPARE(window.changes, 2);
}

QTEST_MAIN(TestUiLanguage)
#include "tst_uilanguage.moc"
