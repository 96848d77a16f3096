/*
 * Holds one parameter's raw register record and derives numbers from it. val reads the bit, one
 * word, a signed 32-bit pair or the whole record depending on the kind. setVal stores a value and
 * clamps the clamped kinds to min..max. Read copies words from the link into tval and returns the
 * display text through vals.
 */
#include "model/TParametr.h"

#include <QDate>
#include <QTime>

#include <algorithm>

TCodecError::TCodecError(const QString& text)
    : std::runtime_error(text.toStdString()), message(text)
{
}

QDateTime DateTimeZero()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

// The table index is cut to 16 bits for the address; the name keeps the full number.
TParametr::TParametr(int _adr, TDevice* Sender, ParType _typ)
    : adr(static_cast<quint16>(_adr)), Name(QStringLiteral("p") + QString::number(_adr)),
      parent(Sender), typ(_typ)
{
}

qint64 TParametr::val() const
{
    if (typ == ParType::ptOutputState)
        return tval.lowByteBit(index) ? 1 : 0;
    if (ParKinds::OneWord.contains(typ))
        return tval.wr[0];
    // The words above a 32-bit value are not registers of it: the number is
    // the two registers' value, whatever those words hold.
    if (ParKinds::Long.contains(typ))
        return tval.i(0);
    return tval.i64();
}

void TParametr::setVal(qint64 value)
{
    // The value is stored first and then replaced by a limit if it is out of range. Example: with
    // min 0 and max 100, setVal(150) stores 100. For a ptDot of a temperature input, max is 1.
    tval.setI64(value);
    if (!ParKinds::Clamped.contains(typ))
        return;
    const qint64 upper = max();
    const qint64 lower = min();
    if (value > upper)
        tval.setI64(upper);
    else if (value < lower)
        tval.setI64(lower);
}

qint64 TParametr::min() const
{
    return tmin.i(0);
}

qint64 TParametr::max() const
{
    if (typ == ParType::ptDot && InputKind() == InpType::inpTerm)
        return 1;
    return tmax.i(0);
}

qint64 TParametr::firm() const
{
    return tfirm.i(0);
}

qint64 TParametr::step() const
{
    // Example: tstep 5 under the tenths rule gives 50.
    return blTerm10() ? qint64{tstep} * 10 : qint64{tstep};
}

void TParametr::setStep(qint64 value)
{
    // Only the low 32 bits are kept. For example, 0x100000005 stores 5.
    tstep = static_cast<qint32>(static_cast<quint32>(value & 0xFFFFFFFF));
}

QString TParametr::Read(std::span<const quint16> words)
{
    if (!ParKinds::NoRegisterWords.contains(typ)) {
        // Extra words are ignored. With fewer words, the record's higher words keep their old
        // contents.
        const std::size_t count = std::min(words.size(), tval.wr.size());
        for (std::size_t j = 0; j < count; ++j) {
            qint64 word = words[j];
            if (typ == ParType::ptMper) {
                // The instrument counts in units of `factor` seconds; a
                // period that does not fit one word is not stored.
                word *= factor;
                // Example: with factor 60, a word of 1200 gives 72000, which is above 0xFFFF, so 0
                // is stored.
                if (word < 0 || word > 0xFFFF)
                    word = 0;
            }
            tval.wr[j] = static_cast<quint16>(word);
        }
    }
    return vals();
}

int TParametr::NrOfRej() const
{
    return ::NrOfRej(typ);
}

InpType TParametr::InputKind() const
{
    if (!inpptr)
        return InpType::inpAnalog;
    const qint64 choice = inpptr->val();
    // A choice outside the inptyp list falls back to inpAnalog, as a missing inpptr does.
    if (choice < 0 || choice >= inpptr->inptyp.size())
        return InpType::inpAnalog;
    return inpptr->inptyp.at(choice);
}
