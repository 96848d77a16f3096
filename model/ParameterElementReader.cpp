#include "model/ParameterElementReader.h"

#include "model/DescriptionXml.h"
#include "model/TParametr.h"
#include "util/Translate.h"

using namespace DescriptionXml;

namespace {

constexpr int kMaxRegisterAddress = 0xFFFF;

// Kinds whose limits and factory value are written as one child element
// per register word (ptSuppLong among them, although it has one register).
constexpr ParTypeSet kValueAsWordList{ParType::ptDateTime, ParType::ptRTC,  ParType::ptIP,
                                      ParType::ptMeasLong, ParType::ptLong, ParType::ptSuppLong};
constexpr int kMaxValueWords = 4;

// Kinds whose limits and factory value are one signed 32-bit number.
constexpr ParTypeSet kValueAsNumber = ParKinds::OneWord | ParTypeSet{ParType::ptOutputState};

// The repetition number appended to names, sections and defaults.
QString repetitionSuffix(int lp)
{
    return lp >= 1 ? QString::number(lp) : QString();
}

} // namespace

ParameterElementReader::ParameterElementReader(DescriptionLoadMessages& messages)
    : messages_(messages)
{
}

void ParameterElementReader::ReadFromXML(TParametr& p, const ParameterElement& XMLNode,
                                         ParType _ParType, int lp)
{
    p.Name = XMLNode.localName() + repetitionSuffix(lp);
    p.grId = lp;
    p.factor = 1;
    p.readonly = XMLNode.element().attribute(QStringLiteral("readonly")) == QLatin1String("true");

    // Without its register the entry keeps its provisional values.
    if (ParKinds::Register.contains(_ParType) && !readAddress(p, XMLNode, lp))
        return;
    readOrderAndFactor(p, XMLNode, _ParType, lp);
    readLimits(p, XMLNode, _ParType, lp);
    readTexts(p, XMLNode, _ParType, lp);
    readDotpos(p, XMLNode, lp);
    if (_ParType == ParType::ptDot) {
        const std::optional<QString> ptrname =
            Attribute(XMLNode.element(), QStringLiteral("ptrname"));
        if (ptrname)
            p.inpptrname = *ptrname + repetitionSuffix(lp);
        else
            p.inpptrname =
                lp <= 0 ? QStringLiteral("inP") : QStringLiteral("Input") + QString::number(lp);
    }
    if (ParKinds::Menu.contains(_ParType))
        readChoices(p, XMLNode, _ParType);
}

// In repetition k >= 1 of a group the address moves by (k - first) register
// strides; outside groups the group record is all zero, so it does not.
bool ParameterElementReader::readAddress(TParametr& p, const ParameterElement& element, int lp)
{
    const QString text = element.text(ParameterChild::adr_reg);
    const std::optional<int> base = element.integer(ParameterChild::adr_reg);
    bool valid = base && *base >= 0 && *base <= kMaxRegisterAddress;
    qint64 address = base.value_or(-1);
    if (valid && lp >= 1) {
        address += (qint64{lp} - p.gr.first) * p.gr.regoffset;
        valid = address >= 0 && address <= kMaxRegisterAddress;
    }
    if (!valid) {
        messages_.Show(Tr("Błąd w pliku konfiguracyjnym xml: błędny adres") + QLatin1Char('=') +
                       text);
        return false;
    }
    p.adr = static_cast<quint16>(address);
    return true;
}

// "order" is the attribute text followed by the repetition index, so
// outside groups ("4" + "-1") it is no integer and the element is broken.
void ParameterElementReader::readOrderAndFactor(TParametr& p, const ParameterElement& element,
                                                ParType kind, int lp)
{
    if (const std::optional<QString> order =
            Attribute(element.element(), QStringLiteral("order"))) {
        const std::optional<int> value = ParseInteger(*order + QString::number(lp));
        if (!value)
            throw DescriptionStructureError("order is no integer");
        p.order = *value;
    }
    if (kind == ParType::ptMper) {
        // A factor below 1 would make every period 0 or negative, and 0
        // cannot be divided by when the period is saved: no factor, as for
        // a factor that is no number.
        const std::optional<int> factor =
            ParseInteger(element.element().attribute(QStringLiteral("factor")));
        p.factor = factor && *factor > 0 ? *factor : 1;
    }
}

void ParameterElementReader::readLimits(TParametr& p, const ParameterElement& element, ParType kind,
                                        int lp)
{
    readValue(p.tmin, kind, element, ParameterChild::min);
    readValue(p.tmax, kind, element, ParameterChild::max);
    if (const QString step = element.text(ParameterChild::step); !step.isEmpty())
        p.tstep = element.integer(ParameterChild::step).value_or(1);

    if (!ParKinds::Setting.contains(kind))
        return;
    const QDomElement firm = element.child(ParameterChild::firm);
    if (firm.isNull())
        return;
    if (!firm.hasAttribute(QStringLiteral("variant"))) {
        readValue(p.tfirm, kind, element, ParameterChild::firm);
        return;
    }
    // One child per repetition: repetition k takes child k, counted from 1.
    const auto& variants = element.children(ParameterChild::firm);
    if (lp >= 1 && lp <= variants.size())
        ReadParAtribFromXML(p.tfirm, kind, variants.at(lp - 1).element);
}

void ParameterElementReader::readValue(IntValRec& record, ParType kind,
                                       const ParameterElement& element, ParameterChild which)
{
    if (!element.has(which))
        return;
    if (kValueAsNumber.contains(kind))
        storeNumber(record, element.text(which), element.integer(which));
    else if (kValueAsWordList.contains(kind))
        storeWords(record, element.children(which));
    else
        ReadParAtribFromXML(record, kind, element.child(which));
}

void ParameterElementReader::ReadParAtribFromXML(IntValRec& _p, ParType _typ,
                                                 const QDomElement& XMLNode)
{
    if (kValueAsNumber.contains(_typ)) {
        const QString text = XMLNode.text();
        storeNumber(_p, text, ParseInteger(text));
        return;
    }
    if (kValueAsWordList.contains(_typ)) {
        storeWords(_p, Entries(XMLNode));
        return;
    }
    messages_.Show(Tr("Nieznany typ parametru"));
    _p.wr[0] = 0;
}

void ParameterElementReader::storeNumber(IntValRec& record, const QString& text,
                                         std::optional<int> value)
{
    if (!value)
        showWrongArgument(text);
    record.setI(0, value.value_or(0));
}

void ParameterElementReader::storeWords(IntValRec& record, const QVector<TextElement>& words)
{
    for (int j = 0; j < words.size() && j < kMaxValueWords; ++j) {
        const QString& text = words.at(j).text;
        const std::optional<int> word = ParseInteger(text);
        // A word may be written signed (-1) or unsigned (65535).
        const bool fits = word && *word >= -0x8000 && *word <= 0xFFFF;
        if (!fits)
            showWrongArgument(text);
        record.wr[static_cast<std::size_t>(j)] = fits ? static_cast<quint16>(*word) : 0;
    }
}

void ParameterElementReader::showWrongArgument(const QString& text)
{
    messages_.Show(Tr("Błąd w pliku konfiguracyjnym xml: błędny argument") + QLatin1Char('=') +
                   text);
}

void ParameterElementReader::readTexts(TParametr& p, const ParameterElement& element, ParType kind,
                                       int lp)
{
    const QString suffix = repetitionSuffix(lp);
    if (QString title = element.text(ParameterChild::title); !title.isEmpty()) {
        // Channel numbers tell apart the repetitions of a one-element group
        // and the outputs of an output-state element.
        if (lp >= 1 && (p.gr.grlen == 1 || kind == ParType::ptOutputState))
            title += suffix;
        p.title = title;
    }
    p.index = kind == ParType::ptOutputState ? lp - 1 : 0;
    if (ParKinds::Monitored.contains(kind)) {
        if (const QString unit = element.text(ParameterChild::unit); !unit.isEmpty())
            p.munit = unit;
    }
    if (const QString section = element.text(ParameterChild::section); !section.isEmpty())
        p.section = section + suffix;
    if (const QString keyname = element.text(ParameterChild::keyname); !keyname.isEmpty())
        p.keyname = keyname;
    if (const QString size = element.text(ParameterChild::size); !size.isEmpty())
        p.size = element.integer(ParameterChild::size).value_or(0);
    if (const QString def = element.text(ParameterChild::defaultText); !def.isEmpty())
        p.defaulttext = def + suffix;
    if (ParKinds::Measurement.contains(kind)) {
        p.defaulttext = p.title;
        p.defaultunit = p.munit;
    }
}

// The decimal-point rule: "dotpos" holds the mode, its attributes name the
// parameters the places come from; the names are turned into links once the
// whole description has been read.
void ParameterElementReader::readDotpos(TParametr& p, const ParameterElement& element, int lp)
{
    const QDomElement dotpos = element.child(ParameterChild::dotpos);
    if (dotpos.isNull())
        return;
    // Texts for the description's author; not translated.
    const auto invalid = [&](const QString& what) {
        p.dotstate = 0;
        messages_.Show(QStringLiteral("Invalid value dotstate ") + what + QStringLiteral(" for ") +
                       p.Name);
    };
    const QString text = element.text(ParameterChild::dotpos);
    const std::optional<int> mode = element.integer(ParameterChild::dotpos);
    if (!mode) {
        invalid(text);
        return;
    }
    const QString suffix = repetitionSuffix(lp);
    const std::optional<QString> name = Attribute(dotpos, QStringLiteral("name"));
    switch (const int dotstate = std::max(*mode, 0)) {
    case 4:
        p.dotptrname = name.value_or(QStringLiteral("dot"));
        p.dotstate = 4;
        break;
    case 5: // mode 4 with one source per repetition
        if (!name)
            return invalid(QString());
        p.dotptrname = *name + suffix;
        p.dotstate = 4;
        break;
    case 6:
        if (!name)
            return invalid(QString());
        p.assigname = *name + suffix;
        p.dotstate = 6;
        break;
    case 7: // no decimals; "name" is required all the same
        if (!name)
            return invalid(QString());
        p.dotstate = 0;
        break;
    case 8:
        p.dotptrname = QStringLiteral("dot");
        p.dotstate = 8;
        break;
    case 10:
        if (!name)
            return invalid(QString());
        p.dotptrname = *name + suffix;
        p.dotstate = 10;
        break;
    case 11: {
        const std::optional<QString> ixptr = Attribute(dotpos, QStringLiteral("ixptr"));
        if (!ixptr)
            return invalid(QString());
        p.assigname = *ixptr + Attribute(dotpos, QStringLiteral("ix")).value_or(suffix);
        p.dotstate = 11;
        break;
    }
    case 12:
    case 17:
        if (!name)
            return invalid(QString());
        p.dotptrname = *name;
        p.dotstate = dotstate;
        break;
    case 14: {
        if (!name)
            return invalid(QString());
        p.dotptrname = *name;
        const std::optional<QString> ix = Attribute(dotpos, QStringLiteral("ix"));
        const std::optional<int> linkIx = ix ? ParseInteger(*ix) : std::optional<int>(lp);
        if (!linkIx)
            return invalid(*name);
        p.linkIx = *linkIx;
        p.dotstate = 14;
        break;
    }
    default:
        p.dotstate = dotstate;
        break;
    }
}

void ParameterElementReader::readChoices(TParametr& p, const ParameterElement& element,
                                         ParType kind)
{
    // An empty choice keeps its place: the instrument's value counts the
    // choices, so skipping one would show the wrong text for the rest.
    const ParameterElement::Choices& choices = element.choices();
    p.vallit = choices.texts;
    p.ixtab = choices.ix;
    p.dotptrtab = QVector<TParametr*>(choices.texts.size(), nullptr);
    if (choices.malformedIx)
        messages_.Show(QStringLiteral("Błędna wartość ix")); // not translated
    if (kind == ParType::ptInput)
        p.inptyp = choices.inputs;
}
