// The parameter editor as the main window opens it: over a virtual
// instrument whose full parameter read has ended, with the main window's
// part at the end of a write. The editor and sending
// scenes both start from here.
#pragma once

#include "app/AppSettings.h"
#include "link/TDeviceNet.h"
#include "support/RecordingMessages.h"
#include "ui/editor/TfEditParam.h"

#include <QSize>
#include <QStringList>

#include <memory>

class ParamTreeModel;
class ParamTreeView;
class ShotRun;

class EditorScene
{
public:
    explicit EditorScene(ShotRun& shot) : shot_(shot) {}

    // Starts a simulator of the type on loopback TCP (or UDP), connects,
    // reads every parameter and shows the editor at the given size.
    bool Open(const QString& type, bool overUdp, const QStringList& simArguments, QSize editorSize);

    ParamTreeView* Tree() const;
    ParamTreeModel* Model() const;
    // Puts the row of a parameter in the middle of the view and selects it.
    void Select(const QString& key);

    RecordingMessages messages; // no message box may stop a scene
    QStringList log;            // the link's event log lines
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<TDeviceNet> link;
    std::unique_ptr<TfEditParam> editor;
    int fullReadsEnded = 0;

protected:
    ShotRun& shot_;
};
