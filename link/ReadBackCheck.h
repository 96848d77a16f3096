// The read-back check after a send: every value the send carried (the
// review's rows) is read again from the instrument and compared with what
// was sent, so a value the instrument did not take (refused, kept, or
// changed on its own) is found at once rather than on site.
//
// Register parameters are read again through the link (TDeviceNet's
// read-back transfer, chParRead) after UM_CfgWriteEnd; channel names, units
// and the network name over UDP and Modbus TCP, and the text parameters over
// Modbus TCP, in the same transfer; on a serial instrument the names file
// on its USB disk is read again (the instrument itself takes it only after
// the USB cable is unplugged, so the file is what can be checked). A write
// that stopped (no answer) is not read back: what it did not get to is
// listed as not written, the rest as not checked.
//
// Event-driven: nothing waits. The result comes with finished() and one
// line in the event log; SettleReadBack then puts it into the device (the
// values that differ marked changed again) and into the "as read" values.
#pragma once

#include "link/ChangeReview.h"

#include <QObject>
#include <QString>
#include <QVector>

class TDeviceNet;
struct CfgWriteOutcome;
struct ReadBackData;

enum class ReadBackOutcome {
    Same,       // read back as sent
    Differs,    // the instrument holds something else
    NotWritten, // the write stopped, or the instrument refused it
    NotChecked  // not read back (the write stopped, no answer, the clock runs)
};

struct ReadBackItem
{
    ReviewRow row;       // as sent
    ParameterValue sent; // register and text rows: the value as sent
    ReadBackOutcome outcome = ReadBackOutcome::NotChecked;
    QString readBack;       // the text read back as shown (passwords hidden); empty when not read
    QString readBackRaw;    // the same, passwords included
    QVector<quint16> words; // register rows: the words read back
};

struct ReadBackResult
{
    QVector<ReadBackItem> items;

    int Count(ReadBackOutcome outcome) const;
    // Items that did not arrive as sent: differing or not written.
    int Problems() const
    {
        return Count(ReadBackOutcome::Differs) + Count(ReadBackOutcome::NotWritten);
    }
    // The event log's line for the instrument named deviceName.
    QString LogLine(const QString& deviceName) const;
};

class ReadBackCheck : public QObject
{
    Q_OBJECT

public:
    explicit ReadBackCheck(TDeviceNet& link, QObject* parent = nullptr);

    // At the press, after DropUnchangedMarks and before anything is sent:
    // the rows that go out, with their values as sent. Rows the connection
    // does not carry are left out.
    void Expect(const ChangeReview& review);
    // The send started no configuration write (only texts changed, or the
    // names write failed): the check starts now.
    void NoRegisterWrite();
    // Nothing was sent after all (the names write failed first): no check.
    void Cancel() { state_ = State::Idle; }
    // The check waits for the write's end or reads back.
    bool Running() const { return state_ != State::Idle; }

signals:
    void finished(const ReadBackResult& result);

private:
    enum class State { Idle, AwaitingWriteEnd, Reading };

    void onCfgWriteEnd();
    void startReading(const CfgWriteOutcome* write);
    void onReadBackEnded(const ReadBackData& data);
    void compareNamesFile();
    void finish();

    TDeviceNet& link_;
    State state_ = State::Idle;
    ReadBackResult result_;
};

// Puts a check's result into the device and the values "as read": a value
// read back as sent becomes the value the instrument holds; one that
// differs keeps the value the user asked for, marked changed so it is sent
// again, and the instrument's own value becomes the one read; one not
// written stays marked changed. Returns the parameters and channels marked
// changed again.
QVector<TParametr*> SettleReadBack(TChannel& device, DeviceValues& asRead,
                                   const ReadBackResult& result);
