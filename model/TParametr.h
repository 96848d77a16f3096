// One parameter (setting) or monitored value of an instrument: where it
// lives in the registers, its kind, limits, step, factory value and current
// value as raw register words, and the links to the parameters whose values
// decide how many decimal places it is shown with. The description reader
// fills the fields; the link stores register words; the codec turns values
// into text and typed text back into register words.
//
// Links (dotptr, dotptrtab, assigptr, inpptr) point only into the parameter
// table of the same TDevice and are never owned. Every operation that
// follows a link or an index is total: a missing link or an index outside
// a list gives a fallback (0 decimal places, divisor 1, input kind
// inpAnalog), never an error.
#pragma once

#include "model/IntValRec.h"
#include "model/ParType.h"
#include "model/TParametrGroup.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <span>
#include <stdexcept>

class TDevice;

// Raised by the codec where a value has no text rule or cannot be stored.
// `message` is already translated and ready to show.
class TCodecError : public std::runtime_error
{
public:
    explicit TCodecError(const QString& text);
    QString message;
};

// The date-time that stands for "no date": 30 December 1899, midnight.
QDateTime DateTimeZero();

class TParametr final
{
public:
    // _adr is the table index: the provisional register address and name
    // until the description gives the real ones.
    TParametr(int _adr, TDevice* Sender, ParType _typ);
    TParametr(const TParametr&) = delete;
    TParametr& operator=(const TParametr&) = delete;

    // --- value (raw register words) --------------------------------------

    // One-word kinds: wr[0] unsigned (signedness is the codec's business);
    // ptOutputState: its bit; 32-bit kinds: the signed 32-bit number;
    // other kinds: the whole record.
    qint64 val() const;
    // Stores the value; numeric kinds and ptMper are held within min..max.
    void setVal(qint64 value);

    qint64 min() const;
    // A ptDot that governs a temperature input allows at most 1 decimal.
    qint64 max() const;
    qint64 firm() const;
    // The description's step, ten times it under the tenths rule.
    qint64 step() const;
    void setStep(qint64 value);

    // Stores register words as read from the instrument (register order,
    // host-order words, at most four used) and returns the new display text.
    QString Read(std::span<const quint16> words);

    int NrOfRej() const;
    // Kind of the input selected in the input-type parameter (inpptr).
    InpType InputKind() const;

    // --- decimal point ----------------------------------------------------

    // Decimal places the value is shown with, resolved through dotstate.
    int dotposition() const;
    // Divisor between the raw value and the shown number.
    int mno() const;
    // The tenths rule: a temperature input shown with 0 decimals keeps its
    // raw values in tenths, so the shown number is the raw value / 10.
    bool blTerm10() const;

    // --- codec ------------------------------------------------------------

    // Text of a value record of this parameter; throws TCodecError for the
    // kinds without a text rule.
    QString v2s(const IntValRec& _v) const;
    QString vals() const;  // current value; "err" when it has no text
    QString mins() const;  // lower limit; lets a TCodecError through
    QString maxs() const;  // upper limit; "?" when it has no text
    QString firms() const; // factory value
    // The date-time of a date-time kind; DateTimeZero() for none or invalid.
    QDateTime valdt() const;
    // Stores a date-time into the three words; throws TCodecError (nothing
    // stored) when the year does not fit the instrument's word.
    void Date2Val(const QDateTime& DateTime);
    void valMper(int& h, int& m, int& s) const;
    double DigitVal() const;
    // A raw number as text with this parameter's decimal places.
    QString DigitVal2Str(qint32 _val) const;
    // Parses typed text into the value. True when stored as typed (after
    // rounding to the step); false when adjusted or refused, refusals told
    // to the user.
    bool StrToVal(const QString& str);

    // --- fields, in the description's order -----------------------------

    IntValRec tmin = IntValRec::fromI64(-999999);
    IntValRec tmax = IntValRec::fromI64(999999);
    IntValRec tfirm;
    qint32 tstep = 1;
    IntValRec tval;
    quint16 adr = 0;
    QString Name;
    bool readonly = false;
    TDevice* parent = nullptr;
    ParType typ;
    TParametrGroup gr;
    int grId = -1; // -1 outside groups, 0 in a single group, 1.. repetitions
    bool changed = false;
    QString title = QStringLiteral("?");
    QString munit;
    int dotstate = 0;
    // Mode 8 searches its source at every use and remembers it here, so
    // even the reading operations update it.
    mutable TParametr* dotptr = nullptr;
    QVector<TParametr*> dotptrtab; // entries may be empty (nullptr)
    QVector<int> ixtab;            // link index per choice, -1 for none
    int linkIx = 0;
    TParametr* assigptr = nullptr;
    TParametr* inpptr = nullptr;
    QString dotptrname;
    QString inpptrname;
    QString assigname;
    QStringList vallit;      // choice texts (menu kinds)
    QVector<InpType> inptyp; // input kind per choice (ptInput)
    qint32 factor = 1;       // ptMper: seconds per register unit
    qint32 index = 0;        // ptOutputState: bit number
    QString text;            // value of the text kinds
    QString section;
    QString keyname;
    QString defaulttext;
    QString defaultunit;
    qint32 size = 0; // maximum length of a text value
    qint32 order = 0;

private:
    int dotpositionAt(int depth) const;
    bool blTerm10At(int depth) const;
    const TParametr* assignedDotSource() const;
    const TParametr* dotSourceOfChoice() const;
    bool parseNumber(const QString& str);
    bool parseAddress(const QString& str);
};
