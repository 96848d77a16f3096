// A real pseudo-terminal pair: the engine opens the slave end by its path,
// the test (or a libmodbus slave) plays the instrument on the master end.
#pragma once

#include <QByteArray>
#include <QString>

class PtyPair
{
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool isValid() const { return masterFd >= 0 && slaveFd >= 0; }
    QString slavePath() const { return path; }
    int master() const { return masterFd; }

    // Collects bytes from the master end, letting events run (the engine's
    // writes leave through the event loop), until n have come or the time is up.
    QByteArray readMaster(int n, int timeoutMs = 2000);
    // Everything the master end holds now, after letting events run for waitMs.
    QByteArray drainMaster(int waitMs);
    bool writeMaster(const QByteArray& bytes);
    // The instrument's end goes away: the engine's side sees the port fail.
    void closeMaster();

private:
    void readAvailable(QByteArray& bytes, qsizetype limit);

    int masterFd = -1;
    int slaveFd = -1; // held open so the line stays up between engine opens
    QString path;
};
