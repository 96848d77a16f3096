// Reads from a description how the instrument's alarms drive its outputs.
// Descriptions say it only through their structure, so the simulator reads
// it the way the family builds its instruments; per repetition of an alarm
// group:
// - the threshold is its first number parameter (ptDigit or ptLong);
// - the mode is a choice whose texts name it ("alarm górny", "dolny",
//   "grzanie", "chłodzenie", "awaria czujnika", "wyłączony"...); without
//   one the alarm is a high alarm;
// - the watched channel is chosen by a choice linked to channel numbers
//   ("ix"), or by the channels whose input group assigns them (ptAssig) to
//   this alarm's number, or else it is the channel of the same number;
// - the outputs are the group's own output states, or the output chosen by
//   a choice with one entry per output after "none", or else the output of
//   the same number among the outputs outside groups.
#pragma once

#include "sim/LiveValues.h"

#include <QVector>

class TDevice;

QVector<AlarmRule> wireAlarms(const TDevice& device);

// The alarm mode a choice text names; Off for a text that names none.
AlarmMode alarmModeOfChoice(const QString& text);
