#include "sim/InstrumentBuilder.h"

#include "model/TDevice.h"
#include "sim/AlarmWiring.h"
#include "util/Translate.h"

namespace {

ValueLimits limitsOf(const TParametr& p)
{
    return ValueLimits{p.tmin.i(0), p.tmax.i(0)};
}

// The rule a master's write of this parameter must pass.
void describeWrites(const TParametr& p, const RegisterBank& bank, RegisterSlot& slot)
{
    slot.limits = limitsOf(p);
    switch (p.typ) {
    case ParType::ptDigit:
        slot.check = WriteCheck::Signed16;
        break;
    case ParType::ptEditHex:
        slot.check = WriteCheck::Unsigned16;
        break;
    case ParType::ptLiteral:
    case ParType::ptAssig:
    case ParType::ptInput:
        // A choice must name one of the texts.
        slot.check = p.vallit.isEmpty() ? WriteCheck::Free : WriteCheck::Unsigned16;
        slot.limits = ValueLimits{std::max<qint64>(slot.limits.min, 0),
                                  std::min<qint64>(slot.limits.max, p.vallit.size() - 1)};
        break;
    case ParType::ptDot:
        slot.check = WriteCheck::Unsigned16;
        if (p.inpptr) {
            // A temperature input allows at most one decimal place.
            const uint16_t input = p.inpptr->adr;
            const QVector<InpType> kinds = p.inpptr->inptyp;
            const ValueLimits limits = slot.limits;
            slot.dynamicLimits = [&bank, input, kinds, limits] {
                const int choice = bank.word(input).value_or(0);
                ValueLimits allowed = limits;
                if (kinds.value(choice, InpType::inpAnalog) == InpType::inpTerm)
                    allowed.max = std::min<qint64>(allowed.max, 1);
                return allowed;
            };
        }
        break;
    case ParType::ptMper:
        slot.check = WriteCheck::Period;
        slot.factor = p.factor > 0 ? p.factor : 1;
        break;
    case ParType::ptLong:
        slot.check = WriteCheck::Signed32;
        break;
    case ParType::ptDateTime:
    case ParType::ptRTC:
        slot.check = WriteCheck::DateTime;
        break;
    default: // ptIP, ptDotMno: any word is a possible value
        slot.check = WriteCheck::Free;
        break;
    }
}

QVector<uint16_t> factoryWords(const TParametr& p)
{
    QVector<uint16_t> words;
    if (p.typ == ParType::ptMper) {
        // The factory value is in seconds; the register counts factor units.
        const qint64 factor = p.factor > 0 ? p.factor : 1;
        words.append(uint16_t(p.firm() / factor));
        return words;
    }
    for (int k = 0; k < p.NrOfRej() && k < 4; ++k)
        words.append(p.tfirm.wr[std::size_t(k)]);
    return words;
}

QString textOf(const TParametr& p)
{
    if (p.typ == ParType::ptIniWord || p.typ == ParType::ptIniList)
        return QString::number(p.firm());
    return p.defaulttext;
}

class Builder
{
public:
    Builder(const TDevice& device, const BuildRequest& request, SimInstrument& instrument)
        : device_(device)
        , request_(request)
        , instrument_(instrument)
        , bank_(instrument.bank())
    {
    }

    BuiltInstrument build()
    {
        RegisterSlot id;
        id.name = QStringLiteral("ID");
        id.address = request_.idRegister;
        bank_.addSlot(id, {request_.idWord});
        addParameters();
        addMonitoredValues();
        if (!result_.error.isEmpty())
            return result_;
        for (const AlarmRule& rule : wireAlarms(device_))
            instrument_.liveValues().addAlarm(rule);
        addTexts();
        return result_;
    }

private:
    void addParameters()
    {
        for (const auto& p : device_.par) {
            if (!ParKinds::Register.contains(p->typ))
                continue;
            RegisterSlot slot;
            slot.name = p->Name;
            slot.address = p->adr;
            slot.wordCount = p->NrOfRej();
            slot.writable = !p->readonly;
            describeWrites(*p, bank_, slot);
            if (!bank_.addSlot(slot, factoryWords(*p)))
                warnTaken(*p);
            else if (p->typ == ParType::ptRTC)
                instrument_.liveValues().setClockAddress(p->adr);
        }
        if (device_.passIndex >= 0)
            result_.passAddress = device_.par[std::size_t(device_.passIndex)]->adr;
        if (device_.passProtIndex >= 0)
            result_.passProtAddress = device_.par[std::size_t(device_.passProtIndex)]->adr;
    }

    void addMonitoredValues()
    {
        int channel = 0;
        for (const auto& entry : device_.data) {
            const TParametr& p = *entry;
            if (p.typ == ParType::ptRTC) {
                if (bank_.slotIndexAt(p.adr) < 0)
                    addReadOnly(p);
                instrument_.liveValues().setClockAddress(p.adr);
                continue;
            }
            // Output states share one register, one bit each.
            if (p.typ == ParType::ptOutputState && bank_.slotIndexAt(p.adr) >= 0)
                continue;
            if (!addReadOnly(p))
                continue;
            const bool measurement = ParKinds::Measurement.contains(p.typ);
            if (measurement)
                ++channel;
            if (!measurement && p.typ != ParType::ptSupplement && p.typ != ParType::ptSuppLong)
                continue;
            AnimatedValue value;
            value.address = p.adr;
            value.twoRegisters = p.NrOfRej() == 2;
            value.limits = limitsOf(p);
            if (measurement)
                value.reserved = reservedCodeFor(channel);
            instrument_.liveValues().addValue(value);
        }
        result_.channelCount = channel;
        for (const std::set<int>* list : {&request_.brokenSensorChannels, &request_.blankChannels}) {
            for (const int n : *list) {
                if (n > channel)
                    result_.error = Tr("Urządzenie nie ma kanału %1 (kanałów: %2)").arg(n).arg(channel);
            }
        }
    }

    ReservedCode reservedCodeFor(int channel) const
    {
        if (request_.brokenSensorChannels.count(channel))
            return ReservedCode::NoMeasurement;
        if (request_.blankChannels.count(channel))
            return ReservedCode::Blank;
        return ReservedCode::None;
    }

    bool addReadOnly(const TParametr& p)
    {
        RegisterSlot slot;
        slot.name = p.Name;
        slot.address = p.adr;
        slot.wordCount = p.NrOfRej();
        if (bank_.addSlot(slot))
            return true;
        warnTaken(p);
        return false;
    }

    void warnTaken(const TParametr& p)
    {
        result_.warnings << Tr("Rejestr %1 parametru %2 jest już zajęty; parametr pominięto").arg(p.adr).arg(p.Name);
    }

    void addTexts()
    {
        InstrumentTexts texts;
        for (const auto& entry : device_.data) {
            if (!ParKinds::Measurement.contains(entry->typ))
                continue;
            // The instrument writes the degree sign its own way.
            QString unit = entry->munit;
            if (device_.degree != QStringLiteral("°"))
                unit.replace(QStringLiteral("°"), device_.degree);
            texts.channels.append({entry->title, unit});
        }
        for (const auto& p : device_.par) {
            if (p->typ == ParType::ptNetBIOS)
                texts.netBiosName = p->defaulttext;
            else if (ParKinds::Ini.contains(p->typ))
                texts.iniTexts.append(IniText{p->section, p->keyname, p->size, textOf(*p)});
        }
        instrument_.setTexts(texts);
        if (!device_.chNames.isEmpty())
            result_.namesFile = NamesFileLayout{device_.chNames, device_.sChan, device_.sName, device_.sUnit};
    }

    const TDevice& device_;
    const BuildRequest& request_;
    SimInstrument& instrument_;
    RegisterBank& bank_;
    BuiltInstrument result_;
};

} // namespace

BuiltInstrument buildInstrument(const TDevice& device, const BuildRequest& request, SimInstrument& instrument)
{
    return Builder(device, request, instrument).build();
}
