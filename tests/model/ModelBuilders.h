// Small builders for the model tests: parameters with a name, limits and a
// first word, and the input-type parameter that decides the tenths rule.
#pragma once

#include "model/TDevice.h"

inline TParametr* addParameter(TDevice& device, ParType typ, const QString& name)
{
    TParametr* p = device.AppendParameter(typ);
    p->Name = name;
    return p;
}

inline void setLimits(TParametr* p, qint32 lower, qint32 upper)
{
    p->tmin.setI(0, lower);
    p->tmax.setI(0, upper);
}

// Choice 0 is a temperature input, 1 an analog one, 2 switched off.
inline TParametr* addInputType(TDevice& device, const QString& name, quint16 choice)
{
    TParametr* input = addParameter(device, ParType::ptInput, name);
    input->vallit = {QStringLiteral("Pt100"), QStringLiteral("4-20 mA"), QStringLiteral("wył.")};
    input->inptyp = {InpType::inpTerm, InpType::inpAnalog, InpType::inpOff};
    input->tval.wr[0] = choice;
    return input;
}

// A decimal-point setting holding `places`, tied to an input type.
inline TParametr* addDotSetting(TDevice& device, const QString& name, quint16 places,
                                TParametr* inputType)
{
    TParametr* dot = addParameter(device, ParType::ptDot, name);
    setLimits(dot, 0, 3);
    dot->tval.wr[0] = places;
    dot->inpptr = inputType;
    return dot;
}
