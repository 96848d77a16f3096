// What one press of "Zatwierdź zmiany" handed over to the instrument, so
// the editor shows as sent only what reached it.
//
// At the press, after the names write, every parameter still marked changed
// is either a register parameter the configuration write takes over, or a
// value nothing carried (a names file the disk no longer holds, a text
// parameter the UDP form does not carry). When the link reports the end of
// the write, the front end has cleared every changed flag; what was not
// written by then (the write gave up at a parameter, or a value was edited
// while the write ran) is marked changed again so it is neither shown as
// sent nor lost at close.
#pragma once

#include <QSet>
#include <QVector>

class TDevice;
class TParametr;

class SendBookkeeping
{
public:
    // The press: takes stock of the device after the names write. `writing`:
    // the configuration write was started.
    void Begin(const TDevice& device, bool writing);
    // Whether the row of p may turn grey at the press: p was handed over.
    bool HandedOver(const TParametr* p) const;
    bool WriteRunning() const { return running_; }
    // An edit while the write runs: p waits for the next send.
    void NoteEdited(TParametr* p);
    // The write's end. complete: every register the write took over was
    // written; otherwise it stopped at table index stoppedAt (that parameter
    // and the later ones it held are unwritten). Marks what is still to
    // send changed again and returns it.
    QVector<TParametr*> Finish(bool complete, int stoppedAt);

private:
    struct Pending
    {
        TParametr* parameter;
        int index;
    };

    bool running_ = false;
    QVector<Pending> written_;       // register parameters the write takes over
    QSet<TParametr*> notHandedOver_; // changed at the press, carried by nothing
    QSet<TParametr*> editedMeanwhile_;
};
