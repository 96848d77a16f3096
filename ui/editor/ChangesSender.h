// "Zatwierdź zmiany" apart from the widgets: the names, units and text
// parameters go first (ZapiszNazwy, link/NamesWriter), then the link writes
// the changed register parameters while the window stays usable. What the
// press handed over is kept (SendBookkeeping) so the window shows as sent
// only what reached the instrument.
//
// A press while an earlier one is under way would restart the link's write
// under it, so Busy() tells the window to wait for the end report.
#pragma once

#include "ui/editor/SendBookkeeping.h"

#include <QVector>

class TDeviceNet;
class TParametr;

class ChangesSender
{
public:
    explicit ChangesSender(TDeviceNet& link) : link_(link) {}

    enum class Outcome {
        NamesFailed,   // the names write failed (the user was told): nothing more was sent
        Writing,       // the link writes; its end report follows
        NothingToWrite // no register parameter was changed
    };
    // The press. clockFromComputer: a clock the link writes takes the
    // computer's date and time.
    Outcome Send(bool clockFromComputer);

    bool Busy() const { return writingNames_ || book_.WriteRunning(); }
    // The names write lets events run while it waits on the network.
    bool WritingNames() const { return writingNames_; }
    // After Send: whether p's row may turn grey (p was handed over).
    bool HandedOver(const TParametr* p) const { return book_.HandedOver(p); }
    // An edit while the link writes: p waits for the next press.
    void NoteEdited(TParametr* p) { book_.NoteEdited(p); }
    // The link's end report (UM_CfgWriteEnd), after the front end cleared
    // every changed flag: what is still to send, marked changed again.
    // Empty when no write of this sender was running.
    QVector<TParametr*> WriteEnded();

private:
    TDeviceNet& link_;
    SendBookkeeping book_;
    bool writingNames_ = false;
};
