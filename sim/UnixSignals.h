// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal delivered by the event
// loop (through a socket pair written by the signal handler), so the
// simulator can save its state and remove its pty link before it ends.
#pragma once

#include <QObject>

class QSocketNotifier;

class UnixSignals : public QObject
{
    Q_OBJECT
public:
    explicit UnixSignals(QObject* parent = nullptr);
    ~UnixSignals() override;

signals:
    void terminationRequested();

private:
    void onReadable();

    QSocketNotifier* notifier_ = nullptr;
};
