// The GUI's message boxes, yes/no questions and busy cursor.
#include "ui/common/GuiMessages.h"
#include "util/Translate.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Acts on the next modal box once it is open; gives up after a deadline.
void whenBoxOpens(std::function<void(QMessageBox&)> act)
{
    // The timer has no parent and lives on after this function returns, because it must fire while
    // the caller is blocked inside the box's own event loop; it deletes itself later.
    auto* poll = new QTimer;
    // The deadline is shared between the timer's lambda copies and starts counting when
    // whenBoxOpens is called, so the 5000 ms run from arming, not from the first tick.
    auto deadline = std::make_shared<QDeadlineTimer>(5000);
    QObject::connect(poll, &QTimer::timeout, [poll, deadline, act] {
        // Any other modal widget, or none, gives null here, and polling goes on.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box)
            act(*box);
        // Polling stops after the first box it acts on, so each call answers one box; if no box
        // opens, the timer lasts only until the deadline.
        if (box || deadline->hasExpired())
            poll->deleteLater();
    });
    // Must be armed before the call that opens the box, since that call does not return until the
    // box is closed.
    poll->start(10);
}

// Button texts, sorted so the result does not depend on the order the box lays its buttons out in;
// a Polish yes/no box gives {"&Nie", "&Tak"}.
QStringList buttonTexts(const QMessageBox& box)
{
    QStringList texts;
    for (QAbstractButton* button : box.buttons())
        texts.append(button->text());
    texts.sort();
    return texts;
}

} // namespace

class TestGuiMessages : public QObject
{
    Q_OBJECT
private slots:
    // Tests may switch the language; going back to Polish gives the next test the same start.
    void cleanup() { SwitchLanguage(QStringLiteral("pl")); }
    void messageShowsTheText();
    void question_data();
    void question();
    void busyCursorIsAStateNotACount();
};

void TestGuiMessages::messageShowsTheText()
{
    GuiMessages messages;
    QString shown;
    whenBoxOpens([&](QMessageBox& box) {
        shown = box.text();
        box.accept();
    });
    messages.ShowMessage(QStringLiteral("Błąd zapisu pliku INI"));
    QCOMPARE(shown, QStringLiteral("Błąd zapisu pliku INI"));
}

void TestGuiMessages::question_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("click"); // a button text, or "Escape"
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<bool>("answer");
    // Texts keep their & mnemonic markers, so clicks and expected lists are written with them.
    QTest::newRow("Tak") << "pl" << "&Tak" << QStringList{"&Nie", "&Tak"} << true;
    QTest::newRow("Nie") << "pl" << "&Nie" << QStringList{"&Nie", "&Tak"} << false;
    QTest::newRow("Escape is no") << "pl" << "Escape" << QStringList{"&Nie", "&Tak"} << false;
    QTest::newRow("English Yes") << "en" << "&Yes" << QStringList{"&No", "&Yes"} << true;
}

void TestGuiMessages::question()
{
    QFETCH(QString, language);
    QFETCH(QString, click);
    QFETCH(QStringList, buttons);
    QFETCH(bool, answer);
    QVERIFY(SwitchLanguage(language));
    GuiMessages messages;
    QStringList shownButtons;
    QString title;
    whenBoxOpens([&](QMessageBox& box) {
        shownButtons = buttonTexts(box);
        title = box.windowTitle();
        // Escape is sent as a key press to the box rather than clicking a button, so the row
        // checks how the box itself maps Escape to an answer.
        if (click == QLatin1String("Escape")) {
            QTest::keyClick(&box, Qt::Key_Escape);
            return;
        }
        // If no button text matches the click, nothing is clicked and the box stays open.
        for (QAbstractButton* button : box.buttons())
            if (button->text() == click)
                button->click();
    });
    // AskYesNo blocks until the lambda answers, so shownButtons and title are filled only by the
    // time it returns.
    QCOMPARE(messages.AskYesNo(QStringLiteral("Pytanie"), QStringLiteral("Usunąć?")), answer);
    QCOMPARE(shownButtons, buttons);
    QCOMPARE(title, QStringLiteral("Pytanie"));
}

void TestGuiMessages::busyCursorIsAStateNotACount()
{
    GuiMessages messages;
    // Called twice, then restored once at 176: if each call stacked its own override cursor, one
    // restore would leave a cursor and the check at 177 would fail.
    messages.SetBusyCursor();
    messages.SetBusyCursor();
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    messages.SetNormalCursor();
    QVERIFY(!QApplication::overrideCursor());
    // A restore with no busy cursor set must leave no override cursor either.
    messages.SetNormalCursor();
    QVERIFY(!QApplication::overrideCursor());
}

QTEST_MAIN(TestGuiMessages)
#include "tst_guimessages.moc"
