// Configuration files (.cfg): the raw register words of an instrument's
// settings in one INI section named after its type, one key per register,
// ordered by register address. Raw words make a file independent of decimal
// points, languages and regional settings. A parameter of n registers uses
// the keys Name1 .. Namen; a period is stored as the instrument holds it
// (seconds divided by its factor).
#include "model/TDevice.h"
#include "util/TextUtils.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace {

// One-word kinds whose word is an unsigned number. They are written
// unsigned: written signed, a word above 32767 would come back below the
// lower limit and be held there.
constexpr ParTypeSet kUnsignedWord{ParType::ptEditHex, ParType::ptMper};

struct CfgEntry
{
    qint64 address;
    QString key;
    int value;
};

QVector<CfgEntry> cfgEntries(const TDevice& device)
{
    QVector<CfgEntry> entries;
    for (const auto& p : device.par) {
        if (!ParKinds::ConfigFile.contains(p->typ))
            continue;
        const int registers = p->NrOfRej();
        if (registers > 1) {
            for (int j = 0; j < registers; ++j)
                entries.append({qint64{p->adr} + j, p->Name + QString::number(j + 1),
                                int{p->tval.wr[static_cast<std::size_t>(j)]}});
            continue;
        }
        const quint16 word = p->tval.wr[0];
        int value = kUnsignedWord.contains(p->typ) ? int{word} : WordToSigned(word);
        if (p->typ == ParType::ptMper && p->factor != 0)
            value /= p->factor; // the register content: seconds / factor
        entries.append({qint64{p->adr}, p->Name, value});
    }
    // Same-address entries keep table order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const CfgEntry& a, const CfgEntry& b) { return a.address < b.address; });
    return entries;
}

// The values of a section by key, read in one pass. Key names match
// without regard to case, as the INI file compares them, and of a repeated
// key the first counts.
class SectionValues
{
public:
    SectionValues(const TinifilePlus& ini, const QString& section)
    {
        for (const auto& [key, value] : ini.ReadSectionValues(section)) {
            const QString folded = key.toCaseFolded();
            if (!values_.contains(folded))
                values_.insert(folded, value);
        }
    }
    bool has(const QString& key) const { return values_.contains(fold(key)); }
    // As TinifilePlus::ReadInteger: the default when missing or malformed.
    int integer(const QString& key, int def) const
    {
        return TinifilePlus::ParseInteger(values_.value(fold(key))).value_or(def);
    }

private:
    static QString fold(const QString& key) { return key.trimmed().toCaseFolded(); }
    QHash<QString, QString> values_;
};

} // namespace

void TDevice::SaveCfgToFile(const QString& filename) const
{
    QList<std::pair<QString, QString>> values;
    for (const CfgEntry& entry : cfgEntries(*this))
        values.append({entry.key, QString::number(entry.value)});
    // One replacement of the whole file: an existing file is replaced, not
    // merged into, and is never seen empty or half written.
    TinifilePlus(filename).ReplaceWithSection(sNameDeviceID, values);
}

QString TDevice::ReadCfgFromFile(const QString& filename)
{
    if (!QFileInfo::exists(filename))
        throw TIniError(filename, Tr("Plik nie istnieje"));
    const TinifilePlus ini(filename);
    if (const QString error = ini.ReadError(); !error.isEmpty())
        throw TIniError(filename, error);
    const QStringList sections = ini.ReadSections();
    if (sections.isEmpty())
        throw TIniError(filename, Tr("Plik nie zawiera żadnej sekcji"));
    // The type the file was saved for is not checked: matching keys are
    // what makes a file fit.
    // One pass over the section: looking each key up in the file would make
    // a description of thousands of parameters take minutes.
    const SectionValues values(ini, sections.first());

    bool missing = false;
    QString missingName;
    for (const auto& p : par) {
        if (missing)
            break;
        if (!ParKinds::ConfigFile.contains(p->typ))
            continue;
        const int registers = p->NrOfRej();
        if (registers == 1) {
            if (!values.has(p->Name)) {
                missing = true;
                missingName = p->Name;
                continue;
            }
            qint64 value = values.integer(p->Name, static_cast<int>(p->firm()));
            // Files of programs that wrote every word signed.
            if (p->typ == ParType::ptEditHex && value < 0 && value >= -0x8000)
                value += 0x10000;
            p->setVal(value * p->factor);
            p->changed = true;
            continue;
        }
        for (int j = 0; j < registers; ++j) {
            const QString key = p->Name + QString::number(j + 1);
            if (!values.has(key)) {
                missing = true;
                continue;
            }
            const auto word = static_cast<std::size_t>(j);
            p->tval.wr[word] = static_cast<quint16>(values.integer(key, p->tfirm.wr[word]));
            p->changed = true;
        }
    }
    if (!missing)
        return QString();
    QString result = Tr("Plik nie zawiera danych konfiguracyjnych dla urządzenia typu") +
                     QLatin1Char(' ') + sNameDeviceID + QLatin1Char('\n') + Tr("Brak parametrów");
    if (!missingName.isEmpty())
        result += QLatin1Char(' ') + missingName;
    return result;
}
