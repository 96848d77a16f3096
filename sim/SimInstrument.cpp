/*
 * Holds one virtual instrument and answers its register and text requests. A function 4 read first
 * brings the live values up to date from the time source, then reads the bank. A function 6 write
 * goes to the bank, whose written signal runs onWritten. onWritten handles a write into the
 * clock's slot and then announces the change. Name messages are applied to a copy of the texts and
 * only then committed through setTexts, which announces only real differences. The wall clock and
 * elapsed-time functions are shared by the live values and the clock handling, and tests can
 * replace both.
 */
#include "sim/SimInstrument.h"

SimInstrument::SimInstrument(QObject* parent)
    : QObject(parent)
{
    sinceStart_.start();
    // These are the default time sources; setTimeSource replaces both, so everything after this
    // reads time only through wallClock_ and elapsedMs_.
    wallClock_ = [] { return QDateTime::currentDateTime(); };
    elapsedMs_ = [this] { return sinceStart_.elapsed(); };
    // Every bank write passes through onWritten, so clock handling and the registersWritten signal
    // follow each change a master makes.
    connect(&bank_, &RegisterBank::written, this, &SimInstrument::onWritten);
}

const SettingsMirror& SimInstrument::adoptDescription(std::unique_ptr<TDevice> description)
{
    settings_ = std::make_unique<SettingsMirror>(bank_, std::move(description));
    return *settings_;
}

void SimInstrument::setTimeSource(Clock wallClock, Elapsed elapsedMs)
{
    wallClock_ = std::move(wallClock);
    elapsedMs_ = std::move(elapsedMs);
}

void SimInstrument::refreshLiveValues()
{
    live_.update(bank_, elapsedMs_(), wallClock_());
}

RegisterReply SimInstrument::handle(const RegisterRequest& request)
{
    switch (request.function) {
    case ModbusFunction::ReadInputRegisters:
        refreshLiveValues();
        return bank_.read(request.address, request.value);
    case ModbusFunction::WriteSingleRegister:
        return bank_.write(request.address, request.value);
    default:
        return RegisterReply::refused(ExceptionCode::BadFunction);
    }
}

void SimInstrument::onWritten(int slotIndex, int wordIndex)
{
    const auto clock = live_.clockAddress();
    // Only a write that lands in the slot holding the clock address moves the clock; writes
    // anywhere else only lead to the signal below.
    if (clock && bank_.slotIndexAt(*clock) == slotIndex) {
        // Masters write the highest register first: the clock is set once
        // its first word arrives, and stands still until then.
        if (wordIndex > 0) {
            // A later word came first, so the clock is frozen for kClockHoldMs from now. For
            // example, at 5000 ms elapsed it stays held until 5000 + kClockHoldMs, unless the
            // first word arrives sooner.
            live_.holdClockUntil(elapsedMs_() + LiveValues::kClockHoldMs);
        } else {
            // A hold time of 0 releases the clock. When the slot's words form a valid time, the
            // offset becomes the milliseconds from the computer's clock to that time; otherwise
            // the old offset stays.
            live_.holdClockUntil(0);
            if (const auto time = LiveValues::clockTime(bank_.slotWords(slotIndex)))
                live_.setClockOffsetMs(wallClock_().msecsTo(*time));
        }
    }
    emit registersWritten();
}

void SimInstrument::setTexts(const InstrumentTexts& texts)
{
    // Returning early on equal texts keeps a names file rewritten with the same content from
    // raising textsChanged again.
    if (texts == texts_)
        return;
    texts_ = texts;
    emit textsChanged();
}

QByteArray SimInstrument::channelNamesText() const
{
    return TextMessages::channelNamesText(texts_);
}

QByteArray SimInstrument::groupNamesText() const
{
    return TextMessages::groupNamesText(texts_);
}

bool SimInstrument::writeChannelNames(const QByteArray& message)
{
    // The copy is changed first, so a message rejected by applyNamesMessage leaves texts_
    // untouched and announces nothing.
    InstrumentTexts changed = texts_;
    if (!TextMessages::applyNamesMessage(changed, message))
        return false;
    setTexts(changed);
    return true;
}

bool SimInstrument::writeGroupNames(const QByteArray& message)
{
    InstrumentTexts changed = texts_;
    if (!TextMessages::applyGroupNamesMessage(changed, message))
        return false;
    setTexts(changed);
    return true;
}
