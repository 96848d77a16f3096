// Scenes of sending safely, on the parameter editor after a full read of a
// virtual instrument over Modbus TCP: the review before a send, the search
// and "Tylko zmienione" filtering the tree, the read-back check finding a
// value the instrument kept, the list of snapshots to go back to, a
// configuration edited without an instrument, and the first pages of the
// commissioning report (rendered with pdftoppm).
#include "EditorScene.h"
#include "ShotRun.h"
#include "model/ConfigFolder.h"
#include "report/CommissioningReport.h"
#include "report/ReportPdf.h"
#include "ui/editor/ChangeReviewDialog.h"
#include "ui/editor/OfflineEditing.h"
#include "ui/editor/ParamMarkup.h"
#include "ui/editor/ParamTreeModel.h"
#include "ui/editor/ParamTreeView.h"
#include "ui/editor/SafeSend.h"
#include "ui/editor/SnapshotDialog.h"
#include "ui/editor/TfEditParam.h"
#include "util/Translate.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The editor over a DT416T whose parameters have been read.
class SafeScene : public EditorScene
{
public:
    using EditorScene::EditorScene;

    bool Open(const QStringList& simArguments = {})
    {
        return EditorScene::Open(QStringLiteral("DT416T"), false, simArguments, QSize(940, 700));
    }

    // A value as the user types it into its row.
    void Type(const QString& key, const QString& text)
    {
        Model()->UpdateValue(key, text);
        shot_.settle(50);
    }
    void Click(const QString& button)
    {
        QTest::mouseClick(editor->findChild<QToolButton*>(button), Qt::LeftButton);
        shot_.settle();
    }
    template <typename Dialog> Dialog* Open() const
    {
        for (Dialog* dialog : editor->findChildren<Dialog*>()) {
            if (dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }
    // Sends the edits through the review and waits for the read-back check.
    bool Send()
    {
        Click(QStringLiteral("BtnOk"));
        auto* review = Open<ChangeReviewDialog>();
        if (!review) {
            shot_.failure = QStringLiteral("no review");
            return false;
        }
        QTest::mouseClick(review->findChild<QPushButton*>(QStringLiteral("BtnReviewSend")),
                          Qt::LeftButton);
        const QString checked = Tr("Odczyt kontrolny");
        const qsizetype before = log.filter(checked).size();
        return shot_.waitFor([&] { return log.filter(checked).size() > before; }, 20000);
    }

};

} // namespace

// The review of a send: numbers, a choice and a channel's name.
DELVO_SHOT_SCENE("safe_review")
{
    SafeScene scene(shot);
    if (!scene.Open())
        return false;
    scene.Type(QStringLiteral("Hi2"), QStringLiteral("75.5"));
    scene.Type(QStringLiteral("AlSet1"), QStringLiteral("850.0"));
    const ParamTreeModel* model = scene.Tree()->TreeModel();
    const auto link =
        ParamMarkup::FindValueLink(model->Markup(model->IndexOfKey(QStringLiteral("AlMode2"))));
    const QStringList items = link ? ParamMarkup::MenuItems(link->props) : QStringList();
    if (items.size() > 1)
        scene.Type(QStringLiteral("AlMode2"), items.last());
    scene.Type(QStringLiteral("T1_name"), QStringLiteral("Piec 1 strefa górna"));
    scene.Type(QStringLiteral("T1_unit"), QStringLiteral("°C"));
    scene.Click(QStringLiteral("BtnOk"));
    auto* review = scene.Open<ChangeReviewDialog>();
    if (!review) {
        shot.failure = QStringLiteral("no review");
        return false;
    }
    shot.settle();
    return shot.save(review, QStringLiteral("safe_review"));
}

// A search within the changed rows, and the read-back check's finding of a
// value the instrument kept (AlSet2 keeps its register).
DELVO_SHOT_SCENE("safe_filter")
{
    TDevice description;
    description.sNameDeviceID = QStringLiteral("DT416T");
    if (!description.ReadDeviceFromXML(QStringLiteral(DELVO_DATA_DIR "/devicecfg/"),
                                       ParTypeSet::all())) {
        shot.failure = QStringLiteral("description");
        return false;
    }
    SafeScene scene(shot);
    if (!scene.Open({QStringLiteral("--keep-at"),
                     QString::number(description.FindPar(QStringLiteral("AlSet2"))->adr)}))
        return false;
    for (const char* key : {"AlSet2", "Hi3"}) {
        scene.Select(QLatin1String(key));
        scene.Click(QStringLiteral("UstawMax"));
    }
    if (!scene.Send())
        return false;
    for (const char* key : {"AlSet1", "AlSet4", "Hi5"}) {
        scene.Select(QLatin1String(key));
        scene.Click(QStringLiteral("UstawMax"));
    }
    auto* search = scene.editor->findChild<QLineEdit*>(QStringLiteral("EdtSearch"));
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("alarm"));
    QTest::mouseClick(scene.editor->findChild<QCheckBox*>(QStringLiteral("ChBxChangedOnly")),
                      Qt::LeftButton, {}, QPoint(4, 8));
    shot.settle();
    return shot.save(scene.editor.get(), QStringLiteral("safe_filter"));
}

// The snapshots to go back to, after two sends.
DELVO_SHOT_SCENE("safe_snapshots")
{
    SafeScene scene(shot);
    if (!scene.Open())
        return false;
    scene.Type(QStringLiteral("Hi2"), QStringLiteral("75.5"));
    scene.Type(QStringLiteral("T2_name"), QStringLiteral("Suszarnia"));
    if (!scene.Send())
        return false;
    scene.Select(QStringLiteral("AlSet3"));
    scene.Click(QStringLiteral("UstawMax"));
    if (!scene.Send())
        return false;
    scene.Click(QStringLiteral("BtnRollback"));
    auto* dialog = scene.Open<SnapshotDialog>();
    if (!dialog) {
        shot.failure = QStringLiteral("no snapshot list");
        return false;
    }
    shot.settle();
    return shot.save(dialog, QStringLiteral("safe_snapshots"));
}

// A configuration folder opened without an instrument.
DELVO_SHOT_SCENE("safe_offline")
{
    SafeScene scene(shot);
    if (!scene.Open())
        return false;
    const QString folder =
        QDir(scene.settings->Folders().DataFolder).filePath(QStringLiteral("piec"));
    QDir().mkpath(folder);
    TChannel& device = scene.link->channel();
    SaveConfigFolder(device, folder, device.name);
    scene.editor->hide();
    QWidget window;
    auto* offline = new OfflineEditing(*scene.settings, window);
    offline->OpenFolder(folder);
    TfEditParam* editor = offline->Editor();
    if (!editor) {
        shot.failure = QStringLiteral("no offline editor");
        return false;
    }
    editor->resize(940, 700);
    auto* tree = editor->findChild<ParamTreeView*>(QStringLiteral("ParamTree"));
    tree->TreeModel()->UpdateValue(QStringLiteral("Hi1"), QStringLiteral("1200.0"));
    shot.settle();
    const bool saved = shot.save(editor, QStringLiteral("safe_offline"));
    delete offline;
    return saved;
}

// The first pages of the commissioning report after a send.
DELVO_SHOT_SCENE("safe_report")
{
    SafeScene scene(shot);
    if (!scene.Open())
        return false;
    scene.Type(QStringLiteral("Hi2"), QStringLiteral("75.5"));
    scene.Type(QStringLiteral("T1_name"), QStringLiteral("Piec 1"));
    if (!scene.Send())
        return false;
    ReportHeader header = ReportHeaderFor(*scene.link, false);
    header.technician = QStringLiteral("Jan Kowalski");
    header.note = Tr("Raport z uruchomienia urządzenia") + QStringLiteral(": DT416T, ") +
                  QStringLiteral("Kotłownia 2, 2024.");
    // The editor's last send is what the report lists; rebuilt here from the
    // review the editor showed would duplicate it, so the editor's own is used.
    const auto* last = scene.editor->findChild<SafeSend*>();
    const CommissioningReport report =
        BuildCommissioningReport(scene.link->channel(), scene.link->EngineType1(), header,
                                 last && last->Last() ? &*last->Last() : nullptr);
    QTemporaryDir scratch;
    const QString pdf = scratch.filePath(QStringLiteral("raport.pdf"));
    QString error;
    if (!WriteReportPdf(report, pdf, error)) {
        shot.failure = error;
        return false;
    }
    // The first two pages, and the last one with the send's changes.
    const auto render = [&](int page, const QString& name) {
        QProcess pdftoppm;
        const QString prefix = scratch.filePath(name);
        pdftoppm.start(QStringLiteral("pdftoppm"),
                       {QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-png"),
                        QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(page),
                        QStringLiteral("-l"), QString::number(page), pdf, prefix});
        if (!pdftoppm.waitForFinished(30000) || pdftoppm.exitCode() != 0) {
            shot.failure = QStringLiteral("pdftoppm (poppler-utils) failed or is missing");
            return false;
        }
        QLabel picture;
        const QPixmap image(prefix + QStringLiteral(".png"));
        picture.setPixmap(image);
        picture.resize(image.size());
        return !image.isNull() && shot.save(&picture, name);
    };
    int pages = 0;
    {
        QProcess pdfinfo;
        pdfinfo.start(QStringLiteral("pdfinfo"), {pdf});
        pdfinfo.waitForFinished(30000);
        const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                               .match(QString::fromUtf8(pdfinfo.readAllStandardOutput()));
        pages = match.hasMatch() ? match.captured(1).toInt() : 0;
    }
    if (pages < 3) {
        shot.failure = QStringLiteral("the report has fewer pages than expected");
        return false;
    }
    return render(1, QStringLiteral("safe_report_page1")) &&
           render(2, QStringLiteral("safe_report_page2")) &&
           render(pages, QStringLiteral("safe_report_last"));
}
