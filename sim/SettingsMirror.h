// The instrument's description with its parameters' values kept equal to
// the registers, so the model's own rules say how the instrument shows a
// measured value under its current settings: the divisor that follows the
// decimal-point settings (and the tenths rule of temperature inputs), the
// kind of the input a channel is set to, and the scale of an analog input.
// The values are copied from the registers again only after a setting
// changed, so asking at every read costs little.
#pragma once

#include "model/TDevice.h"

#include <memory>
#include <optional>
#include <utility>

class RegisterBank;

class SettingsMirror
{
public:
    SettingsMirror(const RegisterBank& bank, std::unique_ptr<TDevice> description);
    ~SettingsMirror();

    // The description, its parameter values as the registers hold them now.
    const TDevice& device() const;

    // Between the raw value of data entry `dataIndex` and the number shown.
    qint64 divisor(int dataIndex) const;
    // The input-type parameter of a measurement: the one of the input group
    // repetition with the channel's number, else the instrument's only one.
    const TParametr* inputOf(int dataIndex) const;
    // The scale ends of an analog input, in the unit shown: the first two
    // numbers of the channel's input repetition that take their decimal
    // point where the channel does (the family's start and end of scale).
    std::optional<std::pair<double, double>> analogScale(int dataIndex) const;

private:
    void refresh() const;

    const RegisterBank& bank_;
    std::unique_ptr<TDevice> device_;
    mutable quint64 seenRevision_ = 0;
    mutable bool fresh_ = false;
};
