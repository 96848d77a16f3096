// The identification notice: its result follows the check box however the
// notice is closed, and each sentence of its text is translated on its own.
#include "support/RecordingMessages.h"
#include "ui/dialogs/TfIDinfo.h"
#include "util/Translate.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {
enum class CloseBy { OkButton, EnterKey, EscapeKey, WindowClose };
} // namespace

// Registers the enum with the meta-type system so it can be a column of the data table and be read
// with QFETCH.
Q_DECLARE_METATYPE(CloseBy)

class TestTfIDinfo : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void resultFollowsTheCheckBox_data();
    void resultFollowsTheCheckBox();
    void textInSilverSentenceBySentence_data();
    void textInSilverSentenceBySentence();

private:
    std::unique_ptr<RecordingMessages> messages;
    std::unique_ptr<TfIDinfo> notice;
};

void TestTfIDinfo::init()
{
    SwitchLanguage(QStringLiteral("pl"));
    // The old recorder is destroyed first and removes itself as the installed one. Only then does
    // the new one install itself for this test.
    messages.reset();
    messages = std::make_unique<RecordingMessages>();
    notice = std::make_unique<TfIDinfo>();
    // The test waits until the notice is exposed, so the key and mouse events reach a window that
    // is shown.
    notice->open();
    QVERIFY(QTest::qWaitForWindowExposed(notice.get()));
}

void TestTfIDinfo::cleanup()
{
    notice.reset();
    // The translation test switches language, so Polish is restored for the next test.
    SwitchLanguage(QStringLiteral("pl"));
}

void TestTfIDinfo::resultFollowsTheCheckBox_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<CloseBy>("closeBy");
    QTest::addColumn<int>("result");
    QTest::newRow("OK, ticked") << true << CloseBy::OkButton << int(QDialog::Accepted);
    QTest::newRow("OK, not ticked") << false << CloseBy::OkButton << int(QDialog::Rejected);
    QTest::newRow("Enter, ticked") << true << CloseBy::EnterKey << int(QDialog::Accepted);
    QTest::newRow("Enter, not ticked") << false << CloseBy::EnterKey << int(QDialog::Rejected);
    QTest::newRow("Escape, ticked") << true << CloseBy::EscapeKey << int(QDialog::Accepted);
    QTest::newRow("window closed, not ticked")
        << false << CloseBy::WindowClose << int(QDialog::Rejected);
    QTest::newRow("window closed, ticked")
        << true << CloseBy::WindowClose << int(QDialog::Accepted);
}

void TestTfIDinfo::resultFollowsTheCheckBox()
{
    QFETCH(bool, ticked);
    QFETCH(CloseBy, closeBy);
    QFETCH(int, result);
    auto* box = notice->findChild<QCheckBox*>(QStringLiteral("ChBoxDontShow"));
    auto* ok = notice->findChild<QPushButton*>(QStringLiteral("BtnOK"));
    // OK being the default button is what makes Enter close the notice through it.
    QVERIFY(ok->isDefault());
    QVERIFY(!box->isChecked());
    // Space sent to the box toggles it, as a keyboard user would.
    if (ticked)
        QTest::keyClick(box, Qt::Key_Space);
    QCOMPARE(box->isChecked(), ticked);
    // The spy starts after the ticking, so it counts only the closing. The closing must emit
    // finished exactly once, carrying the expected result.
    QSignalSpy finished(notice.get(), &QDialog::finished);
    switch (closeBy) {
    case CloseBy::OkButton:
        QTest::mouseClick(ok, Qt::LeftButton);
        break;
    case CloseBy::EnterKey:
        QTest::keyClick(notice.get(), Qt::Key_Return);
        break;
    case CloseBy::EscapeKey:
        QTest::keyClick(notice.get(), Qt::Key_Escape);
        break;
    case CloseBy::WindowClose:
        notice->close();
        break;
    }
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), result);
    QVERIFY(!notice->isVisible());
}

void TestTfIDinfo::textInSilverSentenceBySentence_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("Polish") << "pl"
                            << "Ostrzeżenie o ID"
                            << "Urządzenie posiada przypisany domyślny numer identyfikacyjny ID=0"
                            << "Dla rozróżnienia wielu urządzeń tego samego typu zalecane jest "
                               "nadanie im różnych numerów identyfikacyjnych";
    QTest::newRow("English") << "en"
                             << "ID warning"
                             << "The device has the default identification number ID=0"
                             << "To tell apart several devices of the same type, give them "
                                "different identification numbers";
}

void TestTfIDinfo::textInSilverSentenceBySentence()
{
    QFETCH(QString, lang);
    QFETCH(QString, title);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QVERIFY(SwitchLanguage(lang));
    // Retranslation may be handled through events, so the title is polled until it changes.
    QTRY_COMPARE(notice->windowTitle(), title);
    auto* label = notice->findChild<QLabel*>(QStringLiteral("LblInfo"));
    QCOMPARE(label->textFormat(), Qt::RichText);
    QVERIFY(label->alignment().testFlag(Qt::AlignHCenter));
    // Each sentence gets its own full stop. In Polish the label is the silver div holding
    // "…ID=0.", then "<br>", then the second sentence with its stop. The accessible name joins the
    // same two sentences with ". " and no markup.
    QCOMPARE(label->text(), QStringLiteral("<div style=\"color:#C0C0C0\">") + first +
                                QStringLiteral(".<br>") + second + QStringLiteral(".</div>"));
    QCOMPARE(label->font().pixelSize(), 15);
    QCOMPARE(label->accessibleName(), first + QStringLiteral(". ") + second + u'.');
}

// QTEST_MAIN builds a full widget application, which the dialog needs.
QTEST_MAIN(TestTfIDinfo)
#include "tst_tfidinfo.moc"
