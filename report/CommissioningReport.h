// The commissioning report a technician hands to the customer: the
// instrument (type and name), how it was reached (profile and transport),
// when, who and a note, every parameter grouped as the editor's tree groups
// it with its value and unit, the measuring channels' names and units, and
// the changes of the last send with what the read-back check found.
//
// Gathered here without widgets from the link's instrument (the editor and
// `delvo-cli report` share it); written to PDF by report/ReportPdf.
#pragma once

#include "link/LinkTypes.h"
#include "link/ReadBackCheck.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <optional>

class TChannel;
class TDeviceNet;

struct ReportRow
{
    QString label;
    QString value;
    QString unit;
};

// One block of rows under a heading: a group (level 1) or a channel of a
// repeated group (level 2); level 0 for the rows outside any group.
struct ReportSection
{
    QString title;
    int level = 1;
    QVector<ReportRow> rows;
};

struct ReportChannel
{
    int number = 0;
    QString name;
    QString unit;
};

struct ReportChange
{
    QString where; // group / channel
    QString parameter;
    QString before; // as read before the send
    QString sent;
    QString readBack;
    QString result; // the read-back's verdict, translated
    bool problem = false;
};

struct ReportHeader
{
    QString type;
    QString instrumentName;
    QString profile;
    QString transport;
    QDateTime time;
    QString technician;
    QString note;
};

// The last send of a session as the editor or the tool keeps it: what the
// review listed and what the read-back check found (none yet while it runs).
struct LastSend
{
    QDateTime time;
    ChangeReview review;
    std::optional<ReadBackResult> readBack;
};

struct CommissioningReport
{
    ReportHeader header;
    QVector<ReportSection> sections;
    QVector<ReportChannel> channels;
    std::optional<QDateTime> sendTime; // none: nothing was sent in this session
    QVector<ReportChange> changes;
    QString readBackSummary;
};

// The header's connection facts from the link: the profile the instrument
// was connected through (or "bez urządzenia" offline) and the transport as
// the status lines say it; the name is the instrument's network name, else
// the profile's.
ReportHeader ReportHeaderFor(TDeviceNet& link, bool offline);

CommissioningReport BuildCommissioningReport(TChannel& device, tEngineType engine,
                                             const ReportHeader& header, const LastSend* lastSend);

// The read-back verdict as the report and the editor word it.
QString ReadBackOutcomeText(ReadBackOutcome outcome);
