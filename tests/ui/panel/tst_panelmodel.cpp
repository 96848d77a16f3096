// The measurement panel's rows and cells: the top rows, measurement rows
// from the channel's data list, names from the settings, value and unit
// texts, output icons, hidden channels, colours and fonts, the log and
// status lines, and update batches. A QAbstractItemModelTester watches the
// model in every test.
#include "app/EventLog.h"
#include "link/TDeviceNet.h"
#include "support/RecordingMessages.h"
#include "ui/panel/PanelModel.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"

#include <QAbstractItemModelTester>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Both enums are carried through QTest data columns and QFETCH, which need them registered as
// metatypes; without these lines the data-driven tests below would not compile.
Q_DECLARE_METATYPE(ParType)
Q_DECLARE_METATYPE(PanelDeviceState)

namespace {

// A data entry as a description would give it.
struct Entry
{
    // The kind defaults to ptMeasure, the kind most tests add, so an Entry braced with only a
    // title still builds a measurement.
    ParType kind = ParType::ptMeasure;
    QString title;
    QString unit;
    // The value is 64-bit so one field can carry both small values and 32-bit ones such as (30999
    // << 16), which is 2031550464; add() hands it to setVal unchanged.
    qint64 value = 0;
};

// An index that gives no ForegroundRole yields an invalid variant, which converts to a default
// QColor, so a missing colour makes the comparison fail instead of matching by chance.
QColor colourOf(const QModelIndex& index)
{
    return index.data(Qt::ForegroundRole).value<QColor>();
}

QFont fontOf(const QModelIndex& index)
{
    return index.data(Qt::FontRole).value<QFont>();
}

// In these tests a shown row reports a height of 28 and a hidden row reports 0.
int heightOf(const QModelIndex& index)
{
    return index.data(Qt::SizeHintRole).toSize().height();
}

// QIcon has no equality operator, so icons are compared by rendering both at 19 by 19 pixels and
// comparing the images.
QImage imageOf(const QIcon& icon)
{
    return icon.pixmap(19, 19).toImage();
}

} // namespace

// init builds a fresh link, log, settings file and model before each test function and each data
// row, so no test sees rows, names or log lines left by another.
class TestPanelModel : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test and every data row; it ends with CreateTopRows, so each test starts
    // with the device, log and status rows.
    void init();
    // Destroys the tester and the model and restores Polish, which deviceRowTexts may have
    // switched to English.
    void cleanup();

    void topRowsOnceInOrder();
    void deviceRowTexts_data();
    void deviceRowTexts();
    void deviceRowFollowsIdentificationAndFailures();
    void measurementRowsFollowTheLink();
    void nameColumn_data();
    void nameColumn();
    void nameFromSettingsStaysForTheConnection();
    void valueAndUnit_data();
    void valueAndUnit();
    void unitQuestionMarkKeepsTheShownUnit();
    void outputIcons_data();
    void outputIcons();
    void fourSpacesHideTheRow_data();
    void fourSpacesHideTheRow();
    void colours_data();
    void colours();
    void fonts_data();
    void fonts();
    void logLinesFollowTheEventLog();
    void logLinesBeforeTheTopRows();
    void statusLinesReplaced();
    void repaintAnnouncesTheRowsThatChanged();
    void batchesAnnounceNothingUntilTheEnd();
    void rowOutsideTheDataListIsEmpty();

private:
    void writeName(const QString& key, const QString& name);
    // Tests change the link's channel directly (data list, names, replies) and then read the
    // model, which reads the channel live.
    TChannel& channel() { return link->channel(); }
    TParametr* add(const Entry& entry);
    // Announces a change to channel 0, the one this panel shows; measurementRowsFollowTheLink
    // shows that channel 1 is ignored.
    void announceRows() { emit link->measurementRowsChanged(0); }
    // Measurement rows are children of the device row, so their indexes need the device row as
    // parent.
    QModelIndex measurement(int row, int column = 0) const
    {
        return model->index(row, column, model->DeviceRowIndex());
    }

    // Members are destroyed in reverse order, so the tester and model go before the log and link
    // they refer to.
    std::unique_ptr<QTemporaryDir> tmp;
    std::unique_ptr<RecordingMessages> messages;
    std::unique_ptr<TDeviceNet> link;
    std::unique_ptr<EventLog> log;
    std::unique_ptr<TinifilePlus> settings;
    std::unique_ptr<PanelModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
    // The event log reads the time from this field through a lambda, so tests get fixed timestamps
    // and can move the clock by hand.
    QDateTime now;
};

void TestPanelModel::init()
{
    // Every expected text in these tests is Polish unless a data row switches the language.
    SwitchLanguage(QStringLiteral("pl"));
    tmp = std::make_unique<QTemporaryDir>();
    // The old recorder is destroyed before the new one is built, so two never exist at the same
    // time.
    messages.reset();
    messages = std::make_unique<RecordingMessages>();
    // Device descriptions are read from devicecfg under the data directory; the message callback
    // throws away whatever string it gets.
    link = std::make_unique<TDeviceNet>(1, nullptr, 1000, 10000, 1, 2400,
                                        QStringLiteral(DELVO_DATA_DIR "/devicecfg/"),
                                        [](const QString&) {});
    // With monitoring marked as started, measurements take their live colours; the colours test
    // shows everything grey when this flag is false.
    link->monitstart = true;
    // A fixed clock makes log lines start with "14:05:09".
    now = QDateTime(QDate(2024, 3, 1), QTime(14, 5, 9));
    log = std::make_unique<EventLog>([this] { return now; }, QLocale(QStringLiteral("pl_PL")));
    // The settings file sits in an empty temporary folder, so it has no [Nazwy] section until a
    // test writes one.
    settings = std::make_unique<TinifilePlus>(tmp->filePath(QStringLiteral("DelvoCFG.ini")));
    // The simulator test passes nullptr for the settings; here a real file lets the tests supply
    // names.
    model = std::make_unique<PanelModel>(*link, *log, settings.get());
    // With QtTest reporting, any inconsistency the tester finds in the model's signals or
    // structure fails the current test.
    tester = std::make_unique<QAbstractItemModelTester>(
        model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    model->CreateTopRows();
}

void TestPanelModel::cleanup()
{
    // The tester is reset before the model so it never watches a destroyed model.
    tester.reset();
    model.reset();
    SwitchLanguage(QStringLiteral("pl"));
}

void TestPanelModel::writeName(const QString& key, const QString& name)
{
    // Keys of the form nazwaN name the entry at 1-based position N (nazwa2 names the entry at
    // position 1), and the keys ignore case.
    settings->WriteString(QStringLiteral("Nazwy"), key, name);
}

TParametr* TestPanelModel::add(const Entry& entry)
{
    // AppendDataEntry puts the entry at the end of the channel's data, so the row of each entry is
    // the order of the add calls.
    TParametr* p = channel().AppendDataEntry(entry.kind);
    p->title = entry.title;
    p->munit = entry.unit;
    p->setVal(entry.value);
    return p;
}

// init has already called CreateTopRows; calling it again must not add a second set, so there are
// still exactly three rows.
void TestPanelModel::topRowsOnceInOrder()
{
    model->CreateTopRows();
    QCOMPARE(model->rowCount(), 3);
    const PanelRow device = model->RowAt(model->DeviceRowIndex());
    QCOMPARE(device.Text0, QStringLiteral("Wciśnij Połącz"));
    // Top rows carry negative Index values (device -2, log -1, status -3) so they cannot be
    // mistaken for positions in the data list, which start at 0.
    QCOMPARE(device.Index, -2);
    QCOMPARE(model->RowAt(model->LogRowIndex()).Text0, QStringLiteral("Log"));
    QCOMPARE(model->RowAt(model->LogRowIndex()).Index, -1);
    QCOMPARE(model->RowAt(model->StatusRowIndex()).Text0, QStringLiteral("Status"));
    QCOMPARE(model->RowAt(model->StatusRowIndex()).Index, -3);
    // All three top rows share Kind 0, bold text, the light colour and a height of 28.
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(model->RowAt(model->index(row, 0)).Kind, quint8(0));
        QVERIFY(fontOf(model->index(row, 0)).bold());
        QCOMPARE(colourOf(model->index(row, 0)), QColor(0xDF, 0xEF, 0xFF));
        QCOMPARE(heightOf(model->index(row, 0)), 28);
    }
}

void TestPanelModel::deviceRowTexts_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<PanelDeviceState>("state");
    QTest::addColumn<QString>("text");
    // Each row sets a state and then a language; the expected text is in that language, not in the
    // one active when the state was set.
    QTest::newRow("first show") << "pl" << PanelDeviceState::PressConnect << "Wciśnij Połącz";
    QTest::newRow("connecting") << "pl" << PanelDeviceState::Waiting
                                << "Urządzenie: oczekiwanie na połączenie";
    QTest::newRow("identified") << "pl" << PanelDeviceState::Identified << "Urządzenie: DT408";
    QTest::newRow("disconnected") << "pl" << PanelDeviceState::NoCommunication
                                  << "Urządzenie: brak komunikacji";
    QTest::newRow("connecting, in English")
        << "en" << PanelDeviceState::Waiting << "Device: waiting for the connection";
    QTest::newRow("disconnected, in English")
        << "en" << PanelDeviceState::NoCommunication << "Device: no communication";
}

void TestPanelModel::deviceRowTexts()
{
    QFETCH(QString, lang);
    QFETCH(PanelDeviceState, state);
    QFETCH(QString, text);
    // The Identified text is built from the channel's name, so a name is set before the state.
    channel().name = QStringLiteral("DT408");
    model->SetDeviceState(state);
    // the language may change after the text was set: it is shown in the current one
    QVERIFY(SwitchLanguage(lang));
    // The text is produced when read, which is why switching language after SetDeviceState still
    // changes it.
    QCOMPARE(model->DeviceRowIndex().data().toString(), text);
}

void TestPanelModel::deviceRowFollowsIdentificationAndFailures()
{
    // The spy starts before the Waiting state, so the first dataChanged comes from SetDeviceState
    // and the second from the caption signal.
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    model->SetDeviceState(PanelDeviceState::Waiting);
    channel().name = QStringLiteral("DA404E");
    // The caption signal moves the state from Waiting to Identified; the shown text comes from the
    // channel's name plus the prefix.
    emit link->channelCaptionChanged(0, QStringLiteral("Urządzenie: DA404E"));
    QCOMPARE(model->DeviceState(), PanelDeviceState::Identified);
    QCOMPARE(model->DeviceRowIndex().data().toString(), QStringLiteral("Urządzenie: DA404E"));
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.last().at(0).value<QModelIndex>(), model->DeviceRowIndex());

    // A failed exchange puts the reply text in the device row's value column and turns that row
    // red while the log row keeps its colour; an empty reply clears both.
    channel().Replay(QStringLiteral("brak odpowiedzi"));
    QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("brak odpowiedzi"));
    QCOMPARE(colourOf(model->index(0, 0)), QColor(0xFF, 0x00, 0x00));
    QCOMPARE(colourOf(model->LogRowIndex()), QColor(0xDF, 0xEF, 0xFF));
    channel().Replay(QString());
    QCOMPARE(model->index(0, 1).data().toString(), QString());
    QCOMPARE(colourOf(model->index(0, 0)), QColor(0xDF, 0xEF, 0xFF));
}

// Three kinds of entry each get their own row, announced with a single rowsInserted; each row's
// Index is its position in the data list and its Kind is 1.
void TestPanelModel::measurementRowsFollowTheLink()
{
    add({ParType::ptMeasure, QStringLiteral("Pomiar1"), QStringLiteral("°C"), 215});
    add({ParType::ptOutputState, QStringLiteral("Przekaźnik 1"), QString(), 0});
    add({ParType::ptSupplement, QStringLiteral("Tcj"), QStringLiteral("°C"), 23});
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    announceRows();
    QCOMPARE(model->rowCount(model->DeviceRowIndex()), 3);
    QCOMPARE(inserted.size(), 1);
    for (int row = 0; row < 3; ++row) {
        const PanelRow record = model->RowAt(measurement(row));
        QCOMPARE(record.Index, row);
        QCOMPARE(record.Kind, quint8(1));
    }

    // a description loaded again rebuilds the rows
    channel().data.pop_back();
    announceRows();
    QCOMPARE(model->rowCount(model->DeviceRowIndex()), 2);
    // another channel's rows are not this panel's
    emit link->measurementRowsChanged(1);
    QCOMPARE(model->rowCount(model->DeviceRowIndex()), 2);

    // A second delete on an already empty device row changes nothing and emits nothing the tester
    // would reject.
    model->DeleteMeasurementRows();
    QCOMPARE(model->rowCount(model->DeviceRowIndex()), 0);
    model->DeleteMeasurementRows();
    QCOMPARE(model->rowCount(model->DeviceRowIndex()), 0);
}

void TestPanelModel::nameColumn_data()
{
    // Rows describe the name rule. Only ptMeasure gets the 1-based "N) " prefix. The settings name
    // replaces the title only when the title is empty or is the default "Pomiar" plus the entry's
    // own position. Any other title is kept. The chosen name is written back into the title.
    QTest::addColumn<QString>("key"); // a [Nazwy] key; empty: no section
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("position"); // position of the entry in data
    QTest::addColumn<ParType>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("titleAfter");
    // An entry at position 0 titled Pomiar1 has its default title, so with no names it shows "1)
    // Pomiar1".
    QTest::newRow("Pomiar1 without names, measurement: prefixed")
        << ""
        << "" << 0 << ParType::ptMeasure << "Pomiar1"
        << "1) Pomiar1"
        << "Pomiar1";
    QTest::newRow("Pomiar1 without names, 32-bit measurement: no prefix")
        << ""
        << "" << 0 << ParType::ptMeasLong << "Pomiar1"
        << "Pomiar1"
        << "Pomiar1";
    // Position 1 titled Pomiar2 has its default title, so nazwa2 replaces it and the shown text
    // becomes "2) Ciśnienie".
    QTest::newRow("nazwa2 names the second, titled Pomiar2")
        << "nazwa2"
        << "Ciśnienie" << 1 << ParType::ptMeasure << "Pomiar2"
        << "2) Ciśnienie"
        << "Ciśnienie";
    QTest::newRow("nazwa2 names the second, untitled")
        << "nazwa2"
        << "Ciśnienie" << 1 << ParType::ptMeasure << ""
        << "2) Ciśnienie"
        << "Ciśnienie";
    // The key is written in capitals but still matches; ptMeasLong shows the name without the
    // prefix.
    QTest::newRow("key names ignore case") << "NAZWA2"
                                           << "Ciśnienie" << 1 << ParType::ptMeasLong << "Pomiar2"
                                           << "Ciśnienie"
                                           << "Ciśnienie";
    QTest::newRow("a title from the description is kept")
        << "nazwa2"
        << "Ciśnienie" << 1 << ParType::ptMeasure << "Temperatura"
        << "2) Temperatura"
        << "Temperatura";
    // With no title and no name, the default title is built from the position: position 1 gives
    // Pomiar2.
    QTest::newRow("untitled without names: Pomiar + N") << ""
                                                        << "" << 1 << ParType::ptMeasure << ""
                                                        << "2) Pomiar2"
                                                        << "Pomiar2";
    // Pomiar1 at position 1 is not that row's default title, so nazwa2 does not replace it.
    QTest::newRow("Pomiar1 in the second row is a title of its own")
        << "nazwa2"
        << "Ciśnienie" << 1 << ParType::ptMeasure << "Pomiar1"
        << "2) Pomiar1"
        << "Pomiar1";
    QTest::newRow("a monitored value other than a measurement: no prefix")
        << ""
        << "" << 0 << ParType::ptSupplement << "Tcj"
        << "Tcj"
        << "Tcj";
    // An output is named from the settings like a measurement, but without the prefix.
    QTest::newRow("an output named from the settings")
        << "nazwa1"
        << "Pompa" << 0 << ParType::ptOutputState << "Pomiar1"
        << "Pompa"
        << "Pompa";
}

void TestPanelModel::nameColumn()
{
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(int, position);
    QFETCH(ParType, kind);
    QFETCH(QString, title);
    QFETCH(QString, shown);
    QFETCH(QString, titleAfter);
    // An empty key means the [Nazwy] section is never written.
    if (!key.isEmpty())
        writeName(key, name);
    // Filler entries titled Inny occupy the earlier positions so the tested entry lands at the
    // given position.
    for (int i = 0; i < position; ++i)
        add({ParType::ptMeasure, QStringLiteral("Inny"), QString(), 0});
    TParametr* p = add({kind, title, QString(), 0});
    announceRows();
    QCOMPARE(measurement(position).data().toString(), shown);
    // The model writes the chosen name back into the entry, so the title after the rebuild is
    // checked too.
    QCOMPARE(p->title, titleAfter);
}

void TestPanelModel::nameFromSettingsStaysForTheConnection()
{
    writeName(QStringLiteral("nazwa1"), QStringLiteral("Piec 1"));
    TParametr* p = add({ParType::ptMeasure, QStringLiteral("Pomiar1"), QString(), 0});
    announceRows();
    QCOMPARE(measurement(0).data().toString(), QStringLiteral("1) Piec 1"));
    // The shown name is stored in the entry's title when the rows are built, so a later change to
    // the settings has no effect until the rows are rebuilt.
    writeName(QStringLiteral("nazwa1"), QStringLiteral("Suszarnia"));
    QCOMPARE(measurement(0).data().toString(), QStringLiteral("1) Piec 1"));
    QCOMPARE(p->title, QStringLiteral("Piec 1"));

    // the next connection loads the description again and reads the names anew
    p->title = QStringLiteral("Pomiar1");
    announceRows();
    QCOMPARE(measurement(0).data().toString(), QStringLiteral("1) Suszarnia"));
}

void TestPanelModel::valueAndUnit_data()
{
    QTest::addColumn<ParType>("kind");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("valueText");
    QTest::addColumn<QString>("unitText");
    QTest::newRow("measurement with its unit") << ParType::ptMeasure << qint64(215) << "°C"
                                               << "215"
                                               << "°C";
    QTest::newRow("negative measurement") << ParType::ptMeasure << qint64(-12) << "%RH"
                                          << "-12"
                                          << "%RH";
    // A unit of "-" hides the unit column; a "?" that has never shown a unit also shows nothing.
    QTest::newRow("unit - shows nothing") << ParType::ptMeasure << qint64(7) << "-"
                                          << "7"
                                          << "";
    QTest::newRow("unit ? never shown before: nothing") << ParType::ptMeasure << qint64(7) << "?"
                                                        << "7"
                                                        << "";
    // Per this row, the value 31999 in a ptMeasure entry means there is no measurement: the value
    // shows "----" and the unit stays.
    QTest::newRow("no measurement") << ParType::ptMeasure << qint64(31999) << "°C"
                                    << "----"
                                    << "°C";
    QTest::newRow("32-bit measurement") << ParType::ptMeasLong << qint64(123456) << "l"
                                        << "123456"
                                        << "l";
    QTest::newRow("output: no value text") << ParType::ptOutputState << qint64(1) << ""
                                           << ""
                                           << "";
    // A kind with no text rule shows "err" in place of a value, but its unit is still shown.
    QTest::newRow("a value without a text rule: err") << ParType::ptNoname << qint64(5) << "V"
                                                      << "err"
                                                      << "V";
}

void TestPanelModel::valueAndUnit()
{
    QFETCH(ParType, kind);
    QFETCH(qint64, value);
    QFETCH(QString, unit);
    QFETCH(QString, valueText);
    QFETCH(QString, unitText);
    add({kind, QStringLiteral("Kanał"), unit, value});
    announceRows();
    QCOMPARE(measurement(0, 1).data().toString(), valueText);
    QCOMPARE(measurement(0, 2).data().toString(), unitText);
    // values line up on the right, next to their units
    const auto alignment = [&](int column) {
        return Qt::Alignment(measurement(0, column).data(Qt::TextAlignmentRole).toInt());
    };
    QCOMPARE(alignment(1), Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(alignment(0), Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(alignment(2), Qt::AlignLeft | Qt::AlignVCenter);
}

void TestPanelModel::unitQuestionMarkKeepsTheShownUnit()
{
    TParametr* p = add({ParType::ptMeasure, QStringLiteral("Kanał"), QStringLiteral("bar"), 3});
    announceRows();
    QCOMPARE(measurement(0, 2).data().toString(), QStringLiteral("bar"));
    // The changes are made without a rebuild; the model reads the entry live, so the new value
    // shows at once while "?" keeps the last unit shown, "bar".
    p->munit = QStringLiteral("?");
    p->setVal(4);
    QCOMPARE(measurement(0, 1).data().toString(), QStringLiteral("4"));
    QCOMPARE(measurement(0, 2).data().toString(), QStringLiteral("bar"));
    p->munit = QStringLiteral("-");
    QCOMPARE(measurement(0, 2).data().toString(), QString());
}

void TestPanelModel::outputIcons_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<bool>("on");
    QTest::newRow("output off") << qint64(0) << false;
    QTest::newRow("output on") << qint64(1) << true;
}

void TestPanelModel::outputIcons()
{
    QFETCH(qint64, value);
    QFETCH(bool, on);
    // A measurement is added first so the output sits at row 1, leaving a measurement row at 0 to
    // check for the absence of an icon.
    add({ParType::ptMeasure, QStringLiteral("Pomiar1"), QStringLiteral("°C"), 1});
    add({ParType::ptOutputState, QStringLiteral("Przekaźnik 1"), QString(), value});
    announceRows();
    const QIcon expected(on ? QStringLiteral(":/panel/icons/output-on.svg")
                            : QStringLiteral(":/panel/icons/output-off.svg"));
    const QIcon other(on ? QStringLiteral(":/panel/icons/output-off.svg")
                         : QStringLiteral(":/panel/icons/output-on.svg"));
    const QVariant icon = measurement(1, 1).data(Qt::DecorationRole);
    QVERIFY(icon.canConvert<QIcon>());
    // Checking that the icon also differs from the other one keeps the test from passing if both
    // files render the same image.
    QCOMPARE(imageOf(icon.value<QIcon>()), imageOf(expected));
    QVERIFY(imageOf(icon.value<QIcon>()) != imageOf(other));
    QCOMPARE(measurement(1, 1).data().toString(), QString());
    // only the value column of an output has an icon
    QVERIFY(!measurement(1, 0).data(Qt::DecorationRole).isValid());
    QVERIFY(!measurement(1, 2).data(Qt::DecorationRole).isValid());
    QVERIFY(!measurement(0, 1).data(Qt::DecorationRole).isValid());
    // Row 0 at the top level is the device row; its value column has no icon either.
    QVERIFY(!model->index(0, 1).data(Qt::DecorationRole).isValid());
}

void TestPanelModel::fourSpacesHideTheRow_data()
{
    QTest::addColumn<ParType>("kind");
    QTest::addColumn<qint64>("hidden");
    QTest::addColumn<qint64>("shown");
    // The value 30999 hides a 16-bit measurement; in a 32-bit one it hides the row only when it is
    // the high word, so (30999 << 16) hides it and 70000, whose high word is 1, shows it.
    QTest::newRow("16-bit measurement 30999") << ParType::ptMeasure << qint64(30999) << qint64(0);
    QTest::newRow("32-bit measurement, high word 30999")
        << ParType::ptMeasLong << (qint64(30999) << 16) << qint64(70000);
}

void TestPanelModel::fourSpacesHideTheRow()
{
    QFETCH(ParType, kind);
    QFETCH(qint64, hidden);
    QFETCH(qint64, shown);
    add({ParType::ptMeasure, QStringLiteral("Pomiar1"), QString(), 5});
    TParametr* p = add({kind, QStringLiteral("Pomiar2"), QString(), hidden});
    announceRows();
    // A hidden value shows four spaces and its row has a height of 0, while the row before it
    // keeps its height of 28.
    QCOMPARE(measurement(1, 1).data().toString(), QStringLiteral("    "));
    QCOMPARE(heightOf(measurement(1, 0)), 0);
    QCOMPARE(heightOf(measurement(0, 0)), 28);
    // The height follows the live value, so the row shows again without a rebuild.
    p->setVal(shown);
    QCOMPARE(heightOf(measurement(1, 0)), 28);
}

void TestPanelModel::colours_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("configstart");
    QTest::addColumn<bool>("monitstart");
    QTest::addColumn<QColor>("device");
    QTest::addColumn<QColor>("measurement"); // name and value of a measurement
    QTest::addColumn<QColor>("output");      // value column of an output
    // The device row is white when answering and red after a failed exchange. Measurements are
    // green and maroon. A full parameter read, or monitoring not yet started, greys the
    // measurement rows whatever the reply.
    const QColor white(0xDF, 0xEF, 0xFF), red(0xFF, 0, 0), green(0x2C, 0xCD, 0x2C),
        maroon(0x80, 0, 0), grey(0x33, 0x33, 0x33);
    QTest::newRow("answering") << "" << false << true << white << green << red;
    QTest::newRow("failed exchange")
        << "brak odpowiedzi" << false << true << red << maroon << maroon;
    QTest::newRow("full parameter read") << "" << true << true << white << grey << grey;
    QTest::newRow("monitoring not started") << "" << false << false << white << grey << grey;
    QTest::newRow("failed exchange during the read: grey wins")
        << "brak odpowiedzi" << true << true << red << grey << grey;
}

void TestPanelModel::colours()
{
    QFETCH(QString, reply);
    QFETCH(bool, configstart);
    QFETCH(bool, monitstart);
    QFETCH(QColor, device);
    QFETCH(QColor, measurement);
    QFETCH(QColor, output);
    add({ParType::ptMeasure, QStringLiteral("Pomiar1"), QStringLiteral("°C"), 1});
    add({ParType::ptOutputState, QStringLiteral("Przekaźnik 1"), QString(), 1});
    announceRows();
    // A log line and a status line are added so the checks at the end have child rows to read.
    log->ShowOnScreen();
    log->AddLog(QStringLiteral("Poprawne otwarcie portu"));
    model->SetStatusLines({QStringLiteral("Tryb połączenia: Ethernet")});
    channel().Replay(reply);
    // The flags are set after the reply and the rows are not rebuilt, so the colours are worked
    // out when the cells are read.
    link->configstart = configstart;
    link->monitstart = monitstart;

    QCOMPARE(colourOf(model->DeviceRowIndex()), device);
    QCOMPARE(colourOf(this->measurement(0, 0)), measurement);
    QCOMPARE(colourOf(this->measurement(0, 1)), measurement);
    QCOMPARE(colourOf(this->measurement(1, 1)), output);
    // log and status lines keep their colour whatever the link does
    const QColor line(0xDF, 0xEF, 0xFF);
    QCOMPARE(colourOf(model->index(0, 0, model->LogRowIndex())), line);
    QCOMPARE(colourOf(model->index(0, 0, model->StatusRowIndex())), line);
}

void TestPanelModel::fonts_data()
{
    QTest::addColumn<ParType>("kind");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("digits");
    // Measurement values (16-bit or 32-bit) use 18 points in the digit font; an output value is
    // also 18 points but not in the digit font; supplement values and output names use 10 points.
    QTest::newRow("measurement name") << ParType::ptMeasure << 0 << 12 << false;
    QTest::newRow("measurement value") << ParType::ptMeasure << 1 << 18 << true;
    QTest::newRow("32-bit measurement value") << ParType::ptMeasLong << 1 << 18 << true;
    QTest::newRow("measurement unit") << ParType::ptMeasure << 2 << 12 << false;
    QTest::newRow("supplement value") << ParType::ptSupplement << 1 << 10 << false;
    QTest::newRow("output value") << ParType::ptOutputState << 1 << 18 << false;
    QTest::newRow("output name") << ParType::ptOutputState << 0 << 10 << false;
}

void TestPanelModel::fonts()
{
    QFETCH(ParType, kind);
    QFETCH(int, column);
    QFETCH(int, pointSize);
    QFETCH(bool, digits);
    add({kind, QStringLiteral("Kanał"), QString(), 1});
    announceRows();
    const QFont font = fontOf(measurement(0, column));
    QCOMPARE(font.pointSize(), pointSize);
    QVERIFY(!font.bold());
    // When DSEG7 Classic is not installed the digit font is the system fixed-width font, so the
    // test holds on either kind of machine.
    const bool dseg = QFontDatabase::families().contains(QStringLiteral("DSEG7 Classic"));
    const QString digitFamily = dseg ? QStringLiteral("DSEG7 Classic")
                                     : QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    QCOMPARE(font.family() == digitFamily, digits);
}

void TestPanelModel::logLinesFollowTheEventLog()
{
    // Lines reach the panel only after ShowOnScreen; logLinesBeforeTheTopRows calls it too.
    log->ShowOnScreen();
    const QModelIndex logRow = model->LogRowIndex();
    // Eleven lines fill the log row; each is prefixed with the time from the test clock.
    for (int i = 1; i <= 11; ++i)
        log->AddLog(QStringLiteral("linia %1").arg(i));
    QCOMPARE(model->rowCount(logRow), 11);
    QCOMPARE(model->index(0, 0, logRow).data().toString(), QStringLiteral("14:05:09 linia 1"));
    const PanelRow line = model->RowAt(model->index(10, 0, logRow));
    QCOMPARE(line.Text0, QStringLiteral("14:05:09 linia 11"));
    QCOMPARE(line.Index, -3);
    QCOMPARE(line.Kind, quint8(0));
    QCOMPARE(fontOf(model->index(10, 0, logRow)).pixelSize(), 13);
    QVERIFY(!fontOf(model->index(10, 0, logRow)).bold());

    // the twelfth line: the oldest goes, the new one comes, nothing else moves
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    // Moving the clock one second makes the new line's time, 14:05:10, show that times are taken
    // when each line is added.
    now = now.addSecs(1);
    log->AddLog(QStringLiteral("linia 12"));
    QCOMPARE(model->rowCount(logRow), 11);
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.first().at(1).toInt(), 0);
    QCOMPARE(removed.first().at(2).toInt(), 0);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.first().at(1).toInt(), 10);
    QCOMPARE(model->index(0, 0, logRow).data().toString(), QStringLiteral("14:05:09 linia 2"));
    QCOMPARE(model->index(10, 0, logRow).data().toString(), QStringLiteral("14:05:10 linia 12"));

    // a change of language removes them all
    log->ClearScreenLines();
    QCOMPARE(model->rowCount(logRow), 0);
    log->AddLog(QStringLiteral("po zmianie"));
    QCOMPARE(model->rowCount(logRow), 1);
}

void TestPanelModel::logLinesBeforeTheTopRows()
{
    // The tester is reset before the model is replaced so it never watches the old model while it
    // is destroyed.
    tester.reset();
    model = std::make_unique<PanelModel>(*link, *log, settings.get());
    tester = std::make_unique<QAbstractItemModelTester>(
        model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    log->ShowOnScreen();
    log->AddLog(QStringLiteral("przed pokazaniem"));
    // Without the top rows the model has no rows at all, yet the line logged now is still shown
    // once CreateTopRows runs.
    QCOMPARE(model->rowCount(), 0);
    model->SetStatusLines({QStringLiteral("Tryb połączenia: Modbus RTU")});
    model->CreateTopRows();
    QCOMPARE(model->rowCount(model->LogRowIndex()), 1);
    // Status lines set before the top rows exist are not shown by CreateTopRows.
    QCOMPARE(model->rowCount(model->StatusRowIndex()), 0);
}

void TestPanelModel::statusLinesReplaced()
{
    const QStringList rtu{QStringLiteral("Tryb połączenia: Modbus RTU"),
                          QStringLiteral("Port: ttyUSB0"), QStringLiteral("Prędkość: 19200 bit/s"),
                          QStringLiteral("Adres MODBUS: 1")};
    // Each SetStatusLines call replaces every previous line: four lines, then three.
    model->SetStatusLines(rtu);
    const QModelIndex status = model->StatusRowIndex();
    QCOMPARE(model->RowAt(status).Index, -1);
    QCOMPARE(model->RowAt(status).Text0, QStringLiteral("Status"));
    QCOMPARE(model->rowCount(status), 4);
    QCOMPARE(model->index(1, 0, status).data().toString(), QStringLiteral("Port: ttyUSB0"));
    QCOMPARE(model->RowAt(model->index(1, 0, status)).Index, -1);
    model->SetStatusLines({QStringLiteral("Tryb połączenia: Ethernet"),
                           QStringLiteral("Port UDP: 8081"),
                           QStringLiteral("IP / Nazwa NetBIOS: 10.0.0.5")});
    QCOMPARE(model->rowCount(status), 3);
    QCOMPARE(model->index(2, 0, status).data().toString(),
             QStringLiteral("IP / Nazwa NetBIOS: 10.0.0.5"));
}

void TestPanelModel::repaintAnnouncesTheRowsThatChanged()
{
    add({ParType::ptMeasure, QStringLiteral("Pomiar1"), QString(), 1});
    add({ParType::ptMeasure, QStringLiteral("Pomiar2"), QString(), 2});
    add({ParType::ptMeasure, QStringLiteral("Pomiar3"), QString(), 3});
    announceRows();
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy layout(model.get(), &QAbstractItemModel::layoutChanged);
    QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
    emit link->repaintRequested();
    // The first repaint after the rows are built announces two ranges: the device row over columns
    // 0 to 2, and all three measurement rows as one range from (0,0) to (2,2).
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.at(0).at(0).value<QModelIndex>(), model->DeviceRowIndex());
    QCOMPARE(changed.at(0).at(1).value<QModelIndex>(), model->index(0, 2));
    QCOMPARE(changed.at(1).at(0).value<QModelIndex>(), measurement(0, 0));
    QCOMPARE(changed.at(1).at(1).value<QModelIndex>(), measurement(2, 2));
    QCOMPARE(layout.size(), 0);
    QCOMPARE(reset.size(), 0);

    // nothing changed: nothing to announce
    changed.clear();
    emit link->repaintRequested();
    QCOMPARE(changed.size(), 0);

    // one value changed: that row
    channel().data[1]->setVal(20);
    emit link->repaintRequested();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).value<QModelIndex>(), measurement(1, 0));
    QCOMPARE(changed.at(0).at(1).value<QModelIndex>(), measurement(1, 2));

    // two rows apart: each on its own
    changed.clear();
    channel().data[0]->setVal(10);
    channel().data[2]->munit = QStringLiteral("bar");
    emit link->repaintRequested();
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.at(0).at(1).value<QModelIndex>(), measurement(0, 2));
    QCOMPARE(changed.at(1).at(0).value<QModelIndex>(), measurement(2, 0));

    // a failed exchange recolours the device row and every measurement
    changed.clear();
    // A failed exchange changes the device row's colour and every measurement colour, so both
    // ranges are announced.
    channel().Replay(QStringLiteral("brak odpowiedzi"));
    emit link->repaintRequested();
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.at(0).at(0).value<QModelIndex>(), model->DeviceRowIndex());
    QCOMPARE(changed.at(1).at(0).value<QModelIndex>(), measurement(0, 0));
    QCOMPARE(changed.at(1).at(1).value<QModelIndex>(), measurement(2, 2));

    // an output switching changes its icon only
    TParametr* output = add({ParType::ptOutputState, QStringLiteral("Przekaźnik 1"), {}, 0});
    announceRows();
    // This repaint takes in the rebuilt rows, so after the clear only the output's own change is
    // counted.
    emit link->repaintRequested();
    changed.clear();
    output->setVal(1);
    emit link->repaintRequested();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).value<QModelIndex>(), measurement(3, 0));
}

void TestPanelModel::batchesAnnounceNothingUntilTheEnd()
{
    add({ParType::ptMeasure, QStringLiteral("Pomiar1"), QString(), 1});
    announceRows();
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy layout(model.get(), &QAbstractItemModel::layoutChanged);
    QSignalSpy batch(model.get(), &PanelModel::updateBatchChanged);

    // Batches nest: the inner EndUpdateBatch leaves the batch open, and nothing is announced while
    // it is open.
    model->BeginUpdateBatch();
    QVERIFY(model->InUpdateBatch());
    emit link->repaintRequested();
    model->BeginUpdateBatch(); // nested
    emit link->repaintRequested();
    model->SetDeviceState(PanelDeviceState::Identified);
    model->EndUpdateBatch();
    emit link->repaintRequested();
    QCOMPARE(changed.size(), 0);
    QCOMPARE(layout.size(), 0);
    QVERIFY(model->InUpdateBatch());

    // Closing the outer batch emits a single layoutChanged instead of the withheld dataChanged
    // ranges, and updateBatchChanged fires only at the first begin and the last end.
    model->EndUpdateBatch();
    QVERIFY(!model->InUpdateBatch());
    QCOMPARE(changed.size(), 0);
    QCOMPARE(layout.size(), 1);
    QCOMPARE(batch.size(), 2);
    QCOMPARE(batch.at(0).at(0).toBool(), true);
    QCOMPARE(batch.at(1).at(0).toBool(), false);

    // an end without a beginning changes nothing
    model->EndUpdateBatch();
    QCOMPARE(layout.size(), 1);
    // Outside a batch, repaints announce again: two ranges here.
    emit link->repaintRequested();
    QCOMPARE(changed.size(), 2);
}

void TestPanelModel::rowOutsideTheDataListIsEmpty()
{
    add({ParType::ptMeasure, QStringLiteral("Pomiar1"), QStringLiteral("°C"), 1});
    add({ParType::ptMeasure, QStringLiteral("Pomiar2"), QStringLiteral("°C"), 2});
    announceRows();
    QCOMPARE(measurement(1, 0).data().toString(), QStringLiteral("2) Pomiar2"));
    // the list shrank before the rows were rebuilt
    channel().data.pop_back();
    // A row past the end of the data list reads as empty in every column and has no icon, while
    // row 0 still shows its value.
    QCOMPARE(measurement(1, 0).data().toString(), QString());
    QCOMPARE(measurement(1, 1).data().toString(), QString());
    QCOMPARE(measurement(1, 2).data().toString(), QString());
    QVERIFY(!measurement(1, 1).data(Qt::DecorationRole).isValid());
    QCOMPARE(measurement(0, 1).data().toString(), QStringLiteral("1"));
}

QTEST_MAIN(TestPanelModel)
#include "tst_panelmodel.moc"
