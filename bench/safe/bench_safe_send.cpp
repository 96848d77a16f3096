// Sending safely on a generated instrument of 5,000 parameters (100 input
// channels with their input type and decimal point, 4,800 number
// settings), every value edited: the time to build the review, to take a
// snapshot (the instrument as read saved as a configuration folder), to
// tell what changed since one snapshot (the snapshot list does it once per
// snapshot, up to 50), to filter the editor's tree by a typed search and by
// "Tylko zmienione", and to write the commissioning report's PDF. Prints
// medians of several runs and the report's size in pages.
#include "GeneratedInstrument.h"
#include "MedianTime.h"
#include "support/RecordingMessages.h"

#include "link/ChangeReview.h"
#include "link/TChannel.h"
#include "model/DeviceValues.h"
#include "model/Snapshots.h"
#include "report/CommissioningReport.h"
#include "report/ReportPdf.h"
#include "ui/editor/ParamTreeBuilder.h"
#include "ui/editor/ParamTreeFilter.h"
#include "ui/editor/ParamTreeModel.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kRuns = 7;

// Every row the filter lets through, counted as a view would walk them.
int ShownRows(const QAbstractItemModel& model, const QModelIndex& parent = {})
{
    int rows = model.rowCount(parent);
    for (int r = 0, n = rows; r < n; ++r)
        rows += ShownRows(model, model.index(r, 0, parent));
    return rows;
}

void Print(const char* what, double ms)
{
    std::printf("%-62s %9.2f ms\n", what, ms);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    RecordingMessages messages;
    QTemporaryDir data;
    const GeneratedInstrument instrument = FiveThousandParameters();
    if (const QString error = writeGeneratedInstrument(data.path(), instrument); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    TChannel device(0);
    device.sNameDeviceID = instrument.typeName;
    device.lang = QStringLiteral("pl");
    if (!device.ReadCfgFromXMLFile(data.filePath(QStringLiteral("devicecfg/")))) {
        std::fprintf(stderr, "description not loaded\n");
        return 1;
    }
    device.InpRead = instrument.channels;
    device.chNamesSource = chNamesSourceType::nsTCP;
    const DeviceValues asRead = DeviceValues::Capture(device);
    for (const auto& p : device.par) {
        if (ParKinds::Numeric.contains(p->typ) && !p->readonly) {
            p->setVal(p->val() == p->max() ? p->min() : p->max());
            p->changed = true;
        }
    }
    std::printf("%d parameters, %d channels\n", device.NrOfPar(), instrument.channels);

    ChangeReview review;
    Print("review of every value edited",
          MedianMs([&] { review = BuildChangeReview(device, asRead, {}); }, kRuns));
    std::printf("  %lld rows\n", qlonglong(review.rows.size()));

    QTemporaryDir snapshots;
    SnapshotStore store(snapshots.path());
    int taken = 0;
    Print("snapshot of the instrument as read",
          MedianMs(
              [&] {
                  const DeviceValues values = asRead;
                  // a value of its own each time, so no run is skipped as equal
                  device.par.front()->tval.wr[0] = quint16(taken);
                  store.Take(device, DeviceValues::Capture(device), QStringLiteral("Bench"),
                             SnapshotReason::BeforeSend,
                             QDateTime::currentDateTime().addSecs(++taken));
              },
              kRuns));
    const QVector<SnapshotInfo> list = store.List(QStringLiteral("Bench"));
    Print("what changed since one snapshot",
          MedianMs([&] { ChangedSince(device, asRead, list.first()); }, kRuns));
    const QVector<SnapshotInfo> fifty(50, list.first());
    Print("what changed since each of 50 snapshots (the snapshot list)",
          MedianMs([&] { ChangedSince(device, asRead, fifty); }, 3));

    ParamTreeModel tree;
    BuildParamTree(tree, device, tEngineType::etTCP);
    tree.MarkChangedWhere([](const TParametr* p) { return p->changed && p->Name.endsWith(u'7'); });
    ParamTreeFilter filter;
    filter.setSourceModel(&tree);
    int query = 0;
    Print("the tree filtered by a typed search (5,200 rows)",
          MedianMs(
              [&] {
                  filter.SetQuery(query++ % 2 ? QStringLiteral("wejscie 5")
                                              : QStringLiteral("p12"));
                  ShownRows(filter);
              },
              kRuns));
    filter.SetQuery(QString());
    Print("the tree filtered to the changed rows",
          MedianMs([&] { filter.SetChangedOnly(query++ % 2 == 0); }, kRuns));

    ReportHeader header;
    header.type = instrument.typeName;
    header.time = QDateTime::currentDateTime();
    LastSend send{header.time, review, std::nullopt};
    const QString pdf = snapshots.filePath(QStringLiteral("report.pdf"));
    QString error;
    Print("commissioning report PDF, every parameter and change",
          MedianMs(
              [&] {
                  const CommissioningReport report =
                      BuildCommissioningReport(device, tEngineType::etTCP, header, &send);
                  WriteReportPdf(report, pdf, error);
              },
              3));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (info.waitForFinished(30000)) {
        const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                               .match(QString::fromUtf8(info.readAllStandardOutput()));
        if (pages.hasMatch())
            std::printf("  %s pages\n", qPrintable(pages.captured(1)));
    }
    return 0;
}
