// One virtual instrument: its register map, the values that change by
// themselves, and its texts. Answers register requests and the family's
// text requests the same way for every transport.
#pragma once

#include "sim/InstrumentTexts.h"
#include "sim/LiveValues.h"
#include "sim/ModbusTypes.h"
#include "sim/RegisterBank.h"
#include "sim/SettingsMirror.h"

#include <QElapsedTimer>
#include <QObject>
#include <functional>
#include <memory>

class SimInstrument : public QObject
{
    Q_OBJECT
public:
    explicit SimInstrument(QObject* parent = nullptr);

    RegisterBank& bank() { return bank_; }
    const RegisterBank& bank() const { return bank_; }
    LiveValues& liveValues() { return live_; }
    const LiveValues& liveValues() const { return live_; }

    // The description the instrument is built from; its parameter values
    // follow the registers from now on. Kept for the instrument's life.
    const SettingsMirror& adoptDescription(std::unique_ptr<TDevice> description);
    // Null until a description was adopted.
    const SettingsMirror* settings() const { return settings_.get(); }

    // Function 4 reads (live values brought up to date first), function 6
    // writes, anything else refused as a bad function.
    RegisterReply handle(const RegisterRequest& request);

    const InstrumentTexts& texts() const { return texts_; }
    // Replaces all texts (restored state, a changed names file); announces
    // a change only when something differs.
    void setTexts(const InstrumentTexts& texts);
    QByteArray channelNamesText() const;
    QByteArray groupNamesText() const;
    // False when the message's length is wrong; the texts stay as they were.
    bool writeChannelNames(const QByteArray& message);
    bool writeGroupNames(const QByteArray& message);

    // For tests: the time base of the live values.
    using Clock = std::function<QDateTime()>;
    using Elapsed = std::function<qint64()>;
    void setTimeSource(Clock wallClock, Elapsed elapsedMs);
    void refreshLiveValues();

signals:
    // A master changed a register (not the instrument itself).
    void registersWritten();
    void textsChanged();

private:
    void onWritten(int slotIndex, int wordIndex);

    RegisterBank bank_;
    std::unique_ptr<SettingsMirror> settings_;
    LiveValues live_;
    InstrumentTexts texts_;
    QElapsedTimer sinceStart_;
    Clock wallClock_;
    Elapsed elapsedMs_;
};
