// Window placement in the settings file, against a window stand-in.
#include "util/PlacedWindow.h"
#include "util/TinifilePlus.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Implements PlacedWindow over plain fields that a test sets before the call and reads afterwards.
// Name, screen size and the default position and size are fixed, so expected file bytes can be
// written out literally. A save writes position 10,20 as Left=10, Top=20 and size 300x200 as
// Width=300, Height=200.
class FakeWindow : public PlacedWindow
{
public:
    QString WindowName() const override { return QStringLiteral("fMain"); }
    bool IsMaximized() const override { return maximized; }
    bool IsResizable() const override { return resizable; }
    QPoint Position() const override { return position; }
    QSize Size() const override { return size; }
    // Fixed at 1920x1080. The malformed-size row of readPosition expects 1920x1030 from it.
    QSize ScreenSize() const override { return {1920, 1080}; }
    void SetSize(const QSize& s) override { size = s; }
    void SetMaximized(bool m) override { maximized = m; }

    bool maximized = false;
    bool resizable = true;
    QPoint position{10, 20};
    QSize size{300, 200};
};

} // namespace

class TestWindowPlacement : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void savePosition_data();
    void savePosition();
    void readPositionFix_data();
    void readPositionFix();
    void readPosition_data();
    void readPosition();

private:
    QByteArray fileBytes() const;
    void setFile(const QByteArray& bytes);
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TinifilePlus> ini;
};

// Each test function gets a new empty temporary directory and a settings path in it, so rows never
// see one another's files. The file exists only after setFile or a save.
void TestWindowPlacement::init()
{
    dir = std::make_unique<QTemporaryDir>();
    ini = std::make_unique<TinifilePlus>(dir->filePath(QStringLiteral("DelvoCFG.ini")));
}

// A missing or unreadable file reads as no bytes.
QByteArray TestWindowPlacement::fileBytes() const
{
    QFile f(ini->FileName());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the file with exactly these bytes, CRLF included. The file closes when f goes out of
// scope, before the code under test reads it.
void TestWindowPlacement::setFile(const QByteArray& bytes)
{
    QFile f(ini->FileName());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Every value here differs from the fake window's, so each expected result shows which keys a call
// rewrote and which it left alone.
const QByteArray kStored = "[fMain]\r\nState=Normal\r\nTop=1\r\nLeft=2\r\nHeight=3\r\nWidth=4\r\n";

// A normal, resizable window writes both position and size. A fixed-size window writes its
// position but keeps the stored Height=3 and Width=4. A maximized window changes only State to
// Max.
void TestWindowPlacement::savePosition_data()
{
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<bool>("resizable");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("normal, resizable")
        << false << true
        << QByteArray("[fMain]\r\nState=Normal\r\nTop=20\r\nLeft=10\r\nHeight=200\r\nWidth=300\r\n");
    QTest::newRow("fixed size keeps the stored size")
        << false << false
        << QByteArray("[fMain]\r\nState=Normal\r\nTop=20\r\nLeft=10\r\nHeight=3\r\nWidth=4\r\n");
    QTest::newRow("maximized writes the state alone")
        << true << true
        << QByteArray("[fMain]\r\nState=Max\r\nTop=1\r\nLeft=2\r\nHeight=3\r\nWidth=4\r\n");
}

void TestWindowPlacement::savePosition()
{
    QFETCH(bool, maximized);
    QFETCH(bool, resizable);
    QFETCH(QByteArray, expected);
    setFile(kStored);
    FakeWindow window;
    window.maximized = maximized;
    window.resizable = resizable;
    ini->SavePosition(window);
    // The comparison is of raw bytes, so key order and CRLF line ends are checked too.
    QCOMPARE(fileBytes(), expected);
}

// The defaults passed are 620x600. With no file, or with Height and Width that do not parse, the
// size becomes 620x600. Stored Width=4 and Height=3 give 4x3, and a fixed-size window keeps
// 300x200. Any State other than exactly Normal, even "normal", maximizes the window and leaves its
// size alone.
void TestWindowPlacement::readPositionFix_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("resizable");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<QSize>("size");
    QTest::newRow("nothing stored: defaults") << QByteArray() << true << false << QSize(620, 600);
    QTest::newRow("stored size") << kStored << true << false << QSize(4, 3);
    QTest::newRow("malformed size: defaults")
        << QByteArray("[fMain]\r\nHeight=x\r\nWidth=\r\n") << true << false << QSize(620, 600);
    QTest::newRow("fixed size is not resized") << kStored << false << false << QSize(300, 200);
    QTest::newRow("Max") << QByteArray("[fMain]\r\nState=Max\r\nWidth=4\r\n") << true << true
                         << QSize(300, 200);
    QTest::newRow("any state but Normal maximizes")
        << QByteArray("[fMain]\r\nState=normal\r\n") << true << true << QSize(300, 200);
}

void TestWindowPlacement::readPositionFix()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, resizable);
    QFETCH(bool, maximized);
    QFETCH(QSize, size);
    if (!content.isEmpty())
        setFile(content);
    FakeWindow window;
    window.resizable = resizable;
    // Starting from the opposite of the expected state proves that the call sets the state rather
    // than leaving it.
    window.maximized = !maximized;
    ini->ReadPositionFix(window, 620, 600);
    QCOMPARE(window.maximized, maximized);
    QCOMPARE(window.size, size);
}

// With no file, the window is left as it was. Height alone changes only the height. Unparsable
// values fall back to the screen size less 50 in height, giving 1920x1030. Only exactly Max
// maximizes; any other State, even "max", un-maximizes.
void TestWindowPlacement::readPosition_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("resizable");
    QTest::addColumn<bool>("initiallyMaximized");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<QSize>("size");
    QTest::newRow("nothing stored: unchanged") << QByteArray() << true << true << true
                                               << QSize(300, 200);
    QTest::newRow("stored size") << kStored << true << true << false << QSize(4, 3);
    QTest::newRow("height alone") << QByteArray("[fMain]\r\nHeight=500\r\n") << true << false
                                  << false << QSize(300, 500);
    QTest::newRow("malformed size: screen size less 50 in height")
        << QByteArray("[fMain]\r\nHeight=abc\r\nWidth=1e3\r\n") << true << false << false
        << QSize(1920, 1030);
    QTest::newRow("fixed size is not resized") << kStored << false << false << false
                                               << QSize(300, 200);
    QTest::newRow("Max") << QByteArray("[fMain]\r\nState=Max\r\n") << true << false << true
                         << QSize(300, 200);
    QTest::newRow("state other than Max is normal")
        << QByteArray("[fMain]\r\nState=max\r\n") << true << true << false << QSize(300, 200);
}

void TestWindowPlacement::readPosition()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, resizable);
    QFETCH(bool, initiallyMaximized);
    QFETCH(bool, maximized);
    QFETCH(QSize, size);
    if (!content.isEmpty())
        setFile(content);
    FakeWindow window;
    window.resizable = resizable;
    // The starting state varies by row, so both directions of the state change are tested.
    window.maximized = initiallyMaximized;
    ini->ReadPosition(window);
    QCOMPARE(window.maximized, maximized);
    QCOMPARE(window.size, size);
}

QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
