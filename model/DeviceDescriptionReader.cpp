/*
 * Builds a device's group list and its parameter and data tables from the instrument's XML
 * description. ReadDeviceFromXML opens the file named after the type id and clears the device. It
 * then walks the root's children: Group elements go through readGroup, AddGroup and
 * readRepetitions, and all others through readElementOutsideGroups. Every entry is created by
 * AddPar and filled by the element reader. Once all entries exist, ResolveDescriptionLinks joins
 * them by name. A DescriptionStructureError inside a group ends only that group; outside a group
 * it fails the whole load.
 */
#include "model/DeviceDescriptionReader.h"

#include "model/DescriptionLinks.h"
#include "model/DescriptionMessages.h"
#include "model/DescriptionTranslation.h"
#include "model/DescriptionXml.h"
#include "model/NamesFileScan.h"
#include "model/TDevice.h"
#include "util/TextFiles.h"
#include "util/Translate.h"

#include <QDomDocument>
#include <QFileInfo>

#include <limits>

using namespace DescriptionXml;

namespace {

// Kinds that become parameter-table entries.
constexpr ParTypeSet kParameterKinds = ParKinds::Setting | ParTypeSet{ParType::ptDotMno};

// No instrument has more values than it has register addresses; a group or
// "count" that asks for more is a broken file, not a reason to exhaust
// memory.
constexpr std::size_t kMaxTableEntries = 0x10000;

// The names file of the measurement group names the measurement sections
// and keys in Polish when its own name is Polish.
void chooseNamesFileKeys(TDevice& device)
{
    // Example: a names file containing "nazwy" selects Kan, Nazwa and Jednostka; any other name,
    // the empty one included, selects Chan, Name and Unit.
    const bool polish = device.chNames.contains(QLatin1String("nazwy"));
    device.sChan = polish ? QStringLiteral("Kan") : QStringLiteral("Chan");
    device.sName = polish ? QStringLiteral("Nazwa") : QStringLiteral("Name");
    device.sUnit = polish ? QStringLiteral("Jednostka") : QStringLiteral("Unit");
}

// Any other text, the empty one included, gives grNone.
ParGruopType groupTypeOf(const QString& text)
{
    if (text == QLatin1String("grAlarm"))
        return ParGruopType::grAlarm;
    if (text == QLatin1String("grInput"))
        return ParGruopType::grInput;
    if (text == QLatin1String("grMeasure"))
        return ParGruopType::grMeasure;
    return ParGruopType::grNone;
}

} // namespace

bool TDevice::ReadDeviceFromXML(const QString& path, ParTypeSet TypeToLoad)
{
    return DeviceDescriptionReader(*this, TypeToLoad).ReadDeviceFromXML(path);
}

DeviceDescriptionReader::DeviceDescriptionReader(TDevice& device, ParTypeSet TypeToLoad)
    : device_(device), typeToLoad_(TypeToLoad), elementReader_(messages_)
{
}

bool DeviceDescriptionReader::ReadDeviceFromXML(const QString& path)
{
    // The file is named after sNameDeviceID, so that id must be set before this call.
    const QString fileName = device_.sNameDeviceID + QStringLiteral(".xml");
    const QString filePath = path + fileName;
    if (!QFileInfo::exists(filePath)) {
        messages_.Show(MissingDescriptionMessage(fileName));
        return false;
    }
    QDomDocument document;
    const std::optional<QByteArray> bytes = TextFiles::readBytes(filePath);
    if (!bytes || !document.setContent(*bytes)) {
        messages_.Show(BrokenConfigFileMessage(fileName));
        return false;
    }

    // Clearing happens only after the file has parsed, so a missing or broken file leaves the
    // previous description untouched.
    device_.Clear();
    // What the previous description said about the names file does not
    // belong to this one.
    device_.chNames.clear();
    device_.chNamesDrive.clear();
    device_.sChan.clear();
    device_.sName.clear();
    device_.sUnit.clear();
    try {
        const QDomElement root = document.documentElement();
        readRootAttributes(root);
        // g numbers the groups from 0 across the whole file; readGroup advances it before each
        // group.
        int g = -1;
        for (const QDomElement& child : Children(root)) {
            if (LocalName(child) == QLatin1String("Group"))
                readGroup(g, child);
            else
                readElementOutsideGroups(child);
        }
        // Links are resolved only after every element has been read, so an entry can name one that
        // is defined later in the file.
        ResolveDescriptionLinks(device_);
    } catch (const DescriptionStructureError&) {
        // At this point the device has been cleared and partly refilled; the caller only learns
        // that the load failed.
        messages_.Show(BrokenConfigFileMessage(fileName));
        return false;
    }
    ReadNamesFromRemovableDrives(device_);
    TranslateDescription(device_, path);
    return true;
}

void DeviceDescriptionReader::readRootAttributes(const QDomElement& root)
{
    device_.sDefaultCfgName = plainFileName(root.attribute(QStringLiteral("cfgname")));
    const QString degree = root.attribute(QStringLiteral("degree"));
    // An absent or empty degree attribute falls back to the degree sign.
    device_.degree = degree.isEmpty() ? QStringLiteral("°") : degree;
}

// File names from a description name a file inside a known folder (the
// configuration folder, a drive's root); one that could lead elsewhere is
// refused and treated as absent.
QString DeviceDescriptionReader::plainFileName(const QString& attributeText)
{
    // Example: "cfg/a.cfg" and "..x" are refused and give an empty name, while "a.cfg" passes
    // through unchanged.
    const bool leadsElsewhere = attributeText.contains(QLatin1Char('/')) ||
                                attributeText.contains(QLatin1Char('\\')) ||
                                attributeText.contains(QLatin1String(".."));
    if (!leadsElsewhere)
        return attributeText;
    messages_.Show(Tr("Błąd w pliku konfiguracyjnym xml: błędna nazwa pliku") + QLatin1Char('=') +
                   attributeText);
    return QString();
}

void DeviceDescriptionReader::readElementOutsideGroups(const QDomElement& element)
{
    const std::optional<QString> type = Attribute(element, QStringLiteral("type"));
    if (!type)
        throw DescriptionStructureError("element without type");
    const ParType kind = ParTypeFromName(*type);
    // Kinds outside TypeToLoad are skipped without a message, so the caller chooses which kinds
    // are built.
    if (!typeToLoad_.contains(kind))
        return;
    const ParameterElement indexed(element);
    // A kind in both sets gets one entry in each table, both read from the same element.
    if (kParameterKinds.contains(kind))
        AddPar(Table::par, indexed, kind, nullptr, -1);
    if (!ParKinds::Monitored.contains(kind))
        return;
    if (kind != ParType::ptOutputState) {
        AddPar(Table::data, indexed, kind, nullptr, -1);
        return;
    }
    // An output-state element stands for "count" outputs, bits 0.. of its
    // register; without "count" it stands for none.
    const std::optional<QString> count = Attribute(element, QStringLiteral("count"));
    if (!count)
        return;
    // A count that is not an integer means one output; zero or a negative count adds none, because
    // the loop never runs.
    const int outputs = ParseInteger(*count).value_or(1);
    // Example: a count of 70000 is above 0x10000 and fails at once; a count of 3 adds outputs 1, 2
    // and 3.
    if (outputs > 0 && static_cast<std::size_t>(outputs) > kMaxTableEntries)
        throw DescriptionStructureError("more outputs than registers");
    // One scope covers all outputs, so a problem in this element is shown once rather than once
    // per output.
    DescriptionLoadMessages::RepeatedElementScope scope(messages_);
    for (int output = 1; output <= outputs; ++output)
        AddPar(Table::data, indexed, kind, nullptr, output);
}

void DeviceDescriptionReader::readGroup(int& g, const QDomElement& element)
{
    // g advances even when the group then fails, and AddGroup has already made room for it, so
    // later groups keep their numbers.
    ++g;
    try {
        AddGroup(g, element);
        // A copy: later groups may move the group list.
        const TParametrGroup group = device_.gr[g];
        readRepetitions(group, element);
    } catch (const DescriptionStructureError&) {
        // Entries already added for this group stay in the tables, and reading goes on with the
        // next sibling element.
        messages_.Show(Tr("Błąd definiowania grupy"));
    }
}

void DeviceDescriptionReader::readRepetitions(const TParametrGroup& group,
                                              const QDomElement& element)
{
    QVector<ParameterElement> children;
    for (const QDomElement& child : Children(element))
        children.append(ParameterElement(child));
    // Each child's kind is looked up once, when it is first needed, so an
    // unknown kind name is reported once and a child without "type" breaks
    // the group where it is met.
    QVector<std::optional<ParType>> kinds(children.size());
    const auto kindOf = [&](int j) {
        if (!kinds[j]) {
            const std::optional<QString> type =
                Attribute(children[j].element(), QStringLiteral("type"));
            if (!type)
                throw DescriptionStructureError("group element without type");
            kinds[j] = ParTypeFromName(*type);
        }
        return *kinds[j];
    };
    const auto wanted = [&](ParTypeSet set, ParType kind) {
        return set.contains(kind) && typeToLoad_.contains(kind);
    };

    DescriptionLoadMessages::RepeatedElementScope scope(messages_);
    // A number of 0, 1 or less, or the fallback 1 for an unreadable number, takes this path:
    // entries get lp 0, and monitored kinds are not loaded.
    if (group.number <= 1) {
        // A single group holds settings only.
        for (int j = 0; j < children.size(); ++j) {
            if (const ParType kind = kindOf(j); wanted(kParameterKinds, kind))
                AddPar(Table::par, children[j], kind, &group, 0);
        }
        return;
    }
    // Example: first 1, number 4 and fake 2 give repetitions 1 to 6. The sum is done in 64 bits so
    // it cannot overflow before the check.
    const qint64 lastRepetition = qint64{group.first} + group.number + group.fake - 1;
    if (lastRepetition > std::numeric_limits<int>::max())
        throw DescriptionStructureError("repetition numbers out of range");
    const qint64 repetitions = lastRepetition - group.first + 1;
    // The product counts every child, wanted or not, so a group can be refused even when it would
    // add fewer entries.
    if (repetitions * children.size() > static_cast<qint64>(kMaxTableEntries))
        throw DescriptionStructureError("more entries than registers");
    // The extra ("fake") repetitions are read-only except the first one.
    const qint64 lastWritable = qint64{group.first} + group.number;
    // In each repetition all of its settings are added before its monitored values, so both tables
    // list entries by repetition.
    for (qint64 k = group.first; k <= lastRepetition; ++k) {
        const int lp = static_cast<int>(k);
        for (int j = 0; j < children.size(); ++j) {
            const ParType kind = kindOf(j);
            if (!wanted(kParameterKinds, kind))
                continue;
            TParametr* p = AddPar(Table::par, children[j], kind, &group, lp);
            if (k > lastWritable)
                p->readonly = true;
        }
        for (int j = 0; j < children.size(); ++j) {
            if (const ParType kind = kindOf(j); wanted(ParKinds::Monitored, kind))
                AddPar(Table::data, children[j], kind, &group, lp);
        }
    }
}

void DeviceDescriptionReader::AddGroup(int& g, const QDomElement& XMLNode)
{
    // resize keeps the earlier groups and default-constructs the new one; the reference below
    // stays valid until the next resize.
    device_.gr.resize(g + 1);
    TParametrGroup& group = device_.gr[g];

    const std::optional<QString> number = Attribute(XMLNode, QStringLiteral("number"));
    if (!number)
        throw DescriptionStructureError("group without number");
    if (const std::optional<int> value = ParseInteger(*number)) {
        group.number = *value;
    } else {
        group.number = 1;
        messages_.Show(LocalName(XMLNode) + QStringLiteral(" - ") + Tr("błędna ilość elementów") +
                       QStringLiteral(" = ") + *number);
    }
    // A missing or malformed first or fake falls back to 1 or 0 without a message, unlike number.
    group.first = ParseInteger(XMLNode.attribute(QStringLiteral("first"))).value_or(1);
    group.fake = ParseInteger(XMLNode.attribute(QStringLiteral("fake"))).value_or(0);
    group.exclusion = XMLNode.attribute(QStringLiteral("exclusion"));
    group.unitReadonly = XMLNode.attribute(QStringLiteral("unit")) == QLatin1String("readonly");

    const QVector<QDomElement> children = Children(XMLNode);
    // grlen and regoffset count every child, including kinds that are not loaded; regoffset adds
    // up their register counts by type name.
    group.grlen = static_cast<int>(children.size());
    group.regoffset = 0;
    for (const QDomElement& child : children)
        group.regoffset += TDevice::NrOfRej(child.attribute(QStringLiteral("type")));

    group.nodename = XMLNode.attribute(QStringLiteral("nodename"));
    // Fields already set stay on the group when desc is missing; readGroup then reports the group
    // and moves on.
    const std::optional<QString> desc = Attribute(XMLNode, QStringLiteral("desc"));
    if (!desc)
        throw DescriptionStructureError("group without desc");
    group.desc = *desc;
    group.grType = groupTypeOf(XMLNode.attribute(QStringLiteral("type")));
    // Each measurement group overwrites chNames, so the last such group in the file decides the
    // names file.
    if (group.grType == ParGruopType::grMeasure) {
        device_.chNames = plainFileName(XMLNode.attribute(QStringLiteral("namesfile")));
        chooseNamesFileKeys(device_);
    }
}

TParametr* DeviceDescriptionReader::AddPar(Table pp, const ParameterElement& XMLNode, ParType _typ,
                                           const TParametrGroup* _Gruop, int lp)
{
    const TParArray& table = pp == Table::par ? device_.par : device_.data;
    // The limit applies to the chosen table only and is checked before the entry is created, so a
    // refused call adds nothing.
    if (table.size() >= kMaxTableEntries)
        throw DescriptionStructureError("more entries than registers");
    TParametr* p = pp == Table::par ? device_.AppendParameter(_typ) : device_.AppendDataEntry(_typ);
    // The entry keeps its own copy of the group, so later changes to the group list do not reach
    // it.
    if (_Gruop)
        p->gr = *_Gruop;
    elementReader_.ReadFromXML(*p, XMLNode, _typ, lp);
    return p;
}
