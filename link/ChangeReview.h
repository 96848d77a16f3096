// What "Zatwierdź zmiany" will write, before anything is written: one row
// per value whose edited form differs from what the instrument held when it
// was read (DeviceValues), with its group and channel, the value read, the
// new value, the limits and the unit; the channel names and units, the
// network name and the text parameters likewise. The front ends show the
// rows (the editor's review dialog, the command line's printed list) and
// the user confirms or goes back.
//
// The review is exact: a value marked changed whose words (or text) equal
// what was read is not listed, and DropUnchangedMarks unmarks it before the
// send, so the configuration write and the names writer carry exactly the
// listed rows. A row the connection cannot carry (text parameters over UDP,
// names without the instrument's USB disk) is listed as such and is not
// sent.
#pragma once

#include "model/DeviceValues.h"

#include <QString>
#include <QStringList>
#include <QVector>

class TChannel;
class TParametr;

enum class ReviewRowKind {
    Register,    // a register parameter, written by the link
    Clock,       // the clock, set from the computer as it is written
    Text,        // a text parameter (names file or group names)
    NetworkName, // the NetBIOS name
    ChannelName,
    ChannelUnit
};

struct ReviewRow
{
    ReviewRowKind kind = ReviewRowKind::Register;
    int index = 0;   // parameter table index, or data table index for channel rows
    QString group;   // the group's description, empty outside groups
    QString channel; // "Kanał 3" for a repeated group, the channel's number otherwise
    QString title;
    QString name; // the parameter's Name (channel rows: the channel parameter's)
    QString readValue;
    QString newValue;
    QString limits; // "min … max" for the kinds held within limits
    QString unit;
    bool carried = true; // this connection sends it
};

struct ChangeReview
{
    QVector<ReviewRow> rows;

    bool Empty() const { return rows.isEmpty(); }
    int CarriedCount() const;
    // Table indices of the register parameters the link will write.
    QVector<int> RegisterIndices() const;
};

struct ReviewContext
{
    bool clockFromComputer = false; // the clock box is ticked
};

// The rows for the device's edited values against `asRead`, in the order
// they go out: register parameters in table order, then the texts.
ChangeReview BuildChangeReview(const TChannel& device, const DeviceValues& asRead,
                               const ReviewContext& context);

// Unmarks every changed value equal to what was read, so that the send
// carries the review's rows only. asRead of another shape: nothing changes.
void DropUnchangedMarks(TChannel& device, const DeviceValues& asRead, const ReviewContext& context);

// Whether the connection carries the texts of the kind (the names writer's
// rule): the USB disk's names file when it was found, UDP (names and the
// network name, no text parameters), Modbus TCP (everything).
bool ConnectionCarries(const TChannel& device, ReviewRowKind kind, int dataIndex = 0);

// The register words a write puts on the wire for the parameter (a period
// divided by its factor), compared word for word with what is read back.
QVector<quint16> RegisterImage(const TParametr& p);
QVector<quint16> RegisterImage(const TParametr& p, const IntValRec& value);

// Passwords are never shown: not in a review, not in the event log.
bool IsSecretParameter(const TParametr& p);

// The rows as text lines, one per row, for the command line: channel and
// title, read -> new value, unit, limits; rows not carried marked so.
QStringList ReviewLines(const ChangeReview& review);
