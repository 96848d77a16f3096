// The trend window, the traffic monitor and the connection doctor's dialog
// against the virtual instrument, through their widgets (found by object
// name) under the offscreen platform; and the main window's part: the
// buttons follow the connection, the doctor is offered after a connect
// failed, the counters appear under "Status".
#include "MainWindowRig.h"
#include "link/LinkRig.h"

#include "link/MeasurementCsv.h"
#include "link/TrafficDecoder.h"
#include "link/TrafficTap.h"
#include "link/TrendRecorder.h"
#include "ui/main/TfMain.h"
#include "ui/monitor/DoctorDialog.h"
#include "ui/monitor/TrafficModel.h"
#include "ui/monitor/TrafficWindow.h"
#include "ui/monitor/TrendWindow.h"
#include "ui/panel/PanelModel.h"
#include "util/TinifilePlus.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QUdpSocket>

namespace {

// The last answer the simulator logged for a read of each register.
QHash<int, QList<quint16>> LastSimAnswers(const QString& log)
{
    static const QRegularExpression request(QStringLiteral("od adresu (\\d+), urządzenie"));
    static const QRegularExpression answer(QStringLiteral("<< [0-9A-F ]+  wartości: ([0-9 ]+)"));
    QHash<int, QList<quint16>> last;
    // reg stays -1 until the first request line is seen, so an answer logged before any request is
    // skipped. After that, each answer is filed under the register of the most recent request.
    int reg = -1;
    for (const QString& line : log.split(u'\n')) {
        if (const auto m = request.match(line); m.hasMatch()) {
            reg = m.captured(1).toInt();
        } else if (const auto a = answer.match(line); a.hasMatch() && reg >= 0) {
            QList<quint16> words;
            // SkipEmptyParts drops the double spaces between the logged values. For example, "12 0
            // 7" gives the words 12, 0 and 7, each cut to quint16.
            for (const QString& w : a.captured(1).split(u' ', Qt::SkipEmptyParts))
                words.append(quint16(w.toUInt()));
            // A later answer for the same register overwrites the earlier one, so the hash keeps
            // only the last reply for each register.
            last[reg] = words;
        }
    }
    return last;
}

// RFC 4180 fields of one line (no line breaks inside fields in these files).
QStringList CsvFields(const QString& line)
{
    QStringList fields;
    QString field;
    // quoted is true while the scan is inside a quoted part, where a comma is kept as text instead
    // of ending the field.
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // Inside quotes, a doubled quote is one literal quote and both characters are
            // consumed. For example, "a""b",c yields the fields a"b and c.
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields.append(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no comma after it, so it is added after the loop. An empty line therefore
    // gives one empty field.
    fields.append(field);
    return fields;
}

bool WaitUntilWaiting(LinkRig& rig)
{
    // Polls for up to 10 s until the channel is back in chWait. Callers then read the channel's
    // values in that waiting state rather than while a sweep is running.
    return QTest::qWaitFor([&] { return rig.channel().state == ChState::chWait; }, 10000);
}

// Answers the file dialog a window opened with the path.
bool AnswerFileDialog(QWidget& window, const char* name, const QString& path)
{
    QFileDialog* dialog = nullptr;
    // The dialog is looked up by object name on each poll, because the window may create it only
    // after the click has returned. The wait gives up after 5 s.
    if (!QTest::qWaitFor([&] { return (dialog = window.findChild<QFileDialog*>(name)) != nullptr; },
                         5000))
        return false;
    // The file is selected before accept, because QFileDialog's accept acts on the current
    // selection.
    dialog->selectFile(path);
    QMetaObject::invokeMethod(dialog, "accept"); // the OK button
    return true;
}

} // namespace

// QTest runs each private slot as its own test case. Each case builds its own rig or simulator, so
// no state carries over between them.
class TestMonitorWindows : public QObject
{
    Q_OBJECT
private slots:
    void trendPlotsWhatTheSimulatorAnswered();
    void trendRecordsEverySweep();
    void trafficMonitorShowsTheExchange();
    void doctorDialogFindsAndCorrects();
    void doctorDialogCancels();
    void mainWindowOffersTheDoctorAndShowsCounters();
};

void TestMonitorWindows::trendPlotsWhatTheSimulatorAnswered()
{
    LinkRig rig;
    // The extra simulator arguments leave channel 2 blank. The loop below expects exactly one
    // series with no points because of this.
    QVERIFY2(rig.startConnected(QStringLiteral("DT408"), Transport::Rtu,
                                {QStringLiteral("--blank-channel"), QStringLiteral("2")}),
             qPrintable(rig.failure()));
    TrendWindow window(*rig.link, nullptr);
    window.show();
    // Two sweeps give every numeric channel at least two points, which the points >= 2 check
    // needs.
    QVERIFY2(rig.waitForSweep() && rig.waitForSweep(), qPrintable(rig.failure()));
    QVERIFY(WaitUntilWaiting(rig));
    // After disconnecting, no further sweep changes the link's values or the simulator log while
    // they are compared.
    rig.disconnect(); // the values stay as the last sweep stored them

    const TChannel& c = rig.channel();
    // ChannelIndexes maps series position k to an index into c.data. At least four channels are
    // expected.
    const QVector<int>& indexes = window.Recorder().ChannelIndexes();
    QVERIFY(indexes.size() >= 4);
    // The window redraws at most once a second: until then the last sweep may wait.
    const auto lastPlotted = [&](int k) {
        const auto pieces = window.SeriesOf(k);
        // NaN stands for "nothing plotted yet", so the retry below keeps polling until a point
        // appears.
        return pieces.empty() || pieces.back()->count() == 0
                   ? qQNaN()
                   : pieces.back()->at(pieces.back()->count() - 1).y();
    };
    // Polling series 0 gives the window time for a redraw. The loop below then reads every series
    // once, without retrying.
    QTRY_COMPARE(lastPlotted(0), PlottedValue(*c.data[std::size_t(indexes[0])]).value_or(qQNaN()));
    const auto sim = LastSimAnswers(rig.sim.output());
    int blank = 0;
    for (int k = 0; k < indexes.size(); ++k) {
        const TParametr& value = *c.data[std::size_t(indexes[k])];
        // What the link stored is what the simulator answered last...
        QCOMPARE(QList<quint16>{value.tval.wr[0]}, sim.value(value.adr).mid(0, 1));
        int points = 0;
        double last = NAN;
        // One channel may be drawn as several QLineSeries pieces. Points are summed over all
        // pieces, the last point is taken from the last non-empty piece, and every plotted y must
        // be finite.
        for (QLineSeries* piece : window.SeriesOf(k)) {
            points += int(piece->count());
            if (piece->count() > 0)
                last = piece->at(piece->count() - 1).y();
            for (const QPointF& p : piece->points())
                QVERIFY2(std::isfinite(p.y()), qPrintable(window.ChannelCaption(k)));
        }
        const auto expected = PlottedValue(value);
        // An empty PlottedValue marks a reading that is not a number. It must produce no points at
        // all, and it is counted as blank.
        if (!expected) {
            // ...and a value that is no number is a gap, not a zero.
            QCOMPARE(points, 0);
            ++blank;
            continue;
        }
        QVERIFY2(points >= 2, qPrintable(window.ChannelCaption(k)));
        QCOMPARE(last, *expected);
    }
    // Exactly one blank series is expected: the channel the simulator was told to leave blank.
    QCOMPARE(blank, 1);
    QVERIFY(window.ChannelCaption(0).startsWith(QStringLiteral("1) ")));
}

void TestMonitorWindows::trendRecordsEverySweep()
{
    LinkRig rig;
    QVERIFY2(rig.startConnected(QStringLiteral("DT408"), Transport::Rtu),
             qPrintable(rig.failure()));
    TrendWindow window(*rig.link, nullptr);
    window.show();
    QList<QStringList> stored; // the values as the link held them at each recorded sweep
    // Connected to UM_MeasStep, this handler snapshots vals() of every data item whenever
    // recording is open and the channel is waiting. The test expects the CSV to hold exactly one
    // row per snapshot.
    QObject::connect(rig.link.get(), &TDeviceNet::UM_MeasStep, &window, [&] {
        if (window.Recorder().Recording().IsOpen() && rig.channel().state == ChState::chWait) {
            QStringList values;
            for (const auto& value : rig.channel().data)
                values.append(value->vals());
            stored.append(values);
        }
    });
    const QString path = rig.dir.filePath(QStringLiteral("trend.csv"));
    auto* record = window.findChild<QToolButton*>(QStringLiteral("BtnTrendRecord"));
    QVERIFY(record);
    // The first click opens the save dialog. Recording is open only once the dialog is answered
    // with the path.
    record->click();
    QVERIFY(AnswerFileDialog(window, "TrendRecordDialog", path));
    QVERIFY(window.Recorder().Recording().IsOpen());
    // Up to 20 s is allowed for three recorded sweeps.
    QTRY_VERIFY_WITH_TIMEOUT(stored.size() >= 3, 20000);
    // A second click stops the recording, and the file is no longer open.
    record->click();
    QVERIFY(!window.Recorder().Recording().IsOpen());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Every line, the last one included, ends in CRLF. Splitting with SkipEmptyParts therefore
    // drops only the empty tail.
    QVERIFY(bytes.endsWith("\r\n"));
    const QStringList lines =
        QString::fromUtf8(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.first(), MeasurementCsvHeader(rig.channel()));
    // The file holds one header line plus one row per snapshot.
    QCOMPARE(lines.size() - 1, stored.size());
    for (int row = 1; row < lines.size(); ++row) {
        const QStringList fields = CsvFields(lines[row]);
        // The first field must parse as an ISO timestamp with milliseconds. The other fields must
        // equal the snapshot values in data order.
        QVERIFY2(QDateTime::fromString(fields.first(), Qt::ISODateWithMs).isValid(),
                 qPrintable(lines[row]));
        QCOMPARE(fields.mid(1), stored[row - 1]);
    }
    auto* indicator = window.findChild<QLabel*>(QStringLiteral("LblTrendRecording"));
    // After stopping, the recording indicator shows no text.
    QVERIFY(indicator && indicator->text().isEmpty());
}

void TestMonitorWindows::trafficMonitorShowsTheExchange()
{
    LinkRig rig;
    // The tap and the counters are set up before connecting, so the first exchange is already
    // captured.
    TrafficTap tap(*rig.link);
    TrafficCounters counters;
    // The counters take every record straight from the tap, independently of the window. This is
    // why they keep counting while the window is paused.
    QObject::connect(&tap, &TrafficTap::record, [&](const TrafficRecord& r) { counters.Count(r); });
    TrafficWindow window(tap, counters);
    window.show();
    QVERIFY2(rig.startConnected(QStringLiteral("DA404E"), Transport::Udp),
             qPrintable(rig.failure()));
    QVERIFY2(rig.waitForSweep(), qPrintable(rig.failure()));
    QVERIFY(WaitUntilWaiting(rig));
    // Flush moves pending records into the model now instead of waiting for the table's refresh.
    window.Flush(); // the lines the table takes at its next refresh

    const TrafficModel& model = window.Model();
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row) {
        // Only request rows are collected, because their bytes are what the simulator logs after "
        // UDP >> ".
        if (model.RecordAt(row).kind == TrafficRecord::Kind::Request)
            shown.append(model.index(row, TrafficModel::Bytes).data().toString());
    }
    // The simulator's output may lag behind, so the test waits until it has logged at least as
    // many requests as the table shows.
    QTRY_VERIFY_WITH_TIMEOUT(rig.sim.output().count(QStringLiteral(" UDP >> ")) >= shown.size(),
                             5000);
    QStringList logged;
    // The lazy +? stops the captured hex bytes at the first double space.
    static const QRegularExpression request(QStringLiteral(" UDP >> ([0-9A-F ]+?)  "));
    for (auto it = request.globalMatch(rig.sim.output()); it.hasNext();)
        logged.append(it.next().captured(1));
    // There must be more request lines than data items, so the comparison spans more than one item
    // per request.
    QVERIFY(shown.size() > rig.channel().NrOfData());
    // The table's requests must match the first logged requests, in order. Requests logged after
    // the flush are ignored.
    QCOMPARE(shown, logged.mid(0, shown.size()));

    // The filter: no time-outs in this run; every good answer with its request.
    auto* filter = window.findChild<QComboBox*>(QStringLiteral("CmbTrafficFilter"));
    auto* table = window.findChild<QAbstractItemView*>(QStringLiteral("TrafficTable"));
    QVERIFY(filter && table);
    auto* pause = window.findChild<QToolButton*>(QStringLiteral("BtnTrafficPause"));
    // Pausing freezes the model, so rows stays valid for the filter and save checks below.
    pause->click();
    const int rows = model.rowCount();
    int good = 0;
    for (int row = 0; row < rows; ++row)
        good +=
            model.index(row, 0).data(TrafficModel::ClassRole).toInt() == int(TrafficClass::Good);
    // This allows at most one row outside the Good class.
    QVERIFY(good >= rows - 1);
    filter->setCurrentIndex(2); // "Brak odpowiedzi"
    QCOMPARE(table->model()->rowCount(), 0);
    filter->setCurrentIndex(1); // "dobre odpowiedzi"
    QCOMPARE(table->model()->rowCount(), good);

    const QString path = rig.dir.filePath(QStringLiteral("traffic.txt"));
    window.findChild<QToolButton*>(QStringLiteral("BtnTrafficSave"))->click();
    QVERIFY(AnswerFileDialog(window, "TrafficSaveDialog", path));
    QVERIFY(rig.waitForSweep());
    // One more sweep runs while the window is paused, and the model's row count does not change.
    QCOMPARE(model.rowCount(), rows); // paused
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(saved.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The saved file has one line per row the filtered table shows. The third tab-separated field
    // of its first line holds the first request's bytes.
    QCOMPARE(lines.size(), table->model()->rowCount());
    QVERIFY(lines.first().split(u'\t').value(2) == shown.first());

    window.findChild<QToolButton*>(QStringLiteral("BtnTrafficClear"))->click();
    QCOMPARE(model.rowCount(), 0);

    // The counters go on while the lines are paused; the window shows them.
    rig.disconnect();
    auto* counterLabel = window.findChild<QLabel*>(QStringLiteral("LblTrafficCounters"));
    // counters.requests includes requests made after the pause. A request and its reply fill two
    // rows, so a total above rows + 2 shows that counting continued past the pause.
    QVERIFY(2 * counters.requests > rows + 2); // a request and its reply are two lines
    // The label refreshes on its own schedule, so its text is polled.
    QTRY_VERIFY(counterLabel->text().contains(QStringLiteral("Zapytania: %1, dobre odpowiedzi: %2")
                                                  .arg(counters.requests)
                                                  .arg(counters.good)));
}

void TestMonitorWindows::doctorDialogFindsAndCorrects()
{
    SimProcess sim;
    // With --strict-baud, the simulator answers only at address 2 and 57600 bit/s. The profile
    // written below says address 1 and 9600, so the doctor has to find both.
    QVERIFY2(sim.start({QStringLiteral("--data"), QStringLiteral(DELVO_DATA_DIR),
                        QStringLiteral("--type"), QStringLiteral("DT408"), QStringLiteral("--pty"),
                        QStringLiteral("--address"), QStringLiteral("2"), QStringLiteral("--baud"),
                        QStringLiteral("57600"), QStringLiteral("--strict-baud")}),
             qPrintable(sim.error()));
    QTemporaryDir dir;
    TinifilePlus profiles(dir.filePath(QStringLiteral("device.ini")));
    profiles.WriteString(QStringLiteral("Piec"), QStringLiteral("Type"), QStringLiteral("DT408"));
    profiles.WriteString(QStringLiteral("Piec"), QStringLiteral("COM"),
                         QStringLiteral("Symulator (%1)").arg(sim.rtuPath()));
    profiles.WriteInteger(QStringLiteral("Piec"), QStringLiteral("Baud"), 9600);
    profiles.WriteInteger(QStringLiteral("Piec"), QStringLiteral("adrModbus"), 1);
    // The settings are read back from the written section, so the dialog starts from exactly what
    // the file holds.
    const auto profile = ReadConnectionSettings(profiles, QStringLiteral("Piec"));
    QVERIFY(profile);
    DoctorOptions options;
    // A 40 ms reply wait per probe keeps the scan short.
    options.probeReplyMs = 40;
    DoctorDialog dialog(*profile, profiles, QStringLiteral(DELVO_DATA_DIR "/devicecfg/"),
                        QStringLiteral(DELVO_DATA_DIR "/devices.xml"), options);
    dialog.open();
    dialog.Start();
    QTRY_VERIFY_WITH_TIMEOUT(dialog.Finished(), 30000);
    auto* lines = dialog.findChild<QPlainTextEdit*>(QStringLiteral("DoctorLines"));
    QVERIFY(lines->toPlainText().contains(
        QStringLiteral("Znaleziono DT408 pod adresem 2, 57600 bit/s")));
    auto* correct = dialog.findChild<QPushButton*>(QStringLiteral("BtnDoctorCorrect"));
    QVERIFY(correct->isEnabled());
    // Correct disables itself once used. The new baud and address are checked by reading the file
    // through a second TinifilePlus.
    correct->click();
    QVERIFY(!correct->isEnabled());
    const TinifilePlus reread(profiles.FileName());
    QCOMPARE(reread.ReadInteger(QStringLiteral("Piec"), QStringLiteral("Baud"), 0), 57600);
    QCOMPARE(reread.ReadInteger(QStringLiteral("Piec"), QStringLiteral("adrModbus"), 0), 2);
}

void TestMonitorWindows::doctorDialogCancels()
{
    SimProcess sim;
    // At a speed no catalogue entry lists, the scan runs to its end: time to cancel it.
    QVERIFY2(sim.start({QStringLiteral("--data"), QStringLiteral(DELVO_DATA_DIR),
                        QStringLiteral("--type"), QStringLiteral("DT408"), QStringLiteral("--pty"),
                        QStringLiteral("--baud"), QStringLiteral("1200"),
                        QStringLiteral("--strict-baud")}),
             qPrintable(sim.error()));
    QTemporaryDir dir;
    TinifilePlus profiles(dir.filePath(QStringLiteral("device.ini")));
    // The profile is built in memory, and nothing is written to the file before the scan.
    ConnectionSettings profile;
    profile.section = QStringLiteral("Piec");
    profile.type = QStringLiteral("DT408");
    profile.comText = QStringLiteral("Symulator (%1)").arg(sim.rtuPath());
    profile.adrModbus = 1;
    profile.baud = 9600;
    DoctorOptions options;
    options.probeReplyMs = 40;
    DoctorDialog dialog(profile, profiles, QStringLiteral(DELVO_DATA_DIR "/devicecfg/"),
                        QStringLiteral(DELVO_DATA_DIR "/devices.xml"), options);
    dialog.open();
    dialog.Start();
    auto* progress = dialog.findChild<QProgressBar*>(QStringLiteral("DoctorProgress"));
    QVERIFY(progress);
    // The test waits until at least three probes have moved the progress bar, so cancelling
    // happens mid-scan.
    QTRY_VERIFY_WITH_TIMEOUT(progress->value() >= 3, 5000); // a few probes have run
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(dialog.Finished(), 5000);
    QCOMPARE(dialog.Report().verdict, DoctorVerdict::Cancelled);
    QVERIFY(dialog.isVisible()); // the first Escape only ends the scan
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
}

void TestMonitorWindows::mainWindowOffersTheDoctorAndShowsCounters()
{
    MainWindowRig rig;
    // A UDP profile on a port where nothing answers.
    QUdpSocket silent;
    QVERIFY(silent.bind(QHostAddress::LocalHost, 0));
    // The profile text is INI in CRLF lines, pointing a DA404E at the silent port.
    rig.addProfile(
        QStringLiteral("[Cisza]\r\nType=DA404E\r\nEngine=1\r\nRejID=1\r\nIP=127.0.0.1\r\n"
                       "Port=%1\r\n")
            .arg(silent.localPort())
            .toLatin1());
    QVERIFY(rig.startSim(QStringLiteral("DT408"), SimTransport::Rtu, QStringLiteral("Piec")));
    TfMain& window = rig.openWindow();
    auto* trend = rig.button("BtnTrend");
    auto* traffic = rig.button("BtnTraffic");
    auto* doctor = rig.button("BtnDoctor");
    QVERIFY(trend && traffic && doctor);
    // Before any connection, only the doctor button is enabled.
    QVERIFY(!trend->isEnabled() && !traffic->isEnabled() && doctor->isEnabled());

    rig.selectProfile(QStringLiteral("Cisza"));
    rig.connectSelected();
    // Trend is enabled as soon as a connection starts, before identification has finished.
    QVERIFY(trend->isEnabled());
    auto* offer = window.findChild<QWidget*>(QStringLiteral("DoctorOffer"));
    QVERIFY(offer);
    // Identification is given up to 15 s to fail, after which the doctor offer appears.
    QTRY_VERIFY_WITH_TIMEOUT(offer->isVisible(), 15000); // identification gave up
    QVERIFY(!trend->isEnabled() && doctor->isEnabled());
    QVERIFY(!rig.messages.messages.isEmpty()); // the link's "Brak odpowiedzi urządzenia"

    rig.selectProfile(QStringLiteral("Piec"));
    rig.connectSelected();
    // Starting a new connection hides the offer at once.
    QVERIFY(!offer->isVisible());
    QVERIFY(rig.waitUntilMeasuring());
    // While the device is measuring, the doctor is not offered.
    QVERIFY(trend->isEnabled() && traffic->isEnabled() && !doctor->isEnabled());
    const PanelModel& panel = rig.panel();
    // The status rows are filled in after measuring starts, so the test waits for more than four.
    QTRY_VERIFY_WITH_TIMEOUT(panel.rowCount(panel.StatusRowIndex()) > 4, 5000);
    const QModelIndex status = panel.StatusRowIndex();
    QStringList lines;
    for (int row = 0; row < panel.rowCount(status); ++row)
        lines.append(panel.index(row, 0, status).data().toString());
    // Exactly one status line carries the counters, and the first line is the connection mode.
    QVERIFY2(lines.filter(QStringLiteral("Zapytania: ")).size() == 1,
             qPrintable(lines.join(u'\n')));
    QVERIFY(lines.first().startsWith(QStringLiteral("Tryb połączenia")));

    traffic->click();
    // The traffic window is created as a child of the main window, so findChild can reach it.
    auto* trafficWindow = window.findChild<TrafficWindow*>();
    QVERIFY(trafficWindow && trafficWindow->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(trafficWindow->Model().rowCount() > 0, 5000);
    QTest::keyClick(trafficWindow, Qt::Key_Escape);
    // Escape closes the window and it is deleted, so it stops being a child of the main window.
    QTRY_VERIFY(window.findChild<TrafficWindow*>() == nullptr); // closed means gone
    trend->click();
    QVERIFY(window.findChild<TrendWindow*>());
}

// QTEST_MAIN creates the application object and runs the test slots. The moc include is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestMonitorWindows)
#include "tst_monitor_windows.moc"
