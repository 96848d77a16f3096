/*
 * Turns a description into alarm rules. Alarm-group parameters and output states are gathered per
 * repetition, keyed by group identity and repetition number, in the order each repetition is first
 * met. Measurement channels, outputs outside any group and channel assigners are collected along
 * the way. Each repetition then yields a threshold, an optional mode, the watched channels and the
 * driven outputs, each taken from the first structure that applies. A rule is kept only when it
 * watches at least one channel and drives at least one output.
 */
#include "sim/AlarmWiring.h"

#include "model/TDevice.h"

#include <map>

namespace {

struct Repetition
{
    QVector<const TParametr*> parameters;
    QVector<const TParametr*> outputs;
};

// Repetitions of the alarm groups in description order, keyed by group and
// repetition index.
using RepetitionKey = std::pair<QString, int>;

// The separator control character keeps pairs such as ("ab", "c") and ("a", "bc") apart as keys.
QString groupKey(const TParametrGroup& group)
{
    return group.desc + QLatin1Char('\x1F') + group.nodename;
}

// Only texts naming High or Low count, so a choice offering just off or sensor fault is not taken
// as the mode.
bool namesAMode(const TParametr& choice)
{
    for (const QString& text : choice.vallit) {
        const AlarmMode mode = alarmModeOfChoice(text);
        if (mode == AlarmMode::High || mode == AlarmMode::Low)
            return true;
    }
    return false;
}

// Entries below 1 link no channel.
bool linksChannels(const TParametr& choice)
{
    for (const int ix : choice.ixtab) {
        if (ix >= 1)
            return true;
    }
    return false;
}

// The channel is ungated, and a ptMeasLong channel spans two registers.
WatchedChannel watched(const TParametr& channel)
{
    return WatchedChannel{channel.adr, channel.typ == ParType::ptMeasLong, std::nullopt};
}

} // namespace

AlarmMode alarmModeOfChoice(const QString& text)
{
    // Lower-cased first, so matching ignores case. The tests run in this order and the first match
    // wins, so a text containing both "dolny" and "górny" is Low.
    const QString lower = text.toLower();
    if (lower.contains(QStringLiteral("wyłącz")))
        return AlarmMode::Off;
    if (lower.contains(QStringLiteral("awaria")))
        return AlarmMode::SensorFault;
    if (lower.contains(QStringLiteral("dolny")) || lower.contains(QStringLiteral("grzanie")))
        return AlarmMode::Low;
    if (lower.contains(QStringLiteral("górny")) || lower.contains(QStringLiteral("chłodzenie"))
        || lower.contains(QStringLiteral("przekroczenie")) || lower.contains(QStringLiteral("w oknie")))
        return AlarmMode::High;
    return AlarmMode::Off;
}

QVector<AlarmRule> wireAlarms(const TDevice& device)
{
    // Measurement entries in data order; entry k is channel k + 1.
    QVector<const TParametr*> channels;
    QVector<const TParametr*> looseOutputs;
    std::map<RepetitionKey, Repetition> repetitions;
    QVector<RepetitionKey> order;
    // The map sorts by key, so order records each key on first sight to keep description order.
    auto repetition = [&](const TParametr& p) -> Repetition& {
        const RepetitionKey key{groupKey(p.gr), p.grId};
        if (!repetitions.count(key))
            order.append(key);
        return repetitions[key];
    };

    // A repetition may collect output states but no parameters; it is skipped later for lacking a
    // threshold.
    for (const auto& entry : device.data) {
        if (ParKinds::Measurement.contains(entry->typ))
            channels.append(entry.get());
        if (entry->typ != ParType::ptOutputState)
            continue;
        if (entry->gr.grType == ParGruopType::grAlarm)
            repetition(*entry).outputs.append(entry.get());
        else if (entry->gr.grType == ParGruopType::grNone)
            looseOutputs.append(entry.get());
    }
    // Channels that an input group assigns to an output by number.
    QVector<const TParametr*> assigners;
    for (const auto& p : device.par) {
        if (p->gr.grType == ParGruopType::grAlarm)
            repetition(*p).parameters.append(p.get());
        else if (p->gr.grType == ParGruopType::grInput && p->typ == ParType::ptAssig && p->grId >= 1)
            assigners.append(p.get());
    }

    QVector<AlarmRule> rules;
    for (const RepetitionKey& key : order) {
        const Repetition& rep = repetitions[key];
        const int number = key.second;
        AlarmRule rule;
        const TParametr* threshold = nullptr;
        const TParametr* mode = nullptr;
        const TParametr* source = nullptr;
        QVector<const TParametr*> otherChoices;
        // A choice is tested as a channel source before it is tested as a mode, so a linked choice
        // that also names modes becomes the source. Number parameters after the first, and
        // parameters that are not choices, are ignored.
        for (const TParametr* p : rep.parameters) {
            if (!threshold && (p->typ == ParType::ptDigit || p->typ == ParType::ptLong))
                threshold = p;
            else if (p->typ == ParType::ptLiteral && !source && linksChannels(*p))
                source = p;
            else if (p->typ == ParType::ptLiteral && !mode && namesAMode(*p))
                mode = p;
            else if (p->typ == ParType::ptLiteral)
                otherChoices.append(p);
        }
        if (!threshold)
            continue;
        rule.thresholdAddress = threshold->adr;
        rule.thresholdTwoRegisters = threshold->typ == ParType::ptLong;
        // Without a mode choice the rule's mode fields keep their defaults.
        if (mode) {
            rule.modeAddress = mode->adr;
            for (const QString& text : mode->vallit)
                rule.modeByChoice.append(alarmModeOfChoice(text));
        }

        if (source) {
            // Choice value i watches channel ixtab[i] while the choice register holds i. With
            // ixtab {0, 1, 2}, value 0 watches nothing and values 1 and 2 watch channels 1 and 2.
            // Channel numbers beyond the channel count are skipped.
            for (int choice = 0; choice < source->ixtab.size(); ++choice) {
                const int channel = source->ixtab[choice];
                if (channel < 1 || channel > channels.size())
                    continue;
                WatchedChannel w = watched(*channels[channel - 1]);
                w.gate = RegisterGate{source->adr, uint16_t(choice)};
                rule.channels.append(w);
            }
        } else if (!assigners.isEmpty()) {
            // Each assigner's repetition number is its channel, which is watched only while the
            // assigner's register holds this alarm's number. Assigners numbered beyond the channel
            // count are skipped.
            for (const TParametr* assigner : assigners) {
                if (assigner->grId > channels.size())
                    continue;
                WatchedChannel w = watched(*channels[assigner->grId - 1]);
                w.gate = RegisterGate{assigner->adr, uint16_t(number)};
                rule.channels.append(w);
            }
        } else if (number >= 1 && number <= channels.size()) {
            rule.channels.append(watched(*channels[number - 1]));
        }

        const TParametr* outputChoice = nullptr;
        // When several choices match, the last one wins.
        for (const TParametr* p : otherChoices) {
            if (!looseOutputs.isEmpty() && p->vallit.size() == looseOutputs.size() + 1)
                outputChoice = p;
        }
        if (!rep.outputs.isEmpty()) {
            for (const TParametr* output : rep.outputs)
                rule.outputs.append(OutputTarget{output->adr, output->index, std::nullopt});
        } else if (outputChoice) {
            // Choice 0 is "none". Choice k drives loose output k while the choice register holds
            // k, so with three loose outputs, four texts map values 1 to 3 to outputs 1 to 3.
            for (int choice = 1; choice < outputChoice->vallit.size(); ++choice) {
                const TParametr* output = looseOutputs[choice - 1];
                rule.outputs.append(OutputTarget{output->adr, output->index,
                                                 RegisterGate{outputChoice->adr, uint16_t(choice)}});
            }
        } else if (number >= 1 && number <= looseOutputs.size()) {
            const TParametr* output = looseOutputs[number - 1];
            rule.outputs.append(OutputTarget{output->adr, output->index, std::nullopt});
        }
        if (!rule.channels.isEmpty() && !rule.outputs.isEmpty())
            rules.append(rule);
    }
    return rules;
}
