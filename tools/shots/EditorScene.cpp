/*
 * Builds the parameter editor for a screenshot scene over a simulator. Open makes a fresh program
 * folder, starts the simulator, creates the link, plugs it in through a profile pointing at the
 * simulator's loopback port, waits for measurements and then for one full parameter read, and only
 * then shows the editor. Tree, Model and Select work only after a successful Open, since they go
 * through editor.
 */
#include "EditorScene.h"

#include "ShotRun.h"
#include "link/LinkConnection.h"
#include "link/ParameterTexts.h"
#include "ui/editor/ParamTreeModel.h"
#include "ui/editor/ParamTreeView.h"

bool EditorScene::Open(const QString& type, bool overUdp, const QStringList& simArguments,
                       QSize editorSize)
{
    settings = std::make_unique<AppSettings>([](int) { return true; });
    if (!settings->OpenSettings(shot_.makeProgramFolder())) {
        shot_.failure = QStringLiteral("settings");
        return false;
    }
    settings->ChooseLanguage();
    settings->MainSettings()->WriteBool(QStringLiteral("Konfiguracja"), QStringLiteral("IDinfo"),
                                        false);
    SimProcess* sim = shot_.startSim(
        QStringList{QStringLiteral("--type"), type,
                    overUdp ? QStringLiteral("--udp-port") : QStringLiteral("--tcp-port"),
                    QStringLiteral("0")} +
        simArguments);
    if (!sim)
        return false;
    EngineOptions options;
    options.udpLocalPort = 0;
    link = CreateProgramLink(
        nullptr, 1000, settings->Folders().DeviceCfgFolder,
        [this](const QString& line) { log << line; }, settings->UiLang(), options);
    ConnectionSettings profile;
    profile.section = QStringLiteral("Kotłownia");
    profile.type = type;
    // 1 selects UDP and 2 TCP, matching the port chosen below.
    profile.engine = overUdp ? 1 : 2;
    profile.ip = QStringLiteral("127.0.0.1");
    profile.port = QString::number(overUdp ? sim->udpPort() : sim->tcpPort());
    // the main window's part at the end of a write, ahead of the editor's
    QObject::connect(link.get(), &TDeviceNet::UM_CfgWriteEnd, link.get(),
                     [this] { link->channel().ClearChanged(); });
    // Counted so Open can wait for the full read it starts itself.
    QObject::connect(link.get(), &TDeviceNet::UM_ParReadEnd, [this] { ++fullReadsEnded; });
    PlugIn(*link, profile, settings->Folders().DataFolder + QStringLiteral("device.ini"), 1000);
    // Waits the default 10 seconds for the link to start measuring.
    if (!shot_.waitFor([&] { return link->monitstart; })) {
        shot_.failure = QStringLiteral("no measurements");
        return false;
    }
    link->StartFullRead();
    // A full read gets 30 seconds.
    if (!shot_.waitFor([&] { return fullReadsEnded > 0; }, 30000)) {
        shot_.failure = QStringLiteral("no full read");
        return false;
    }
    FillTextParameters(*link);
    editor = std::make_unique<TfEditParam>(*link, *settings);
    editor->resize(editorSize);
    editor->show();
    shot_.settle();
    return true;
}

ParamTreeView* EditorScene::Tree() const
{
    return editor->findChild<ParamTreeView*>(QStringLiteral("ParamTree"));
}

ParamTreeModel* EditorScene::Model() const
{
    return Tree()->TreeModel();
}

void EditorScene::Select(const QString& key)
{
    // The model index is mapped to the view's index before it is selected and scrolled.
    const QModelIndex row = Tree()->ViewIndex(Model()->IndexOfKey(key));
    Tree()->setFocus();
    Tree()->setCurrentIndex(row);
    Tree()->scrollTo(row, QAbstractItemView::PositionAtCenter);
    shot_.settle(50);
}
