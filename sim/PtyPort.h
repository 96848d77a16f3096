// The instrument's serial end: a pseudo-terminal the simulator creates.
// Masters open its slave side (the path, or a symlink to it) as they would
// open a serial port; the simulator reads and writes the master side.
//
// The simulator keeps the slave side open itself, in raw mode: then the
// master side never reports a hang-up between two masters, and no echo or
// line editing touches the bytes before a master has set up the port.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

class QSocketNotifier;

class PtyPort : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~PtyPort() override;

    // Creates the pseudo-terminal; an empty string on success, else the reason.
    QString open();
    // Makes `linkPath` a symlink to the slave side (an old symlink there is
    // replaced, anything else is refused); removed again on destruction.
    QString makeLink(const QString& linkPath);

    QString slavePath() const { return slavePath_; }
    QString linkPath() const { return linkPath_; }
    bool write(const QByteArray& bytes);
    // The speed the master set on the line (LineSpeed.h).
    std::optional<int> lineSpeed() const;

signals:
    void received(const QByteArray& bytes);

private:
    void readAvailable();
    void closeAll();

    int masterFd_ = -1;
    int slaveFd_ = -1;
    QString slavePath_;
    QString linkPath_;
    QSocketNotifier* notifier_ = nullptr;
};
