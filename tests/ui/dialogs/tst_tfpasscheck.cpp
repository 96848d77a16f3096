// The instrument password dialog driven through its widgets: digits only,
// masked, the comparison with the instrument's password, and the growing
// wait after wrong entries, read from the dialog's timer (not by sleeping
// through it beforehand).
#include "link/TChannel.h"
#include "link/PasswordCheck.h"
#include "support/RecordingMessages.h"
#include "ui/dialogs/TfPassCheck.h"
#include "util/Translate.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// Types each character as a key press carrying it, whatever its script.
void type(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

class TestTfPassCheck : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void entryIsChecked_data();
    void entryIsChecked();
    void digitsOnlyAndMasked_data();
    void digitsOnlyAndMasked();
    void waitDoublesAfterEachWrongEntry();
    void eachOpeningStartsWithTheShortestWait();
    void cancelDuringTheWait();
    void captions();

private:
    void openDialog();
    void enter(const QString& digits);
    QLineEdit* edit() const { return dialog->findChild<QLineEdit*>(QStringLiteral("EdtPass")); }
    QPushButton* ok() const { return dialog->findChild<QPushButton*>(QStringLiteral("BtnOK")); }
    QTimer* waitTimer() const { return dialog->findChild<QTimer*>(QStringLiteral("waitTimer")); }

    std::unique_ptr<RecordingMessages> messages;
    std::unique_ptr<TChannel> channel;
    std::unique_ptr<TfPassCheck> dialog;
};

void TestTfPassCheck::init()
{
    SwitchLanguage(QStringLiteral("pl"));
    // The previous recorder is destroyed before the new one is created, so two recorders never
    // exist at the same time.
    messages.reset();
    messages = std::make_unique<RecordingMessages>();
    channel = std::make_unique<TChannel>(0);
    // The default password for the slots that do not set their own; the wrong-entry slots type
    // other digits and then "1111".
    channel->pass = QStringLiteral("1111");
}

void TestTfPassCheck::cleanup()
{
    dialog.reset();
    // captions switches the language to English, so Polish is restored here as well as in init.
    SwitchLanguage(QStringLiteral("pl"));
}

void TestTfPassCheck::openDialog()
{
    // The dialog is built only when none exists, so a second open in the same slot shows the same
    // widget. Only dialog.reset() or cleanup leads to a new one.
    if (!dialog)
        dialog = std::make_unique<TfPassCheck>(*channel);
    dialog->open();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
}

// Types the digits into the edit and confirms with Enter, as a user does.
void TestTfPassCheck::enter(const QString& digits)
{
    // Clearing first makes each entry stand alone instead of being appended to the digits of an
    // earlier wrong entry.
    edit()->clear();
    QTest::keyClicks(edit(), digits);
    // Return reaches the default OK button, the same path a user takes to confirm.
    QTest::keyClick(edit(), Qt::Key_Return);
}

void TestTfPassCheck::entryIsChecked_data()
{
    QTest::addColumn<QString>("instrument");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("right") << "1111"
                           << "1111" << true;
    QTest::newRow("wrong") << "1111"
                           << "1112" << false;
    QTest::newRow("one digit short") << "1111"
                                     << "111" << false;
    // An empty entry is accepted only when the instrument's password is empty as well.
    QTest::newRow("empty against empty") << ""
                                         << "" << true;
    QTest::newRow("empty against a password") << "1111"
                                              << "" << false;
    // The register holds "42" but "0042" is accepted, so the check must not treat the two as
    // different texts.
    QTest::newRow("four digits for a password register of 42") << "42"
                                                               << "0042" << true;
}

void TestTfPassCheck::entryIsChecked()
{
    QFETCH(QString, instrument);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    channel->pass = instrument;
    openDialog();
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    enter(typed);
    if (accepted) {
        QCOMPARE(finished.size(), 1);
        // finished carries the result code as its only argument.
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
        QCOMPARE(messages->messages, QStringList());
    } else {
        // A refused entry leaves the dialog open and reports exactly one Polish message.
        QCOMPARE(finished.size(), 0);
        QVERIFY(dialog->isVisible());
        QCOMPARE(messages->messages, QStringList{QStringLiteral("Błędne hasło")});
    }
}

void TestTfPassCheck::digitsOnlyAndMasked_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::newRow("digits") << "0042"
                            << "0042";
    QTest::newRow("letters are refused") << "1a2B3c4"
                                         << "1234";
    QTest::newRow("signs and spaces are refused") << "-5 +6."
                                                  << "56";
    // Two digits of another script come first and then an ASCII 7; only the 7 may remain in the
    // edit.
    QTest::newRow("digits of other scripts are refused")
        << QStringLiteral("\u0663\u0664") + QStringLiteral("7") << "7";
}

void TestTfPassCheck::digitsOnlyAndMasked()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    openDialog();
    // Sent through type rather than keyClicks, so characters that have no Qt key code still arrive
    // as text.
    type(edit(), keys);
    QCOMPARE(edit()->text(), text);
    QCOMPARE(edit()->echoMode(), QLineEdit::Password);
    // The mask shows one asterisk for each accepted digit, so the displayed length matches the
    // real text.
    QCOMPARE(edit()->displayText(), QString(text.size(), u'*'));
}

void TestTfPassCheck::waitDoublesAfterEachWrongEntry()
{
    openDialog();
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    // The wait starts at 200 ms and doubles after each wrong entry, giving 200, 400 and then 800.
    const QList<int> waits{200, 400, 800};
    for (int wait : waits) {
        enter(QStringLiteral("9999"));
        QVERIFY(waitTimer()->isActive());
        QCOMPARE(waitTimer()->interval(), wait);
        // while it waits the dialog takes no entry and no OK
        QVERIFY(!edit()->isEnabled());
        QVERIFY(!ok()->isEnabled());
        // The wait cursor is set while the timer runs, and the arrow cursor comes back when it
        // stops.
        QCOMPARE(dialog->cursor().shape(), Qt::WaitCursor);
        // Return is pressed during the wait. The check after the loop that finished stayed at zero
        // shows this press accepted nothing.
        QTest::keyClick(dialog.get(), Qt::Key_Return);
        // The 2 s margin over the interval lets a slow run finish the wait without failing.
        QTRY_VERIFY_WITH_TIMEOUT(!waitTimer()->isActive(), wait + 2000);
        QVERIFY(edit()->isEnabled());
        QVERIFY(ok()->isEnabled());
        QCOMPARE(dialog->cursor().shape(), Qt::ArrowCursor);
    }
    // One message for each of the three wrong entries.
    QCOMPARE(messages->messages.size(), 3);
    QCOMPARE(finished.size(), 0);
    enter(QStringLiteral("1111"));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
}

void TestTfPassCheck::eachOpeningStartsWithTheShortestWait()
{
    openDialog();
    enter(QStringLiteral("1"));
    QCOMPARE(waitTimer()->interval(), 200);
    QTRY_VERIFY_WITH_TIMEOUT(!waitTimer()->isActive(), 2200);
    enter(QStringLiteral("2"));
    QCOMPARE(waitTimer()->interval(), 400);
    QTRY_VERIFY_WITH_TIMEOUT(!waitTimer()->isActive(), 2400);
    // Rejecting closes the dialog but keeps the object, so the next open reuses it.
    dialog->reject();

    // the same dialog opened again
    openDialog();
    // On reopening, the edit is empty and the wait is back at 200 ms, even though the last wait
    // before closing was 400.
    QCOMPARE(edit()->text(), QString());
    enter(QStringLiteral("3"));
    QCOMPARE(waitTimer()->interval(), 200);
    QTRY_VERIFY_WITH_TIMEOUT(!waitTimer()->isActive(), 2200);
    dialog->reject();

    // a new one
    dialog.reset();
    openDialog();
    enter(QStringLiteral("4"));
    QCOMPARE(waitTimer()->interval(), 200);
}

void TestTfPassCheck::cancelDuringTheWait()
{
    openDialog();
    enter(QStringLiteral("1234"));
    QVERIFY(waitTimer()->isActive());
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    // Cancel still works while the edit and OK are disabled, and it finishes the dialog at once
    // with Rejected.
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BtnCancel")), Qt::LeftButton);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
}

void TestTfPassCheck::captions()
{
    openDialog();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Hasło"));
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("LblPass"))->text(),
             QStringLiteral("Podaj 4 cyfrowe hasło urządzenia"));
    QCOMPARE(edit()->accessibleName(), QStringLiteral("Podaj 4 cyfrowe hasło urządzenia"));
    const QString hint = dialog->findChild<QLabel*>(QStringLiteral("LblHint"))->text();
    QVERIFY(hint.startsWith(u'(') && hint.endsWith(u')'));
    // the password it names opens a factory-fresh instrument, whose password
    // register holds the sample family's factory value 0
    const QString named = QRegularExpression(QStringLiteral("\\d{4}")).match(hint).captured();
    TChannel factoryFresh(0);
    factoryFresh.pass = QStringLiteral("0");
    // If the check fails, the hint text is shown in the failure output.
    QVERIFY2(CheckPass(factoryFresh, named), qPrintable(hint));
    QVERIFY(ok()->isDefault());
    QVERIFY(edit()->hasFocus());

    QVERIFY(SwitchLanguage(QStringLiteral("en")));
    // QTRY is used because the new captions may arrive through the event loop after the switch.
    QTRY_COMPARE(dialog->windowTitle(), QStringLiteral("Password"));
    QCOMPARE(edit()->accessibleName(), QStringLiteral("Enter the device's 4-digit password"));
}

QTEST_MAIN(TestTfPassCheck)
#include "tst_tfpasscheck.moc"
