// The main window's start-up and close, against settings files in a
// temporary program folder.
#include "support/RecordingMessages.h"
#include "ui/main/TfMain.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"
#include "util/VersionText.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

class TestTfMain : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startUpSetsTitleProfilesAndPlacement();
    void freshInstallationStartsInEnglishWithDefaultSize();
    void maximizedStateIsRestored();
    void busyCursorUntilFirstShow();
    void closeStoresSelectedProfileAndPlacement();
    void failedStartEndsWithoutWriting();
    void languageSwitchRetranslatesTheWindow();

private:
    QString app() const { return tmp->path() + QStringLiteral("/app/"); }
    void writeFile(const QString& name, const QByteArray& bytes);
    QComboBox* profiles() const { return window->findChild<QComboBox*>(QStringLiteral("CmbDevices")); }
    QString labelText() const { return window->findChild<QLabel*>()->text(); }
    TinifilePlus storedSettings() const { return TinifilePlus(app() + QStringLiteral("DelvoCFG.ini")); }

    std::unique_ptr<QTemporaryDir> tmp;
    std::unique_ptr<RecordingMessages> messages;
    std::unique_ptr<TfMain> window;
};

void TestTfMain::init()
{
    SwitchLanguage(QStringLiteral("pl"));
    tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(tmp->path()).mkdir(QStringLiteral("app")));
    messages.reset();
    messages = std::make_unique<RecordingMessages>();
}

void TestTfMain::cleanup()
{
    window.reset();
    SwitchLanguage(QStringLiteral("pl"));
}

void TestTfMain::writeFile(const QString& name, const QByteArray& bytes)
{
    QFile f(app() + name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void TestTfMain::startUpSetsTitleProfilesAndPlacement()
{
    writeFile(QStringLiteral("DelvoCFG.ini"), "[Konfiguracja]\r\ndevice=1\r\nLang=pl\r\n"
                                              "[fMain]\r\nState=Normal\r\nWidth=700\r\nHeight=500\r\n");
    writeFile(QStringLiteral("device.ini"), "[Alfa]\r\nType=A\r\n[Beta]\r\nType=B\r\n[Gamma]\r\n");
    window = std::make_unique<TfMain>(app());
    QVERIFY(!window->StartFailed());
    QCOMPARE(window->windowTitle(), QStringLiteral("Delvo-CFG KT7 ") + VersionText(3));
    QCOMPARE(window->windowTitle().count(u'.'), 2);
    QCOMPARE(profiles()->count(), 3);
    QCOMPARE(profiles()->itemText(2), QStringLiteral("Gamma"));
    QCOMPARE(profiles()->currentIndex(), 1);
    QCOMPARE(window->size(), QSize(700, 500));
    QCOMPARE(labelText(), QStringLiteral("Konfiguracja"));
    QCOMPARE(window->Settings().UiLang(), QStringLiteral("pl"));
    QCOMPARE(messages->messages, QStringList());

    // the one link waits, disconnected, with the fixed start values
    TDeviceNet* link = window->Link();
    QVERIFY(link);
    QCOMPARE(link->EngineType1(), tEngineType::etCOM);
    QVERIFY(!link->Engine()->RdOpenEng());
    QCOMPARE(link->CFGpath, app() + QStringLiteral("devicecfg/"));
    QCOMPARE(link->channel().lang, QStringLiteral("pl"));
    QCOMPARE(link->channel().adrModbus, 1);
    QCOMPARE(link->IdRej, 1);
    QCOMPARE(link->TmrM->interval(), 1000);
    QCOMPARE(link->TmrR->interval(), 10000);
}

void TestTfMain::freshInstallationStartsInEnglishWithDefaultSize()
{
    window = std::make_unique<TfMain>(app());
    QCOMPARE(window->size(), QSize(620, 600));
    QCOMPARE(profiles()->currentIndex(), -1);
    QCOMPARE(labelText(), QStringLiteral("Configuration"));
    QCOMPARE(profiles()->placeholderText(), QStringLiteral("Choose a configuration"));
    QVERIFY(!window->Log().LogToFile());
    QVERIFY(window->Log().LogFileName().startsWith(app() + QStringLiteral("log")));
    QVERIFY(QFile::exists(app() + QStringLiteral("DelvoCFG.ini")));
    QCOMPARE(messages->messages, QStringList());
}

void TestTfMain::maximizedStateIsRestored()
{
    writeFile(QStringLiteral("DelvoCFG.ini"), "[fMain]\r\nState=Max\r\n");
    window = std::make_unique<TfMain>(app());
    window->show();
    QVERIFY(window->windowState().testFlag(Qt::WindowMaximized));
}

void TestTfMain::busyCursorUntilFirstShow()
{
    window = std::make_unique<TfMain>(app());
    QVERIFY(messages->busy);
    window->show();
    QVERIFY(!messages->busy);
}

void TestTfMain::closeStoresSelectedProfileAndPlacement()
{
    writeFile(QStringLiteral("device.ini"), "[Alfa]\r\nType=A\r\n[Beta]\r\nType=B\r\n[Gamma]\r\n");
    window = std::make_unique<TfMain>(app());
    window->show();
    profiles()->setCurrentIndex(2);
    window->resize(800, 550);
    QVERIFY(window->close());
    const TinifilePlus stored = storedSettings();
    QCOMPARE(stored.ReadInteger(QStringLiteral("Konfiguracja"), QStringLiteral("device"), 99), 2);
    QCOMPARE(stored.ReadString(QStringLiteral("fMain"), QStringLiteral("State"), {}),
             QStringLiteral("Normal"));
    QCOMPARE(stored.ReadInteger(QStringLiteral("fMain"), QStringLiteral("Width"), 0), 800);
    QCOMPARE(stored.ReadInteger(QStringLiteral("fMain"), QStringLiteral("Height"), 0), 550);
    QVERIFY(stored.ValueExists(QStringLiteral("fMain"), QStringLiteral("Top")));
    QCOMPARE(messages->messages, QStringList());
}

void TestTfMain::failedStartEndsWithoutWriting()
{
    QVERIFY(QDir(app()).removeRecursively());
    window = std::make_unique<TfMain>(app());
    QVERIFY(window->StartFailed());
    QCOMPARE(messages->messages,
             QStringList{QStringLiteral("Brak folderu ") + app() +
                         QStringLiteral(" Przeinstaluj program")});
    window->close();
    window.reset();
    QVERIFY(!QFileInfo::exists(app()));
    QCOMPARE(messages->messages.size(), 1);
}

void TestTfMain::languageSwitchRetranslatesTheWindow()
{
    writeFile(QStringLiteral("DelvoCFG.ini"), "[Konfiguracja]\r\nLang=pol\r\n");
    window = std::make_unique<TfMain>(app());
    window->show();
    QCOMPARE(labelText(), QStringLiteral("Konfiguracja"));
    QVERIFY(SwitchLanguage(QStringLiteral("en")));
    QTRY_COMPARE(labelText(), QStringLiteral("Configuration"));
    QVERIFY(SwitchLanguage(QStringLiteral("pl")));
    QTRY_COMPARE(labelText(), QStringLiteral("Konfiguracja"));
}

QTEST_MAIN(TestTfMain)
#include "tst_tfmain.moc"
