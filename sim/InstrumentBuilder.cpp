/*
 * Builds a simulated instrument from a description whose ownership passes to the instrument. A
 * Builder fills the instrument's register bank in a fixed order: the ID register, then parameter
 * slots with their write rules and factory words, then the plant file's presets written through
 * the bank's normal write path. Texts come next, then read-only monitored values with their
 * animation, and finally alarm rules. Texts must precede monitored values because processFor reads
 * channel units from them. Each step after the presets runs only while no error is recorded.
 * Registers already taken are skipped with a warning, not an error.
 */
#include "sim/InstrumentBuilder.h"

#include "model/TDevice.h"
#include "sim/AlarmWiring.h"
#include "sim/ProcessLevels.h"
#include "util/Translate.h"

#include <QDir>

namespace {

// Raw limits straight from the parameter's tmin and tmax.
ValueLimits limitsOf(const TParametr& p)
{
    return ValueLimits{p.tmin.i(0), p.tmax.i(0)};
}

// The rule a master's write of this parameter must pass.
void describeWrites(const TParametr& p, const RegisterBank& bank, RegisterSlot& slot)
{
    // The limits are set first so that the choice case below can narrow them.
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
        // Clamped to the text indexes: tmin −5 and tmax 100 with three texts give 0..2.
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
            // Checked at write time: the lambda reads the input-type choice from the bank, so the
            // allowed decimals follow the input's current type. A missing word counts as choice 0,
            // and a choice beyond the list counts as analog. The bank is captured by reference and
            // must outlive the slot; input, kinds and limits are captured by value.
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
        // A factor of zero or less is treated as 1.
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
        // One word of whole factor units: a factory value of 3600 s with factor 60 is stored as
        // 60, and the remainder of the division is dropped.
        words.append(uint16_t(p.firm() / factor));
        return words;
    }
    // One word per register of the parameter, with at most four taken.
    for (int k = 0; k < p.NrOfRej() && k < 4; ++k)
        words.append(p.tfirm.wr[std::size_t(k)]);
    return words;
}

QString textOf(const TParametr& p)
{
    // The numeric ini kinds give their factory value as decimal text; every other kind gives its
    // default text.
    if (p.typ == ParType::ptIniWord || p.typ == ParType::ptIniList)
        return QString::number(p.firm());
    return p.defaulttext;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

class Builder
{
public:
    Builder(const SettingsMirror& settings, const BuildRequest& request, SimInstrument& instrument)
        : settings_(settings)
        , device_(settings.device())
        , request_(request)
        , instrument_(instrument)
        , bank_(instrument.bank())
    {
    }

    BuiltInstrument build()
    {
        // The ID slot is added first, so a parameter at the same address is refused and reported
        // as taken.
        RegisterSlot id;
        id.name = QStringLiteral("ID");
        id.address = request_.idRegister;
        bank_.addSlot(id, {request_.idWord});
        addParameters();
        presetParameters();
        // presetParameters may have recorded an error, in which case texts, values and alarms are
        // all skipped.
        if (result_.error.isEmpty())
            addTexts();
        if (result_.error.isEmpty())
            addMonitoredValues();
        if (!result_.error.isEmpty())
            return result_;
        for (const AlarmRule& rule : wireAlarms(device_))
            instrument_.liveValues().addAlarm(rule);
        return result_;
    }

private:
    void addParameters()
    {
        // Only register-stored kinds get slots. A refused slot adds a warning, and an accepted RTC
        // slot becomes the clock address.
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
        // A negative index means the description has no such password; otherwise the parameter's
        // address is reported.
        if (device_.passIndex >= 0)
            result_.passAddress = device_.par[std::size_t(device_.passIndex)]->adr;
        if (device_.passProtIndex >= 0)
            result_.passProtAddress = device_.par[std::size_t(device_.passProtIndex)]->adr;
    }

    // The plant's settings, each written as a master would write it: into
    // a writable register, within the parameter's limits, highest register first.
    void presetParameters()
    {
        if (!request_.plant)
            return;
        // For each plant setting the last case-insensitive name match is used. The first failing
        // setting records an error and ends all presets.
        for (const auto& [name, raw] : request_.plant->parameters) {
            const TParametr* p = nullptr;
            for (const auto& candidate : device_.par) {
                if (sameName(candidate->Name, name))
                    p = candidate.get();
            }
            if (!p)
                return plantError(Tr("Opis urządzenia nie ma parametru %1").arg(name));
            if (!ParKinds::Register.contains(p->typ))
                return plantError(Tr("Parametr %1 nie jest przechowywany w rejestrach").arg(name));
            const int slot = bank_.slotIndexAt(p->adr);
            if (slot < 0 || !bank_.slotTable()[std::size_t(slot)].writable)
                return plantError(Tr("Parametr %1 jest tylko do odczytu").arg(name));
            // Word k is bits 16k..16k+15 of the raw value. For a two-register parameter,
            // 0x00012345 writes 0x0001 at adr + 1 and then 0x2345 at adr.
            for (int k = p->NrOfRej() - 1; k >= 0; --k) {
                const uint16_t word = uint16_t((raw >> (16 * k)) & 0xFFFF);
                // The bank's own write checks decide the range, exactly as for a master's write.
                if (bank_.write(uint16_t(p->adr + k), word).exception)
                    return plantError(Tr("Wartość %1 jest poza zakresem parametru %2").arg(raw).arg(name));
            }
        }
    }

    void plantError(const QString& reason)
    {
        // Replaces any earlier error and names the plant file with native separators.
        result_.error = Tr("Błąd w pliku obiektu") + QLatin1Char(' ') + QDir::toNativeSeparators(request_.plantFile)
            + QStringLiteral(": ") + reason;
    }

    void addMonitoredValues()
    {
        // Channels and supplements are numbered from 1 in data order, counting only values whose
        // slots were added.
        int channel = 0;
        int supplement = 0;
        for (int dataIndex = 0; dataIndex < device_.NrOfData(); ++dataIndex) {
            const TParametr& p = *device_.data[std::size_t(dataIndex)];
            // A clock register already added as a parameter is reused, and the clock address is
            // set in either case.
            if (p.typ == ParType::ptRTC) {
                if (bank_.slotIndexAt(p.adr) < 0)
                    addReadOnly(p);
                instrument_.liveValues().setClockAddress(p.adr);
                continue;
            }
            // Output states share one register, one bit each.
            if (p.typ == ParType::ptOutputState && bank_.slotIndexAt(p.adr) >= 0)
                continue;
            // A value whose register is taken gets no slot, no number and no animation.
            if (!addReadOnly(p))
                continue;
            const bool measurement = ParKinds::Measurement.contains(p.typ);
            // Other read-only kinds keep their slot but are not animated.
            if (!measurement && p.typ != ParType::ptSupplement && p.typ != ParType::ptSuppLong)
                continue;
            const int number = measurement ? ++channel : ++supplement;
            AnimatedValue value;
            value.address = p.adr;
            value.twoRegisters = p.NrOfRej() == 2;
            value.limits = limitsOf(p);
            if (measurement)
                value.reserved = reservedCodeFor(channel);
            if (request_.motion == ValueMotion::Process) {
                const ValueRole role = measurement ? ValueRole::Measurement : ValueRole::Supplement;
                value.process = processFor(dataIndex, value, role, number);
                // A null process means a plant error was recorded, so the loop stops and
                // channelCount stays unset.
                if (!value.process)
                    return;
                const SettingsMirror& settings = settings_;
                // The divisor is read from the settings mirror each time it is asked for, so it
                // follows later changes.
                value.divisor = [&settings, dataIndex] { return settings.divisor(dataIndex); };
            }
            instrument_.liveValues().addValue(value);
        }
        result_.channelCount = channel;
        // Channel numbers above the final channel count are errors, checked once every channel is
        // counted.
        for (const std::set<int>* list : {&request_.brokenSensorChannels, &request_.blankChannels}) {
            for (const int n : *list) {
                if (n > channel)
                    result_.error = Tr("Urządzenie nie ma kanału %1 (kanałów: %2)").arg(n).arg(channel);
            }
        }
    }

    // What the description tells of the value, and what the plant fixes.
    std::optional<ProcessSignal> processFor(int dataIndex, const AnimatedValue& value, ValueRole role, int number)
    {
        const TParametr& p = *device_.data[std::size_t(dataIndex)];
        const double divisor = double(settings_.divisor(dataIndex));
        const ValueLimits raw = LiveValues::usableRange(value);
        ChannelFacts facts;
        facts.role = role;
        facts.number = number;
        // Range in displayed units: raw −500..1500 with divisor 10 gives −50..150.
        facts.low = double(raw.min) / divisor;
        facts.high = double(raw.max) / divisor;
        ProcessChoice fixed;
        if (role == ValueRole::Measurement) {
            facts.unit = instrument_.texts().channels.value(number - 1).unit;
            const TParametr* input = settings_.inputOf(dataIndex);
            // Without an input the kind is Off; otherwise it is the type the input's current value
            // selects.
            const InpType kind = input ? input->inptyp.value(int(input->val()), InpType::inpAnalog) : InpType::inpOff;
            facts.temperatureInput = kind == InpType::inpTerm;
            if (kind == InpType::inpAnalog) {
                // An analog input shows its start to end of scale, where the limits allow.
                if (const auto scale = settings_.analogScale(dataIndex)) {
                    // The scale may run either way. Limits −50..150 with scale 100..0 give 0..100,
                    // and the result is used only if non-empty.
                    const double low = std::max(facts.low, std::min(scale->first, scale->second));
                    const double high = std::min(facts.high, std::max(scale->first, scale->second));
                    if (low < high) {
                        facts.low = low;
                        facts.high = high;
                    }
                }
            }
            if (request_.plant) {
                const auto found = request_.plant->channels.find(number);
                if (found != request_.plant->channels.end())
                    fixed = found->second.process;
            }
        } else {
            facts.unit = p.munit;
        }
        // A plant level outside the channel's range records a plant error.
        if (fixed.level && (*fixed.level < facts.low || *fixed.level > facts.high)) {
            plantError(Tr("Poziom %1 kanału %2 leży poza zakresem wejścia (%3..%4)")
                           .arg(*fixed.level)
                           .arg(number)
                           .arg(facts.low)
                           .arg(facts.high));
            return std::nullopt;
        }
        // Each value draws its own process: keyed by its place in the data table.
        return ProcessSignal(chooseProcess(facts, fixed), request_.seed, dataIndex);
    }

    ReservedCode reservedCodeFor(int channel) const
    {
        // A channel listed as both broken and blank is reported as broken.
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
        // False, with a warning, when the register is already taken.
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
        // Measurement titles and units in data order; processFor looks up channel n at index n −
        // 1.
        for (const auto& entry : device_.data) {
            if (!ParKinds::Measurement.contains(entry->typ))
                continue;
            // The instrument writes the degree sign its own way.
            QString unit = entry->munit;
            // Replaced only when the description's degree text differs from the standard sign.
            if (device_.degree != QStringLiteral("°"))
                unit.replace(QStringLiteral("°"), device_.degree);
            texts.channels.append({entry->title, unit});
        }
        // When there are several NetBIOS parameters, the last one's default text is kept.
        for (const auto& p : device_.par) {
            if (p->typ == ParType::ptNetBIOS)
                texts.netBiosName = p->defaulttext;
            else if (ParKinds::Ini.contains(p->typ))
                texts.iniTexts.append(IniText{p->section, p->keyname, p->size, textOf(*p)});
        }
        if (request_.plant) {
            // A plant text error is recorded and the instrument's texts are left unset.
            if (const QString error = PlantFile::applyTexts(*request_.plant, device_.degree, texts); !error.isEmpty())
                return plantError(error);
        }
        instrument_.setTexts(texts);
        // The names file layout is reported only when the description names a channel-names file.
        if (!device_.chNames.isEmpty())
            result_.namesFile = NamesFileLayout{device_.chNames, device_.sChan, device_.sName, device_.sUnit};
    }

    const SettingsMirror& settings_;
    const TDevice& device_;
    const BuildRequest& request_;
    SimInstrument& instrument_;
    RegisterBank& bank_;
    BuiltInstrument result_;
};

} // namespace

BuiltInstrument buildInstrument(std::unique_ptr<TDevice> device, const BuildRequest& request,
                                SimInstrument& instrument)
{
    // The mirror comes from the instrument that now owns the description, and the Builder lives
    // only for this call.
    const SettingsMirror& settings = instrument.adoptDescription(std::move(device));
    return Builder(settings, request, instrument).build();
}
