// Helpers of the simulator tests: run a program once as a child that dies
// with the test (delvo-sim with a bad command line, mbpoll as an independent
// Modbus master) and collect its exit code and output.
#pragma once

#include <QString>
#include <QStringList>

struct ProgramRun
{
    int exitCode = -1;
    bool finished = false; // false: killed at the deadline
    QString out;
    QString err;
};

ProgramRun runProgram(const QString& program, const QStringList& arguments, int deadlineMs = 10000);

// mbpoll, polling once (-1) with a short time-out; `arguments` add the rest.
ProgramRun runMbpoll(const QStringList& arguments);

// The folder of the sample instrument family.
QString sampleData();
