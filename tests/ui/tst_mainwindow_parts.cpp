// Parts of the main window that need no instrument: which controls each
// connection state enables, and the progress panel of the full read.
#include "ui/main/MainButtonStates.h"
#include "ui/main/ParReadProgressPanel.h"
#include "util/Translate.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// Needed so MainWindowState can be a value in a QTest data column.
Q_DECLARE_METATYPE(MainWindowState)

namespace {
// -1: the state leaves the control as it was.
int tri(std::optional<bool> on)
{
    // An unset flag gives -1, set flags give 1 or 0, so all six fields compare as one list; e.g.
    // nullopt gives -1 and true gives 1.
    return on ? int(*on) : -1;
}
} // namespace

class TestMainWindowParts : public QObject
{
    Q_OBJECT
private slots:
    void buttonStates_data();
    void buttonStates();
    void progressCountsFromOneAndReachesItsMaximum();
    void progressPanelIsCentredInTheWindow_data();
    void progressPanelIsCentredInTheWindow();
    void cancelIsReported();
};

void TestMainWindowParts::buttonStates_data()
{
    QTest::addColumn<MainWindowState>("state");
    // plugIn, plugOut, parameters, options, profile buttons, profile list
    QTest::addColumn<QList<int>>("expected");
    // The window as built: every button off except the profile buttons and the profile list.
    QTest::newRow("as designed") << MainWindowState::AsDesigned << QList<int>{0, 0, 0, 0, 1, 1};
    // The first show turns on only connecting and the options and leaves the other four as they
    // were.
    QTest::newRow("first show") << MainWindowState::FirstShow << QList<int>{1, -1, -1, 1, -1, -1};
    QTest::newRow("connecting") << MainWindowState::Connecting << QList<int>{0, 1, -1, -1, -1, 0};
    QTest::newRow("port opened") << MainWindowState::PortOpened << QList<int>{0, 1, -1, -1, 0, 0};
    QTest::newRow("port not opened")
        << MainWindowState::PortNotOpened << QList<int>{1, 0, -1, -1, 1, 1};
    // Only the parameters button changes when the instrument answers.
    QTest::newRow("instrument answered")
        << MainWindowState::DeviceAnswered << QList<int>{-1, -1, 1, -1, -1, -1};
    // Every button goes off during a full read; the profile list is left as it was.
    QTest::newRow("full read running")
        << MainWindowState::FullReadRunning << QList<int>{0, 0, 0, 0, 0, -1};
    QTest::newRow("read ended or editor closed")
        << MainWindowState::ReadEnded << QList<int>{0, 1, 1, 1, 0, -1};
    QTest::newRow("disconnected") << MainWindowState::Disconnected << QList<int>{1, 0, 0, 1, 1, 1};
}

void TestMainWindowParts::buttonStates()
{
    QFETCH(MainWindowState, state);
    QFETCH(QList<int>, expected);
    const MainButtonStates s = ButtonStatesFor(state);
    // The extra parentheses stop the commas of the braced list from splitting QCOMPARE's macro
    // arguments.
    QCOMPARE((QList<int>{tri(s.plugIn), tri(s.plugOut), tri(s.parameters), tri(s.options),
                         tri(s.profiles), tri(s.profileList)}),
             expected);
}

void TestMainWindowParts::progressCountsFromOneAndReachesItsMaximum()
{
    SwitchLanguage(QStringLiteral("pl"));
    QWidget window;
    window.resize(600, 500);
    ParReadProgressPanel panel(&window);
    auto* text = panel.findChild<QLabel*>(QStringLiteral("LblProgressParRead"));
    auto* bar = panel.findChild<QProgressBar*>(QStringLiteral("ProgressBarParRead"));
    // Start(50) shows 0/50 but sets the bar to 1 of 51, so 50 steps bring the bar exactly to its
    // maximum: 1 + 50 = 51.
    panel.Start(50);
    QCOMPARE(text->text(), QStringLiteral("Odczyt parametrów: 0/50"));
    QCOMPARE(bar->maximum(), 51);
    QCOMPARE(bar->value(), 1);
    panel.Step();
    // One step moves the text from 0 to 2, so after the first step the shown count equals the bar
    // value rather than the number of steps.
    QCOMPARE(text->text(), QStringLiteral("Odczyt parametrów: 2/50"));
    for (int i = 1; i < 50; ++i)
        panel.Step();
    // After 50 steps the text reads 51/50, one past the total.
    QCOMPARE(text->text(), QStringLiteral("Odczyt parametrów: 51/50"));
    QCOMPARE(bar->value(), bar->maximum());

    SwitchLanguage(QStringLiteral("en"));
    // QTRY because the new texts may arrive through queued events rather than at once.
    QTRY_COMPARE(text->text(), QStringLiteral("Reading parameters: 51/50"));
    SwitchLanguage(QStringLiteral("pl"));
}

void TestMainWindowParts::progressPanelIsCentredInTheWindow_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("even") << QSize(800, 600);
    QTest::newRow("odd") << QSize(621, 503);
}

void TestMainWindowParts::progressPanelIsCentredInTheWindow()
{
    QFETCH(QSize, window);
    QWidget parent;
    parent.resize(window);
    ParReadProgressPanel panel(&parent);
    panel.Start(10);
    const int left = panel.x();
    // The right margin is the width left over after the panel's x position and its own width.
    const int right = window.width() - panel.x() - panel.width();
    const int top = panel.y();
    const int bottom = window.height() - panel.y() - panel.height();
    // One pixel of difference is allowed, since an odd size such as 621 by 503 cannot split the
    // spare space evenly.
    QVERIFY2(std::abs(left - right) <= 1, qPrintable(QStringLiteral("%1 vs %2").arg(left).arg(right)));
    QVERIFY2(std::abs(top - bottom) <= 1, qPrintable(QStringLiteral("%1 vs %2").arg(top).arg(bottom)));
    // Visibility is checked relative to the parent, which this test never shows.
    QVERIFY(panel.isVisibleTo(&parent));
}

void TestMainWindowParts::cancelIsReported()
{
    QWidget parent;
    parent.resize(500, 400);
    ParReadProgressPanel panel(&parent);
    // The parent is shown and exposed so the mouse click can reach the button.
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QSignalSpy cancelled(&panel, &ParReadProgressPanel::cancelRequested);
    panel.Start(3);
    auto* cancel = panel.findChild<QPushButton*>(QStringLiteral("btnCancelParamRead"));
    // Compared with the translated text, so the check holds in whichever language is current.
    QCOMPARE(cancel->accessibleName(), Tr("Anuluj"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    // One click must give exactly one cancel signal.
    QCOMPARE(cancelled.count(), 1);
}

QTEST_MAIN(TestMainWindowParts)
#include "tst_mainwindow_parts.moc"
