// The measurement panel as a user meets it: columns, row heights, opening
// and closing rows with the mouse and the keyboard, resizing columns on the
// grid lines, what is painted where, what accessibility tools read, and no
// painting while an update batch is open.
#include "app/EventLog.h"
#include "link/TDeviceNet.h"
#include "support/RecordingMessages.h"
#include "ui/panel/PanelModel.h"
#include "ui/panel/PanelView.h"
#include "util/Translate.h"

#include <QAccessible>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTest>

namespace {

// Collects the Name text of every descendant of iface into one flat list, each parent before its
// own children, so a test can search it with contains(); a null interface gives an empty list.
QStringList accessibleTexts(QAccessibleInterface* iface, int depth = 0)
{
    QStringList texts;
    // The root is read at depth 0, so children are collected down to five levels below it; the
    // limit bounds the recursion however deep the tree is.
    if (!iface || depth > 4)
        return texts;
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        // A null child is skipped and the remaining siblings are still read.
        if (!child)
            continue;
        texts << child->text(QAccessible::Name);
        texts << accessibleTexts(child, depth + 1);
    }
    return texts;
}

// What the window system delivers for a double click: press, release, the
// double click, release.
void doubleClick(QWidget* widget, const QPoint& pos)
{
    // mouseClick supplies the first press and release, so the view gets the full sequence and not
    // a lone double-click event.
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

// The pointer moving with no button held.
void hover(QWidget* widget, const QPoint& pos)
{
    // The event is sent synchronously with no buttons set, so the viewport's hover handling has
    // run before the caller reads the cursor shape.
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

} // namespace

// init gives each test its own link, log, model and shown view, so no test sees rows, widths or
// expansion left by another.
class TestPanelView : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void columnsWithoutHeader();
    void rowsOpenWhenTheyGetTheirFirstLines();
    void doubleClickAndKeysToggleRows();
    void hiddenChannelTakesNoRoom();
    void dragGridLineResizesColumn();
    void paintsCellsGridAndBackground();
    void batchStillPaintsWhatTheWindowShows();
    void accessibleNamesAndRowTexts();

private:
    // Measurements are children of the device row, numbered from 0 in the order addMeasurements
    // appended them.
    QModelIndex measurement(int row, int column = 0) const
    {
        return model->index(row, column, model->DeviceRowIndex());
    }
    void addMeasurements(const QList<qint64>& values);

    // The members are destroyed in reverse order, so the view goes before the model and the model
    // before the log and link it was built on.
    std::unique_ptr<RecordingMessages> messages;
    std::unique_ptr<TDeviceNet> link;
    std::unique_ptr<EventLog> log;
    std::unique_ptr<PanelModel> model;
    std::unique_ptr<PanelView> view;
};

void TestPanelView::init()
{
    // Set to Polish first, because the tests compare against Polish texts.
    SwitchLanguage(QStringLiteral("pl"));
    // The old recorder is destroyed before the new one is built, so the two never exist at the
    // same time.
    messages.reset();
    messages = std::make_unique<RecordingMessages>();
    // The last argument is a callback that ignores the string it is given.
    link = std::make_unique<TDeviceNet>(1, nullptr, 1000, 10000, 1, 2400,
                                        QStringLiteral(DELVO_DATA_DIR "/devicecfg/"),
                                        [](const QString&) {});
    link->monitstart = true;
    log = std::make_unique<EventLog>();
    model = std::make_unique<PanelModel>(*link, *log, nullptr);
    view = std::make_unique<PanelView>(model.get());
    // The size is set before the top rows exist and before the window is shown; the pixel test
    // needs empty room below the last row.
    view->resize(600, 400);
    // The rows are created after the view holds the model, so the view receives them as ordinary
    // inserts.
    model->CreateTopRows();
    view->show();
    // The pixel and mouse tests need the window actually on screen.
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
}

void TestPanelView::cleanup()
{
    // The view goes before the model it displays.
    view.reset();
    model.reset();
    // Restores Polish, because accessibleNamesAndRowTexts switches to English.
    SwitchLanguage(QStringLiteral("pl"));
}

void TestPanelView::addMeasurements(const QList<qint64>& values)
{
    // Titles count up from 1: Pomiar1, Pomiar2 and so on.
    int n = 0;
    for (qint64 value : values) {
        TParametr* p = link->channel().AppendDataEntry(ParType::ptMeasure);
        p->title = QStringLiteral("Pomiar%1").arg(++n);
        p->munit = QStringLiteral("°C");
        p->setVal(value);
    }
    // One signal is sent after all entries have been appended; the rows only appear in the panel
    // after it.
    emit link->measurementRowsChanged(0);
}

void TestPanelView::columnsWithoutHeader()
{
    QCOMPARE(view->objectName(), QStringLiteral("VSTpnl"));
    QVERIFY(view->isHeaderHidden());
    // The three widths, 300 + 170 + 80 = 550, fit inside the 600-pixel width set in init, so no
    // column is cut off.
    QCOMPARE(view->header()->sectionSize(0), 300);
    QCOMPARE(view->header()->sectionSize(1), 170);
    QCOMPARE(view->header()->sectionSize(2), 80);
    for (int column = 0; column < 3; ++column)
        QCOMPARE(view->header()->sectionResizeMode(column), QHeaderView::Interactive);
    QVERIFY(!view->uniformRowHeights());
    QVERIFY(view->rootIsDecorated());
    QCOMPARE(view->selectionMode(), QAbstractItemView::NoSelection);
    QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The same 28-pixel height is expected for measurement rows in hiddenChannelTakesNoRoom.
    QCOMPARE(view->visualRect(model->DeviceRowIndex()).height(), 28);
}

void TestPanelView::rowsOpenWhenTheyGetTheirFirstLines()
{
    QVERIFY(!view->isExpanded(model->DeviceRowIndex()));
    addMeasurements({1, 2});
    QVERIFY(view->isExpanded(model->DeviceRowIndex()));

    // Both tests that expect log lines in the panel call this before AddLog.
    log->ShowOnScreen();
    log->AddLog(QStringLiteral("Poprawne otwarcie portu"));
    QVERIFY(view->isExpanded(model->LogRowIndex()));
    // a row the user closed stays closed while more lines arrive
    view->collapse(model->LogRowIndex());
    log->AddLog(QStringLiteral("Odpowiedź urzadzenia"));
    QVERIFY(!view->isExpanded(model->LogRowIndex()));

    model->SetStatusLines({QStringLiteral("Tryb połączenia: Ethernet")});
    QVERIFY(view->isExpanded(model->StatusRowIndex()));

    // log and status lines run across the row; measurements keep their columns
    QVERIFY(view->isFirstColumnSpanned(1, model->LogRowIndex()));
    QVERIFY(view->isFirstColumnSpanned(0, model->StatusRowIndex()));
    QVERIFY(!view->isFirstColumnSpanned(0, model->DeviceRowIndex()));
}

void TestPanelView::doubleClickAndKeysToggleRows()
{
    addMeasurements({1});
    const QModelIndex device = model->DeviceRowIndex();
    QVERIFY(view->isExpanded(device));
    // The centre of the device row, away from the expand arrow at its left edge.
    const QPoint centre = view->visualRect(device).center();
    doubleClick(view->viewport(), centre);
    QVERIFY(!view->isExpanded(device));
    doubleClick(view->viewport(), centre);
    QVERIFY(view->isExpanded(device));

    // Focus and a current index are needed so the keys act on the device row.
    view->setFocus(Qt::TabFocusReason);
    view->setCurrentIndex(device);
    QTest::keyClick(view.get(), Qt::Key_Left);
    QVERIFY(!view->isExpanded(device));
    QTest::keyClick(view.get(), Qt::Key_Right);
    QVERIFY(view->isExpanded(device));
    // Down from an open row moves to its first child, so the new current index has the device row
    // as its parent.
    QTest::keyClick(view.get(), Qt::Key_Down);
    QCOMPARE(view->currentIndex().parent(), device);
}

void TestPanelView::hiddenChannelTakesNoRoom()
{
    addMeasurements({1, 30999, 3});
    // With values 1, 30999 and 3, the first and third rows keep 28 pixels and the middle one gets
    // none.
    QCOMPARE(view->visualRect(measurement(0)).height(), 28);
    QCOMPARE(view->visualRect(measurement(1)).height(), 0);
    // bottom() is top + height − 1, so +1 means the third row starts on the very next pixel, with
    // no gap where the second row was.
    QCOMPARE(view->visualRect(measurement(2)).top(), view->visualRect(measurement(0)).bottom() + 1);

    // the value changes: the row comes back with the next repaint
    link->channel().data[1]->setVal(42);
    emit link->repaintRequested();
    QCOMPARE(view->visualRect(measurement(1)).height(), 28);
}

void TestPanelView::dragGridLineResizesColumn()
{
    const int y = view->visualRect(model->DeviceRowIndex()).center().y();
    // This is the right edge of column 0 in viewport coordinates, 300 when the view is not
    // scrolled.
    const int edge = view->header()->sectionViewportPosition(0) + view->header()->sectionSize(0);
    hover(view->viewport(), {edge, y});
    QCOMPARE(view->viewport()->cursor().shape(), Qt::SplitHCursor);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, {edge, y});
    QTest::mouseMove(view->viewport(), {edge + 40, y});
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, {edge + 40, y});
    // 300 + 40 = 340, while column 1 keeps its 170: widening one column takes nothing from its
    // neighbour.
    QCOMPARE(view->header()->sectionSize(0), 340);
    QCOMPARE(view->header()->sectionSize(1), 170);
    // away from the lines a click is an ordinary click
    hover(view->viewport(), {edge + 100, y});
    QCOMPARE(view->viewport()->cursor().shape(), Qt::ArrowCursor);
}

void TestPanelView::paintsCellsGridAndBackground()
{
    addMeasurements({1});
    // visualRect gives viewport coordinates, so its values index this image directly.
    const QImage image = view->viewport()->grab().toImage();
    const QRect name = view->visualRect(measurement(0, 0));
    const QRect unit = view->visualRect(measurement(0, 2));
    // inside a cell, where no text is: the cell fill
    QCOMPARE(QColor(image.pixel(unit.right() - 3, unit.top() + 2)), QColor(0x19, 0x19, 0x19));
    // the line under a row and between the columns: the grid
    QCOMPARE(QColor(image.pixel(name.center().x(), name.bottom())), QColor(0x33, 0x3F, 0x4D));
    QCOMPARE(QColor(image.pixel(name.right(), name.center().y())), QColor(0x33, 0x3F, 0x4D));
    // below the last row: the panel's background, crossed by the column lines
    const int below = view->visualRect(model->StatusRowIndex()).bottom() + 20;
    QVERIFY(below < image.height());
    QCOMPARE(QColor(image.pixel(name.center().x(), below)), QColor(0x12, 0x16, 0x1D));
    QCOMPARE(QColor(image.pixel(name.right(), below)), QColor(0x33, 0x3F, 0x4D));
    // the value digits are drawn in the measurement green
    bool green = false;
    const QRect value = view->visualRect(measurement(0, 1));
    // Antialiasing changes most glyph pixels, so one exact match is enough; the loops stop at the
    // first match.
    for (int x = value.left(); x < value.right() && !green; ++x)
        for (int y = value.top(); y < value.bottom() && !green; ++y)
            green = QColor(image.pixel(x, y)) == QColor(0x2C, 0xCD, 0x2C);
    QVERIFY(green);
}

namespace {
// Counts every paint event sent to the object it filters, and returns false so painting still goes
// ahead.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
} // namespace

void TestPanelView::batchStillPaintsWhatTheWindowShows()
{
    // A batch silences the link's repaints; what the panel lays out anew (a
    // log line added during the read) or the window uncovers is still drawn,
    // so the panel never shows undrawn pixels.
    log->ShowOnScreen();
    PaintCounter counter;
    // The filter sits on the viewport, because that is where the rows are painted.
    view->viewport()->installEventFilter(&counter);
    model->BeginUpdateBatch();
    log->AddLog(QStringLiteral("odczyt w toku"));
    // Polls the event loop until at least one paint has arrived while the batch is still open.
    QTRY_VERIFY(counter.paints > 0);
    // The first line under the log row, the one just added.
    const QModelIndex line = model->index(0, 0, model->LogRowIndex());
    const QImage image = view->viewport()->grab().toImage();
    const QRect cell = view->visualRect(line);
    // A non-empty rect shows the new line was laid out during the batch.
    QVERIFY(!cell.isEmpty());
    QCOMPARE(QColor(image.pixel(cell.right() - 2, cell.center().y())), QColor(0x19, 0x19, 0x19));
    // The batch is closed before the test ends, to pair with BeginUpdateBatch.
    model->EndUpdateBatch();
}

void TestPanelView::accessibleNamesAndRowTexts()
{
    addMeasurements({215});
    QCOMPARE(view->accessibleName(), QStringLiteral("Panel pomiarów"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view.get());
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Panel pomiarów"));
    const QStringList texts = accessibleTexts(iface);
    // On failure, prints every collected text joined with '|'.
    QVERIFY2(texts.contains(QStringLiteral("Wciśnij Połącz")), qPrintable(texts.join(u'|')));
    // The measurement's accessible text is its number, a parenthesis and then its title.
    QVERIFY(texts.contains(QStringLiteral("1) Pomiar1")));
    QVERIFY(texts.contains(QStringLiteral("215")));
    QVERIFY(texts.contains(QStringLiteral("Status")));

    QVERIFY(SwitchLanguage(QStringLiteral("en")));
    // Polled rather than read once: the test allows for the name changing only after pending
    // events have been processed.
    QTRY_COMPARE(view->accessibleName(), QStringLiteral("Measurement panel"));
    // The same interface is reused after the switch, and its texts are read again.
    QVERIFY(accessibleTexts(iface).contains(QStringLiteral("Press Connect")));
}

QTEST_MAIN(TestPanelView)
#include "tst_panelview.moc"
