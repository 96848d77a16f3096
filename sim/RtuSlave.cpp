/*
 * Gathers bytes from the pty into frame_ and restarts a single-shot precise timer on every chunk.
 * When the timer fires after the inter-frame gap, the gathered bytes count as one frame. onSilence
 * filters that frame by line speed, CRC and address, and logs it. It then has the pipeline admit
 * and answer it, and passes the encoded reply to deliver, which writes it back to the pty.
 */
#include "sim/RtuSlave.h"

#include "sim/RequestPipeline.h"
#include "sim/RtuFrames.h"
#include "sim/WireBytes.h"
#include "util/Translate.h"

#include <cmath>

namespace {
const QString kTransport = QStringLiteral("RTU");
// Longer than any Modbus RTU frame: what piles up beyond it is line noise.
constexpr qsizetype kMaxFrame = 256;
constexpr uint8_t kBroadcast = 0;
} // namespace

RtuSlave::RtuSlave(RequestPipeline& pipeline, uint8_t address, int baud, QObject* parent, bool strictBaud)
    : QObject(parent)
    , pipeline_(pipeline)
    , address_(address)
    , baud_(baud)
    , strictBaud_(strictBaud)
    , port_(this)
{
    silence_.setSingleShot(true);
    silence_.setTimerType(Qt::PreciseTimer);
    silence_.setInterval(frameGapMs(baud));
    connect(&silence_, &QTimer::timeout, this, &RtuSlave::onSilence);
    connect(&port_, &PtyPort::received, this, &RtuSlave::onBytes);
}

int RtuSlave::frameGapMs(int baud)
{
    // 3.5 characters of 11 bits; above 19200 baud Modbus fixes 1.75 ms.
    const double gap = baud > 19200 ? 1.75 : 3.5 * 11.0 * 1000.0 / std::max(baud, 1);
    return std::max(2, int(std::ceil(gap)));
}

QString RtuSlave::start(const QString& linkPath)
{
    QString error = port_.open();
    // The symlink is tried only after the pty opened.
    if (error.isEmpty() && !linkPath.isEmpty())
        error = port_.makeLink(linkPath);
    return error;
}

void RtuSlave::onBytes(const QByteArray& bytes)
{
    frame_ += bytes;
    // Only the newest 256 bytes are kept, so endless noise cannot grow the buffer.
    if (frame_.size() > kMaxFrame)
        frame_ = frame_.right(kMaxFrame);
    // Restarting the timer on each chunk measures the gap from the last byte received.
    silence_.start();
}

void RtuSlave::onSilence()
{
    // The buffer is emptied before any early return, so the next frame starts clean.
    const QByteArray frame = std::exchange(frame_, {});
    if (strictBaud_) {
        // A speed the port cannot report becomes 0. That never equals a positive baud, so the
        // frame is skipped.
        const int speed = port_.lineSpeed().value_or(0);
        if (speed != baud_) {
            pipeline_.log().note(kTransport, Tr("ramka przy prędkości %1 bit/s pominięta").arg(speed));
            return;
        }
    }
    const auto request = RtuFrames::parseRequest(frame);
    if (!request) {
        pipeline_.log().note(kTransport, Tr("ramka pominięta (błędna długość lub suma CRC)") + QStringLiteral(": ")
                                             + WireBytes::hex(frame));
        return;
    }
    if (request->unit != address_ && request->unit != kBroadcast) {
        pipeline_.log().note(kTransport, Tr("ramka do innego urządzenia (%1) pominięta").arg(request->unit));
        return;
    }
    // The frame is logged as received before admit, so frames still appear in the log while the
    // instrument is silent.
    pipeline_.log().received(kTransport, frame, describeRequest(*request));
    const auto decision = pipeline_.admit(kTransport);
    if (!decision)
        return;
    // A broadcast is counted by admit but never answered; only a write is carried out.
    if (request->unit == kBroadcast) {
        if (request->function == ModbusFunction::WriteSingleRegister)
            pipeline_.answer(*request);
        pipeline_.log().note(kTransport, Tr("rozgłoszenie: bez odpowiedzi"));
        return;
    }
    const RegisterReply reply = pipeline_.answer(*request);
    // Passing `this` as context means a delayed reply is lost if the slave is destroyed first.
    pipeline_.deliver(kTransport, RtuFrames::encodeReply(*request, reply), describeReply(*request, reply),
                      *decision, true, this, [this](const QByteArray& bytes) { port_.write(bytes); });
}
