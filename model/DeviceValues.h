// The editable values of one instrument held apart from it: per parameter
// its register words, its text and its changed mark, per channel its name
// and unit, and the network name. Taken when the parameters were read (what
// the instrument holds), they are what a review compares the edited values
// with and what a snapshot saves; put back into the device for a moment
// (ScopedDeviceValues), they let the configuration-folder writer save them
// without a second copy of the writer.
//
// Besides the values, a capture keeps the texts the values were shown with
// at that moment (the decimal places of the time), so "as read" stays what
// the user saw even after a decimal point was edited.
#pragma once

#include "model/IntValRec.h"

#include <QString>
#include <QVector>

class TDevice;
class TParametr;

struct ParameterValue
{
    IntValRec tval;
    QString text;       // the text kinds' value
    QString shown;      // vals() when captured; "err" when it has none
    QString namesValue; // what a names file or names message carries (text kinds)
    bool changed = false;
};

struct ChannelTexts
{
    QString title;
    QString munit;
    bool changed = false;
};

class DeviceValues
{
public:
    static DeviceValues Capture(const TDevice& device);
    // One parameter's entry as the parameter now holds it.
    static ParameterValue CaptureParameter(const TParametr& p);

    // Puts the values, texts and changed marks back. False, and nothing
    // changed, when the device's tables do not have the captured shape.
    bool ApplyTo(TDevice& device) const;
    bool SameShapeAs(const TDevice& device) const;
    bool Empty() const { return par.isEmpty() && data.isEmpty(); }

    QVector<ParameterValue> par;
    QVector<ChannelTexts> data;
    QString netBiosName;
};

// Whether two channel units are the same unit: trimmed, and on an
// instrument that writes degrees as "*" (a description's degree other than
// "°") "*" and "°" count as one, as its names file and the tree show them.
bool SameUnit(const TDevice& device, const QString& a, const QString& b);

// Puts other values into the device for its lifetime and restores the
// device's own values, texts and changed marks at its end, also when an
// exception leaves.
class ScopedDeviceValues
{
public:
    ScopedDeviceValues(TDevice& device, const DeviceValues& values);
    ~ScopedDeviceValues();
    ScopedDeviceValues(const ScopedDeviceValues&) = delete;
    ScopedDeviceValues& operator=(const ScopedDeviceValues&) = delete;

    bool Applied() const { return applied_; }

private:
    TDevice& device_;
    DeviceValues own_;
    bool applied_ = false;
};
