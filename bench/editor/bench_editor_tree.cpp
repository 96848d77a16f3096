// The parameter editor on a generated instrument of 5,000 parameters (100
// input channels, each with its input type and decimal point, and 4,800
// number settings): the time to build its tree (the rows and their markup
// alone, and the whole window as the main window opens it), and the time to
// apply one edit typed into the tree (stored, shown, dependents refreshed,
// the visible rows repainted), for a number and for an input type whose
// change every channel's decimal places follow. Targets: the tree under
// 200 ms, one edit under 16 ms (one frame). Prints medians of several runs.
#include "GeneratedInstrument.h"
#include "MedianTime.h"
#include "support/RecordingMessages.h"

#include "app/AppSettings.h"
#include "link/TDeviceNet.h"
#include "ui/editor/ParamTreeBuilder.h"
#include "ui/editor/ParamTreeModel.h"
#include "ui/editor/ParamTreeView.h"
#include "ui/editor/TfEditParam.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kRuns = 15;

void Report(const char* what, double ms, double targetMs)
{
    std::printf("%-58s %8.2f ms  (target < %.0f ms: %s)\n", what, ms, targetMs,
                ms < targetMs ? "met" : "MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    RecordingMessages messages;
    QTemporaryDir data;
    const GeneratedInstrument instrument = FiveThousandParameters();
    if (const QString error = writeGeneratedInstrument(data.path(), instrument); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QString devicecfg = data.path() + QStringLiteral("/devicecfg/");
    TDeviceNet link(1, nullptr, 1000, 10000, 1, 19200, devicecfg, [](const QString&) {});
    TChannel& device = link.channel();
    device.sNameDeviceID = instrument.typeName;
    if (!device.ReadCfgFromXMLFile(devicecfg)) {
        std::fprintf(stderr, "description not loaded\n");
        return 1;
    }
    std::printf("instrument: %d parameters, %d data entries\n", device.NrOfPar(),
                device.NrOfData());

    ParamTreeModel model;
    const double buildMs =
        MedianMs([&] { BuildParamTree(model, device, link.EngineType1()); }, kRuns);
    std::printf("tree rows: %d\n", model.RowCount());
    Report("tree rows and markup (BuildParamTree)", buildMs, 200);

    QTemporaryDir program;
    QFile settingsFile(program.path() + QStringLiteral("/DelvoCFG.ini"));
    settingsFile.open(QIODevice::WriteOnly);
    settingsFile.write("[Konfiguracja]\r\nIDinfo=0\r\n");
    settingsFile.close();
    AppSettings settings;
    if (!settings.OpenSettings(program.path() + u'/')) {
        std::fprintf(stderr, "settings not opened\n");
        return 1;
    }
    const double windowMs = MedianMs(
        [&] {
            TfEditParam editor(link, settings);
            editor.resize(900, 700);
            editor.show();
            QCoreApplication::processEvents();
        },
        5);
    Report("the editor window with its tree, shown", windowMs, 200);

    TfEditParam editor(link, settings);
    editor.resize(900, 700);
    editor.show();
    QCoreApplication::processEvents();
    auto* tree = editor.findChild<ParamTreeView*>(QStringLiteral("ParamTree"));
    ParamTreeModel* treeModel = tree->TreeModel(); // the view shows it through the search filter
    const auto edit = [&](const QString& key, const QStringList& texts) {
        int next = 0;
        return MedianMs(
            [&] {
                treeModel->UpdateValue(key, texts[next++ % texts.size()]);
                QCoreApplication::sendPostedEvents(); // the editor takes the edit
                tree->viewport()->repaint();
            },
            kRuns);
    };
    tree->scrollTo(tree->ViewIndex(treeModel->IndexOfKey(QStringLiteral("P10"))));
    Report("one number typed (P10)",
           edit(QStringLiteral("P10"), {QStringLiteral("12"), QStringLiteral("13")}), 16);
    tree->scrollTo(tree->ViewIndex(treeModel->IndexOfKey(QStringLiteral("Input50"))));
    Report("one input type chosen (Input50, dependents refreshed)",
           edit(QStringLiteral("Input50"), {QStringLiteral("4-20 mA"), QStringLiteral("Pt100")}),
           16);
    return 0;
}
