// The options dialog driven through its widgets: what it shows for a
// settings file, what OK and "Anuluj" write and return, the language
// results, a refused save, the accelerating arrows, the header's links and
// the placement kept in section "fKonfiguracja".
#include "app/AppSettings.h"
#include "app/EventLog.h"
#include "support/RecordingMessages.h"
#include "ui/dialogs/LinkLabel.h"
#include "ui/dialogs/TfKonfiguracja.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"
#include "util/VersionText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyleOptionSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Registers the dialog's outcome type so the data tables can carry it as a column and QFETCH can
// read it.
Q_DECLARE_METATYPE(OptionsOutcome)

// Takes the addresses the dialog asks the desktop to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // The addresses, in the order they were opened.
    QList<QUrl> opened;
public slots:
    // This must be a slot, because the desktop services call it by its name, "open", for each
    // scheme it is registered for.
    void open(const QUrl& url) { opened.append(url); }
};

// Each test writes its own settings file in a fresh temporary folder and opens the dialog on it.
// It then checks the widgets, the file and the outcome.
class TestTfKonfiguracja : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void showsTheSettings_data();
    void showsTheSettings();
    void okWritesTheShownInterval_data();
    void okWritesTheShownInterval();
    void okWritesTheChoices();
    void languageResults_data();
    void languageResults();
    void refusedSaveCancels();
    void cancelWritesNothingButThePlacement();
    void arrowsSpeedUpWhileHeld();
    void keyboardStepsTheArrows();
    void activationResetsTheIncrement();
    void headerShowsNameVersionAndLinks();
    void captionsAreAccessibleNames();

private:
    // writeSettings() rewrites this file, and storedKey() reads it back.
    QString iniPath() const { return tmp->path() + QStringLiteral("/DelvoCFG.ini"); }
    void writeSettings(const QByteArray& konfiguracja);
    TfKonfiguracja* openDialog();
    // Looks a child up by object name. A missing child gives null and a warning naming it, so a
    // failure is easier to place.
    template <typename T> T* find(const QString& name) const
    {
        T* widget = dialog->findChild<T*>(name);
        if (!widget)
            qWarning() << "no widget" << name;
        return widget;
    }
    QString storedKey(const QString& section, const QString& key) const
    {
        return TinifilePlus(iniPath()).ReadString(section, key, QStringLiteral("<none>"));
    }
    QRect arrowRect(QSpinBox* spin, QStyle::SubControl part) const;

    // Members are destroyed in reverse order. The dialog goes before the log and settings it was
    // built with, and the temporary folder goes last.
    std::unique_ptr<QTemporaryDir> tmp;
    std::unique_ptr<RecordingMessages> messages;
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<EventLog> log;
    std::unique_ptr<TfKonfiguracja> dialog;
};

void TestTfKonfiguracja::init()
{
    // Each test starts in Polish with an empty temporary folder, a newly installed recorder, and
    // settings and a log of its own.
    SwitchLanguage(QStringLiteral("pl"));
    tmp = std::make_unique<QTemporaryDir>();
    // Destroying the previous recorder before creating the next keeps only one installed at a
    // time.
    messages.reset();
    messages = std::make_unique<RecordingMessages>();
    // The callback given to AppSettings returns true for every int.
    settings = std::make_unique<AppSettings>([](int) { return true; });
    log = std::make_unique<EventLog>();
}

void TestTfKonfiguracja::cleanup()
{
    // The dialog is destroyed, and then Polish is restored, because some tests switch language.
    dialog.reset();
    SwitchLanguage(QStringLiteral("pl"));
}

void TestTfKonfiguracja::writeSettings(const QByteArray& konfiguracja)
{
    // WriteOnly truncates the file, so it holds only section Konfiguracja with the given lines. An
    // empty argument leaves a section with no keys, which the tables call a fresh file.
    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Konfiguracja]\r\n" + konfiguracja);
    // The file is closed before OpenSettings reads it. ChooseLanguage then applies the language
    // from it.
    file.close();
    QVERIFY(settings->OpenSettings(tmp->path()));
    settings->ChooseLanguage();
}

TfKonfiguracja* TestTfKonfiguracja::openDialog()
{
    // A second call replaces and destroys the earlier dialog.
    dialog = std::make_unique<TfKonfiguracja>(*settings, *log);
    dialog->open();
    // A dialog that never shows only causes a warning here; the checks that follow then fail.
    if (!QTest::qWaitForWindowExposed(dialog.get()))
        qWarning() << "the dialog was not shown";
    return dialog.get();
}

QRect TestTfKonfiguracja::arrowRect(QSpinBox* spin, QStyle::SubControl part) const
{
    // Fills the option as a framed spin box with both arrows enabled, so the style reports where
    // it draws the requested part. The tests press at the centre of that rectangle.
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    option.frame = true;
    return spin->style()->subControlRect(QStyle::CC_SpinBox, &option, part, spin);
}

void TestTfKonfiguracja::showsTheSettings_data()
{
    // The tables show how arrow positions map to intervals: 3 shows 300 ms, 4 shows 400 ms, 9
    // shows 900 ms, 10 shows 1 s, 11 shows 2 s, and the top, 1508, shows 1440 min. Values beyond
    // either end are held there, so 100 ms goes to 3 and 90000000 goes to 1508. Other values go to
    // the nearest step, with halves to even. 1500 ms is 1.5 s, so it shows 2 s at 11. 250 ms is
    // 2.5 steps, so it rounds to 2 and is then held at 3. 350 ms is 3.5 steps, so it rounds to 4.
    // Language index 0 is Polski. Priority shows 1 when the key is absent.
    QTest::addColumn<QByteArray>("konfiguracja");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("priority");
    QTest::newRow("OkresM 1000") << QByteArray("Lang=pl\r\nOkresM=1000\r\n") << 10 << "1 s" << 0
                                 << 1;
    QTest::newRow("OkresM 100: held at 3")
        << QByteArray("Lang=pl\r\nOkresM=100\r\n") << 3 << "300 ms" << 0 << 1;
    QTest::newRow("OkresM 90000000: held at 1508")
        << QByteArray("Lang=pl\r\nOkresM=90000000\r\n") << 1508 << "1440 min" << 0 << 1;
    QTest::newRow("OkresM 1500: nearest 2 s")
        << QByteArray("Lang=pl\r\nOkresM=1500\r\n") << 11 << "2 s" << 0 << 1;
    QTest::newRow("OkresM 250: half to even, held")
        << QByteArray("Lang=pl\r\nOkresM=250\r\n") << 3 << "300 ms" << 0 << 1;
    QTest::newRow("OkresM 350: half to even 4")
        << QByteArray("Lang=pl\r\nOkresM=350\r\n") << 4 << "400 ms" << 0 << 1;
    QTest::newRow("English, high priority")
        << QByteArray("Lang=en\r\nPriorytet=2\r\n") << 10 << "1 s" << 1 << 2;
    QTest::newRow("fresh file: Polski shown although English runs")
        << QByteArray() << 10 << "1 s" << 0 << 1;
}

void TestTfKonfiguracja::showsTheSettings()
{
    QFETCH(QByteArray, konfiguracja);
    QFETCH(int, position);
    QFETCH(QString, text);
    QFETCH(int, language);
    QFETCH(int, priority);
    writeSettings(konfiguracja);
    // The log box follows the log's own state, set here, and not a Log key in the file.
    log->SetLogToFile(true);
    openDialog();
    // The interval text is shown read-only next to the arrows.
    QCOMPARE(find<QSpinBox>(QStringLiteral("UpDown1"))->value(), position);
    QCOMPARE(find<QLineEdit>(QStringLiteral("EdtOkres"))->text(), text);
    QVERIFY(find<QLineEdit>(QStringLiteral("EdtOkres"))->isReadOnly());
    QCOMPARE(find<QComboBox>(QStringLiteral("cmbxLang"))->currentIndex(), language);
    QCOMPARE(find<QComboBox>(QStringLiteral("CmBxPriority"))->currentIndex(), priority);
    QVERIFY(find<QCheckBox>(QStringLiteral("ChboxLogWrt"))->isChecked());
    // Timer1 runs only while an arrow is held.
    QCOMPARE(find<QTimer>(QStringLiteral("Timer1"))->isActive(), false);
}

void TestTfKonfiguracja::okWritesTheShownInterval_data()
{
    // OK writes the interval the dialog shows, not the one it read. 100 is held at 300 ms.
    // 90000000 is held at 1440 min, which is 1440 × 60000 = 86400000 ms.
    QTest::addColumn<int>("okresM");
    QTest::addColumn<int>("written");
    QTest::newRow("1000 again") << 1000 << 1000;
    QTest::newRow("100: 300") << 100 << 300;
    QTest::newRow("90000000: one day") << 90000000 << 86400000;
    QTest::newRow("1500: 2000") << 1500 << 2000;
    QTest::newRow("250: 300") << 250 << 300;
    QTest::newRow("350: 400") << 350 << 400;
}

void TestTfKonfiguracja::okWritesTheShownInterval()
{
    QFETCH(int, okresM);
    QFETCH(int, written);
    writeSettings("Lang=pl\r\nOkresM=" + QByteArray::number(okresM) + "\r\n");
    openDialog();
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    QTest::mouseClick(find<QPushButton>(QStringLiteral("BtnOK")), Qt::LeftButton);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
    // OK with the language unchanged gives Saved, and no message is shown.
    QCOMPARE(dialog->Outcome(), OptionsOutcome::Saved);
    QCOMPARE(storedKey(QStringLiteral("Konfiguracja"), QStringLiteral("OkresM")),
             QString::number(written));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(messages->messages, QStringList());
}

void TestTfKonfiguracja::okWritesTheChoices()
{
    writeSettings("Lang=pl\r\nPriorytet=1\r\nLog=0\r\nOkresM=1000\r\n");
    openDialog();
    // The test sets priority to index 0, toggles the log box from Log=0 and takes one step up from
    // 1 s to 2 s. Enter then closes the dialog through the default OK.
    find<QComboBox>(QStringLiteral("CmBxPriority"))->setCurrentIndex(0);
    QTest::keyClick(find<QCheckBox>(QStringLiteral("ChboxLogWrt")), Qt::Key_Space);
    QTest::keyClick(find<QSpinBox>(QStringLiteral("UpDown1")), Qt::Key_Up);
    QCOMPARE(find<QLineEdit>(QStringLiteral("EdtOkres"))->text(), QStringLiteral("2 s"));
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(storedKey(QStringLiteral("Konfiguracja"), QStringLiteral("Priorytet")),
             QStringLiteral("0"));
    QCOMPARE(storedKey(QStringLiteral("Konfiguracja"), QStringLiteral("Log")), QStringLiteral("1"));
    QCOMPARE(storedKey(QStringLiteral("Konfiguracja"), QStringLiteral("OkresM")),
             QStringLiteral("2000"));
    // OK also turns on the log's writing to file, not only the Log key.
    QVERIFY(log->LogToFile());
}

void TestTfKonfiguracja::languageResults_data()
{
    // -1 leaves the language box as the file set it. Keeping English while English runs gives
    // Saved. A fresh file shows Polski, and OK switches to Polish. Choosing index 1 while in
    // Polish switches to English. In every case the running language, the settings and the file
    // agree afterwards.
    QTest::addColumn<QByteArray>("konfiguracja");
    QTest::addColumn<int>("choose"); // -1: as shown
    QTest::addColumn<OptionsOutcome>("outcome");
    QTest::addColumn<QString>("speaks");
    QTest::addColumn<QString>("title");
    QTest::newRow("Angielski while in English: OK, nothing retranslated")
        << QByteArray("Lang=en\r\n") << -1 << OptionsOutcome::Saved << "en"
        << "Program options";
    QTest::newRow("fresh file: Polski shown, OK switches to Polish")
        << QByteArray() << -1 << OptionsOutcome::LanguageChanged << "pl"
        << "Opcje programu";
    QTest::newRow("Angielski chosen while in Polish")
        << QByteArray("Lang=pl\r\n") << 1 << OptionsOutcome::LanguageChanged << "en"
        << "Program options";
}

void TestTfKonfiguracja::languageResults()
{
    QFETCH(QByteArray, konfiguracja);
    QFETCH(int, choose);
    QFETCH(OptionsOutcome, outcome);
    QFETCH(QString, speaks);
    QFETCH(QString, title);
    writeSettings(konfiguracja);
    openDialog();
    if (choose >= 0)
        find<QComboBox>(QStringLiteral("cmbxLang"))->setCurrentIndex(choose);
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    QTest::mouseClick(find<QPushButton>(QStringLiteral("BtnOK")), Qt::LeftButton);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
    QCOMPARE(dialog->Outcome(), outcome);
    QCOMPARE(CurrentLanguage(), speaks);
    QCOMPARE(settings->UiLang(), speaks);
    QCOMPARE(storedKey(QStringLiteral("Konfiguracja"), QStringLiteral("Lang")), speaks);
    // The title is polled, since retranslation may arrive through events.
    QTRY_COMPARE(dialog->windowTitle(), title);
}

void TestTfKonfiguracja::refusedSaveCancels()
{
    writeSettings("Lang=pl\r\n");
    openDialog();
    // A folder with the file's name makes the save fail while the path still exists.
    QVERIFY(QFile::remove(iniPath()));
    QVERIFY(QDir().mkdir(iniPath()));
    find<QComboBox>(QStringLiteral("cmbxLang"))->setCurrentIndex(1);
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    QTest::mouseClick(find<QPushButton>(QStringLiteral("BtnOK")), Qt::LeftButton);
    QCOMPARE(finished.size(), 1);
    // A refused save closes the dialog as rejected with outcome Cancelled. Polish keeps running,
    // although English was chosen.
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
    QCOMPARE(dialog->Outcome(), OptionsOutcome::Cancelled);
    // one message: the placement that cannot be saved either is not reported
    QCOMPARE(messages->messages, QStringList{QStringLiteral("Błąd zapisu pliku ") + iniPath() +
                                             QStringLiteral(" - sprawdź uprawnienia")});
    QCOMPARE(CurrentLanguage(), QStringLiteral("pl"));
}

void TestTfKonfiguracja::cancelWritesNothingButThePlacement()
{
    // Every control is changed before "Anuluj", and none of the changes may reach the file or the
    // log. Log stays absent because the file never had it. Only section fKonfiguracja is written,
    // with State Normal and a Top value.
    writeSettings("Lang=pl\r\nOkresM=1000\r\nPriorytet=1\r\n");
    openDialog();
    find<QComboBox>(QStringLiteral("cmbxLang"))->setCurrentIndex(1);
    find<QComboBox>(QStringLiteral("CmBxPriority"))->setCurrentIndex(2);
    QTest::keyClick(find<QSpinBox>(QStringLiteral("UpDown1")), Qt::Key_Up);
    QTest::keyClick(find<QCheckBox>(QStringLiteral("ChboxLogWrt")), Qt::Key_Space);
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    QTest::mouseClick(find<QPushButton>(QStringLiteral("BtnCancel")), Qt::LeftButton);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
    QCOMPARE(dialog->Outcome(), OptionsOutcome::Cancelled);
    QCOMPARE(storedKey(QStringLiteral("Konfiguracja"), QStringLiteral("OkresM")),
             QStringLiteral("1000"));
    QCOMPARE(storedKey(QStringLiteral("Konfiguracja"), QStringLiteral("Priorytet")),
             QStringLiteral("1"));
    QCOMPARE(storedKey(QStringLiteral("Konfiguracja"), QStringLiteral("Log")),
             QStringLiteral("<none>"));
    QVERIFY(!log->LogToFile());
    QCOMPARE(CurrentLanguage(), QStringLiteral("pl"));
    QCOMPARE(storedKey(QStringLiteral("fKonfiguracja"), QStringLiteral("State")),
             QStringLiteral("Normal"));
    QVERIFY(storedKey(QStringLiteral("fKonfiguracja"), QStringLiteral("Top")) !=
            QStringLiteral("<none>"));

    // Escape is "Anuluj" too
    openDialog();
    // The dialog opened just above replaces the first one, so Escape is tried on a fresh dialog.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QVERIFY(!dialog->isVisible());
}

void TestTfKonfiguracja::arrowsSpeedUpWhileHeld()
{
    writeSettings("Lang=pl\r\nOkresM=1000\r\n");
    openDialog();
    auto* arrows = find<QSpinBox>(QStringLiteral("UpDown1"));
    auto* timer = find<QTimer>(QStringLiteral("Timer1"));
    // The timer's interval is 2000 ms. The test emits its timeout by hand instead of waiting.
    QCOMPARE(timer->interval(), 2000);
    const QPoint up = arrowRect(arrows, QStyle::SC_SpinBoxUp).center();
    // The press on the up arrow steps once right away, from 10 to 11, and starts the timer while
    // the increment is still 1.
    QTest::mousePress(arrows, Qt::LeftButton, {}, up);
    QVERIFY(timer->isActive());
    QCOMPARE(arrows->value(), 11);
    QCOMPARE(arrows->singleStep(), 1);
    // each tick of the held arrows doubles the increment
    QMetaObject::invokeMethod(timer, "timeout");
    QCOMPARE(arrows->singleStep(), 2);
    // Invoking the signal by name emits timeout at once. After 2, two more ticks give 4 and then
    // 8.
    QMetaObject::invokeMethod(timer, "timeout");
    QMetaObject::invokeMethod(timer, "timeout");
    QCOMPARE(arrows->singleStep(), 8);
    // Releasing stops the timer and sets the increment back to 1. From 10 up, position p shows p −
    // 9 seconds, so 11 shows "2 s".
    QTest::mouseRelease(arrows, Qt::LeftButton, {}, up);
    QVERIFY(!timer->isActive());
    QCOMPARE(arrows->singleStep(), 1);
    QCOMPARE(find<QLineEdit>(QStringLiteral("EdtOkres"))->text(),
             QStringLiteral("%1 s").arg(arrows->value() - 9));

    // a click in the text is no press on the arrows
    const QPoint text = arrowRect(arrows, QStyle::SC_SpinBoxEditField).center();
    // The centre of the edit field lies outside the arrows, so a press there must not start the
    // timer.
    QTest::mousePress(arrows, Qt::LeftButton, {}, text);
    QVERIFY(!timer->isActive());
    QTest::mouseRelease(arrows, Qt::LeftButton, {}, text);
}

void TestTfKonfiguracja::keyboardStepsTheArrows()
{
    writeSettings("Lang=pl\r\nOkresM=900\r\n");
    openDialog();
    auto* arrows = find<QSpinBox>(QStringLiteral("UpDown1"));
    auto* text = find<QLineEdit>(QStringLiteral("EdtOkres"));
    // 900 ms is position 9, so Up gives 10, "1 s".
    QCOMPARE(text->text(), QStringLiteral("900 ms"));
    QTest::keyClick(arrows, Qt::Key_Up);
    QCOMPARE(text->text(), QStringLiteral("1 s"));
    // The text field is read-only, so typed keys leave it unchanged.
    QTest::keyClicks(text, QStringLiteral("5"));
    QCOMPARE(text->text(), QStringLiteral("1 s"));
    // 68 shows 59 s, so one step up to 69 shows "1 min".
    arrows->setValue(68);
    QTest::keyClick(arrows, Qt::Key_Up);
    QCOMPARE(text->text(), QStringLiteral("1 min"));
    // At the top, 1508, Up stays at "1440 min". At the bottom, 3, Down stays at "300 ms".
    arrows->setValue(1508);
    QTest::keyClick(arrows, Qt::Key_Up);
    QCOMPARE(text->text(), QStringLiteral("1440 min"));
    arrows->setValue(3);
    QTest::keyClick(arrows, Qt::Key_Down);
    QCOMPARE(text->text(), QStringLiteral("300 ms"));
}

void TestTfKonfiguracja::activationResetsTheIncrement()
{
    writeSettings("Lang=pl\r\n");
    openDialog();
    auto* arrows = find<QSpinBox>(QStringLiteral("UpDown1"));
    // An increment left raised, as after a held arrow, returns to 1 when the window is activated.
    // sendEvent delivers the event at once.
    arrows->setSingleStep(16);
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(dialog.get(), &activate);
    QCOMPARE(arrows->singleStep(), 1);
}

void TestTfKonfiguracja::headerShowsNameVersionAndLinks()
{
    writeSettings("Lang=pl\r\n");
    openDialog();
    QCOMPARE(find<QLabel>(QStringLiteral("LblName"))->text(), QStringLiteral("Delvo-CFG KT7"));
    QCOMPARE(find<QLabel>(QStringLiteral("LblVersion"))->text(),
             QStringLiteral("Wersja ") + VersionText(3));
    QCOMPARE(find<QLabel>(QStringLiteral("LblUpdates"))->text(),
             QStringLiteral("Aktualizacje oprogramowania:"));
    QCOMPARE(find<QLabel>(QStringLiteral("LblSupport"))->text(),
             QStringLiteral("Pomoc techniczna:"));
    // The header panel's background colour is fixed.
    QCOMPARE(find<QWidget>(QStringLiteral("PnlHeader"))->palette().color(QPalette::Window),
             QColor(0x30, 0x53, 0x90));

    auto* updates = find<LinkLabel>(QStringLiteral("LblUpdatesLink"));
    auto* support = find<LinkLabel>(QStringLiteral("LblSupportLink"));
    QVERIFY(updates->font().bold() && updates->font().italic());
    // The link's text colour changes while the pointer is over it and returns to its first value
    // on leave.
    QCOMPARE(updates->palette().color(QPalette::WindowText), QColor(0x7D, 0xBE, 0xFF));
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(updates, &enter);
    QCOMPARE(updates->palette().color(QPalette::WindowText), QColor(0xC4, 0xE1, 0xFF));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(updates, &leave);
    QCOMPARE(updates->palette().color(QPalette::WindowText), QColor(0x7D, 0xBE, 0xFF));

    // The handlers send opened addresses to the catcher instead of the desktop. They are removed
    // before any check, so a failing compare cannot leave them pointing at a catcher that is
    // destroyed on return.
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
    // A click on the updates link and Enter on the focused support link each open one address:
    // https first, then mailto.
    QTest::mouseClick(updates, Qt::LeftButton);
    support->setFocus();
    QTest::keyClick(support, Qt::Key_Return);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    QCOMPARE(catcher.opened.size(), 2);
    QCOMPARE(catcher.opened.at(0).scheme(), QStringLiteral("https"));
    QCOMPARE(catcher.opened.at(1).scheme(), QStringLiteral("mailto"));
    // Enter on a link opens it and leaves the dialog open
    QVERIFY(dialog->isVisible());
}

void TestTfKonfiguracja::captionsAreAccessibleNames()
{
    writeSettings("Lang=pl\r\n");
    openDialog();
    // Each control's accessible name is its visible caption, and the three priority items are
    // checked in order.
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Opcje programu"));
    QCOMPARE(find<QComboBox>(QStringLiteral("cmbxLang"))->accessibleName(),
             QStringLiteral("Język programu"));
    QCOMPARE(find<QComboBox>(QStringLiteral("CmBxPriority"))->accessibleName(),
             QStringLiteral("Priorytet procesu"));
    QCOMPARE(find<QCheckBox>(QStringLiteral("ChboxLogWrt"))->accessibleName(),
             QStringLiteral("Zapisuj plik logu na dysku"));
    QCOMPARE(find<QSpinBox>(QStringLiteral("UpDown1"))->accessibleName(),
             QStringLiteral("Interwał odczytu pomiarów (dotyczy tylko odczytu przez Delvo-CFG "
                            "KT7)"));
    QCOMPARE(find<QPushButton>(QStringLiteral("BtnCancel"))->accessibleName(),
             QStringLiteral("Anuluj"));
    const QStringList items{find<QComboBox>(QStringLiteral("CmBxPriority"))->itemText(0),
                            find<QComboBox>(QStringLiteral("CmBxPriority"))->itemText(1),
                            find<QComboBox>(QStringLiteral("CmBxPriority"))->itemText(2)};
    QCOMPARE(items, (QStringList{QStringLiteral("Niski"), QStringLiteral("Normalny"),
                                 QStringLiteral("Wysoki")}));

    // in English, with the selections kept
    find<QComboBox>(QStringLiteral("CmBxPriority"))->setCurrentIndex(2);
    // The priority chosen in Polish must survive the switch to English. The switch is awaited by
    // polling the title.
    QVERIFY(SwitchLanguage(QStringLiteral("en")));
    QTRY_COMPARE(dialog->windowTitle(), QStringLiteral("Program options"));
    QCOMPARE(find<QComboBox>(QStringLiteral("cmbxLang"))->itemText(1), QStringLiteral("English"));
    QCOMPARE(find<QComboBox>(QStringLiteral("CmBxPriority"))->currentIndex(), 2);
    QCOMPARE(find<QComboBox>(QStringLiteral("CmBxPriority"))->accessibleName(),
             QStringLiteral("Process priority"));
}

// QTEST_MAIN builds a full widget application, which the dialog needs.
QTEST_MAIN(TestTfKonfiguracja)
#include "tst_tfkonfiguracja.moc"
