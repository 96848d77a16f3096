// One connected instrument as the link sees it: its description (TDevice)
// plus the state of the order machine for it.
#pragma once

#include "comm/EngineTypes.h"
#include "link/LinkTypes.h"
#include "model/TDevice.h"

class TChannel : public TDevice
{
public:
    explicit TChannel(int nr);

    void Start() { state = ChState::chStart; }
    void Stop();
    void Replay(const QString& s) { sReplay1 = s; }

    // Loads the description of sNameDeviceID from the folder with every
    // kind of parameter; false instead of an error.
    bool ReadCfgFromXMLFile(const QString& path);

    // Back to the state of a fresh connection.
    void ResetForConnect();

    // Clears the changed mark of every parameter and measured value: what
    // follows the end of a configuration write (UM_CfgWriteEnd).
    void ClearChanged();

    int nr = 0;
    QString name;
    int adrModbus = 1;
    bool activeMonit = false;
    bool activeRecord = false;
    int NoReplay = 0;
    ChState state = ChState::chStart;
    ChBreak break_ = ChBreak::chBrNo;
    int breakPar = 0;
    bool ConfigEnabled = false;
    int InpRead = 0;
    int DotRead = 0;
    int ixParInit = 0;
    QString sReplay1;
    // The outcome of the channel's last request, for decisions that must not
    // read the translated sReplay1; ansOk before the first.
    AnswerKind lastAnswer = AnswerKind::ansOk;
};
