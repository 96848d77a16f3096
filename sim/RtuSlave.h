// Modbus RTU slave on the simulator's pseudo-terminal. A frame is what
// arrives between two silences of 3.5 character times at the nominal baud
// rate (at least the Modbus minimum of 1.75 ms, rounded up to whole
// milliseconds). Frames with a wrong CRC and frames for other addresses are
// ignored; a broadcast (address 0) write is carried out without an answer.
#pragma once

#include "sim/PtyPort.h"

#include <QTimer>

class RequestPipeline;

class RtuSlave : public QObject
{
    Q_OBJECT
public:
    // strictBaud: frames are taken only while the master has set the line
    // to baud; at any other speed a real UART would read noise.
    RtuSlave(RequestPipeline& pipeline, uint8_t address, int baud, QObject* parent = nullptr,
             bool strictBaud = false);

    // Creates the pty (and the symlink when `linkPath` is not empty); an
    // empty string on success, else the reason.
    QString start(const QString& linkPath);
    QString path() const { return port_.slavePath(); }
    QString linkPath() const { return port_.linkPath(); }

    // Silence that ends a frame at `baud`, in whole milliseconds.
    static int frameGapMs(int baud);

private:
    void onBytes(const QByteArray& bytes);
    void onSilence();

    RequestPipeline& pipeline_;
    uint8_t address_;
    int baud_;
    bool strictBaud_;
    PtyPort port_;
    QTimer silence_;
    QByteArray frame_;
};
