// A group of a description: a block of elements repeated for channels,
// alarms or inputs. Each parameter keeps its own copy of the record of the
// group it was created from; outside groups that copy is all zero and empty.
// The description reader applies the attribute defaults (first 1, fake 0).
#pragma once

#include "model/ParType.h"

#include <QString>
#include <QVector>

struct TParametrGroup
{
    ParGruopType grType = ParGruopType::grNone;
    int number = 0;    // number of repetitions
    int grlen = 0;     // elements in one repetition
    int regoffset = 0; // register distance between two repetitions
    int first = 0;     // repetition index of the first repetition
    int fake = 0;      // extra repetitions beyond number
    QString nodename;  // caption in the editor's tree
    QString desc;
    bool unitReadonly = false;
    QString exclusion;
};

using TGroupArray = QVector<TParametrGroup>;
using PParametrGroup = TParametrGroup*;
