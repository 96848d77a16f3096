/*
 * Keeps an INI file in memory as raw lines, a preamble and then each section in file order, so
 * comments and blank lines are written back unchanged. Every read first calls load(), which
 * rereads the file only when its stat stamp has changed. Every write edits those lines and calls
 * store(), which atomically rewrites the whole file in Windows-1250 and throws TIniError on
 * failure. BeginUpdate and EndUpdate gather writes into one store; CancelUpdate drops them by
 * forcing a reload.
 */
#include "util/TinifilePlus.h"

#include "util/CodePage1250.h"
#include "util/TextFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cctype>
#include <sys/stat.h>

TIniError::TIniError(const QString& file, const QString& why)
    : std::runtime_error(QStringLiteral("%1: %2").arg(file, why).toStdString()), fileName(file),
      reason(why)
{
}

TinifilePlus::TinifilePlus(const QString& fileName) : fileName_(fileName) {}

namespace {

// Section and key names match regardless of case, so "Port" finds "PORT".
bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Files are Windows-1250; a file that carries a byte order mark (written by
// some other editor) is read in the encoding the mark names.
QString decodeFile(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        auto decoder = QStringDecoder(QStringDecoder::Utf16, QStringDecoder::Flag::Default);
        return decoder.decode(bytes);
    }
    return CodePage1250::decode(bytes);
}

// A value is one line: line breaks inside it would start new keys.
QString oneLine(const QString& value)
{
    QString line = value;
    // Example: "a\r\nb" becomes "a  b", with two spaces.
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    return line;
}

QString readFailure(const QString& path)
{
    // Used after a read failed, to name a reason: if reopening now succeeds, the failure lay in
    // reading.
    if (QFileInfo(path).isDir())
        return QStringLiteral("is a folder");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    return QStringLiteral("read error");
}

void checkName(const QString& file, const QString& name, bool isKey)
{
    // Each rejected name would read back differently: a key with '=' splits early, one starting
    // '[' or ';' reads as a header or comment, a section with ']' ends its header early.
    const bool broken = name.trimmed().isEmpty() || name.contains(u'\r') || name.contains(u'\n') ||
                        (isKey ? name.contains(u'=') || name.trimmed().startsWith(u'[') ||
                                     name.trimmed().startsWith(u';')
                               : name.contains(u']'));
    if (broken)
        throw TIniError(file,
                        QStringLiteral("invalid %1 name \"%2\"")
                            .arg(isKey ? QStringLiteral("key") : QStringLiteral("section"), name));
}

} // namespace

// Accepts an optional sign, then decimal digits, or hex after '$' or "0x"; surrounding blanks are
// trimmed, anything else gives nullopt.
std::optional<int> TinifilePlus::ParseInteger(const QString& text)
{
    QString s = text.trimmed();
    bool negative = false;
    if (s.startsWith(u'-') || s.startsWith(u'+')) {
        negative = s.startsWith(u'-');
        s.remove(0, 1);
    }
    int base = 10;
    if (s.startsWith(u'$')) {
        base = 16;
        s.remove(0, 1);
    } else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        s.remove(0, 2);
    }
    if (s.isEmpty())
        return std::nullopt;
    for (QChar c : s) {
        // Non-ASCII characters are mapped to 'g', which isxdigit rejects, so only ASCII digits
        // pass.
        const bool ok = base == 16 ? std::isxdigit(c.unicode() < 128 ? c.toLatin1() : 'g')
                                   : c.isDigit() && c.unicode() < 128;
        if (!ok)
            return std::nullopt;
    }
    bool ok = false;
    const qulonglong magnitude = s.toULongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    qlonglong value;
    if (base == 16) {
        if (magnitude > 0xFFFFFFFFull)
            return std::nullopt;
        // Hex is read as a 32-bit pattern: "$FFFFFFFF" gives -1 and "$80000000" gives -2147483648.
        value = static_cast<qint32>(static_cast<quint32>(magnitude));
    } else {
        // 2^31 is let through so "-2147483648" fits; "2147483648" passes here and fails the range
        // check below.
        if (magnitude > 2147483648ull)
            return std::nullopt;
        value = static_cast<qlonglong>(magnitude);
    }
    if (negative)
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

// Splits at the first '=', so " Port = a=b " gives key "Port" and value "a=b"; comments, lines
// without '=' and blank keys stay plain text.
bool TinifilePlus::isKeyLine(const QString& line, QString* key, QString* value)
{
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(u';'))
        return false;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    const QString k = line.left(eq).trimmed();
    if (k.isEmpty())
        return false;
    if (key)
        *key = k;
    if (value)
        *value = line.mid(eq + 1).trimmed();
    return true;
}

TinifilePlus::FileStamp TinifilePlus::stampOf(const QString& path)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    // Device and inode change when an atomic write renames a new file in; size and nanosecond time
    // catch edits in place.
    return FileStamp{true, static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino),
                     static_cast<qint64>(st.st_size),
                     static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

QString TinifilePlus::ReadError() const
{
    load();
    return readError_;
}

void TinifilePlus::load() const
{
    // Inside an update the loaded lines are kept even if the file changes, so gathered edits are
    // not lost.
    if (updateDepth_ > 0 && loaded_)
        return;
    const FileStamp stamp = stampOf(fileName_);
    if (loaded_ && stamp == loadedStamp_)
        return;

    preamble_.clear();
    sections_.clear();
    readError_.clear();
    loaded_ = true;
    loadedStamp_ = stamp;
    if (!stamp.exists)
        return;
    const auto bytes = TextFiles::readBytes(fileName_);
    // An unreadable file leaves the model empty and readError_ set, which store() refuses to
    // overwrite.
    if (!bytes) {
        readError_ = readFailure(fileName_);
        return;
    }

    Section* current = nullptr;
    for (const QString& line : TextFiles::splitLines(decodeFile(*bytes))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'[')) {
            const qsizetype close = trimmed.indexOf(u']');
            // The name lies between '[' and the first ']', trimmed: "[ Main ] x" and "[Main" both
            // give "Main".
            const QString name = (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
            sections_.append(Section{name, {}});
            current = &sections_.last();
            continue;
        }
        if (current)
            current->lines.append(line);
        else
            preamble_.append(line);
    }
}

void TinifilePlus::store()
{
    // Marked first so a write inside an update is remembered for EndUpdate.
    dirty_ = true;
    if (updateDepth_ > 0)
        return;
    dirty_ = false;
    // A file that could not be read is never overwritten; clearing loaded_ makes the next read try
    // again.
    if (!readError_.isEmpty()) {
        loaded_ = false;
        throw TIniError(fileName_, readError_);
    }
    QStringList lines = preamble_;
    for (const Section& section : sections_) {
        lines.append(QLatin1Char('[') + section.name + QLatin1Char(']'));
        lines.append(section.lines);
    }
    const QString error = TextFiles::writeLines1250(fileName_, lines);
    if (!error.isEmpty()) {
        loaded_ = false; // the next read sees the file as it really is
        throw TIniError(fileName_, error);
    }
    loadedStamp_ = stampOf(fileName_);
}

void TinifilePlus::BeginUpdate()
{
    // Loading before the depth rises gives the batch the current file; later loads are then
    // skipped.
    load();
    ++updateDepth_;
}

void TinifilePlus::EndUpdate()
{
    if (updateDepth_ == 0)
        return;
    // Only the outermost EndUpdate writes, and only when something changed; an unmatched EndUpdate
    // does nothing.
    if (--updateDepth_ == 0 && dirty_)
        store();
}

void TinifilePlus::CancelUpdate()
{
    // An inner cancel only lowers the depth; the outermost one forgets the edits by forcing a
    // reload.
    if (updateDepth_ == 0 || --updateDepth_ > 0)
        return;
    dirty_ = false;
    loaded_ = false;
}

const TinifilePlus::Section* TinifilePlus::findSection(const QString& name) const
{
    const QString wanted = name.trimmed();
    // The first section of the name wins; a later duplicate is never read or written by key.
    for (const Section& section : sections_)
        if (sameName(section.name, wanted))
            return &section;
    return nullptr;
}

TinifilePlus::Section* TinifilePlus::findSection(const QString& name)
{
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

qsizetype TinifilePlus::findKeyLine(const Section& section, const QString& key)
{
    const QString wanted = key.trimmed();
    QString k;
    for (qsizetype i = 0; i < section.lines.size(); ++i)
        if (isKeyLine(section.lines[i], &k, nullptr) && sameName(k, wanted))
            return i;
    return -1;
}

QString TinifilePlus::ReadString(const QString& section, const QString& key,
                                 const QString& def) const
{
    load();
    const Section* s = findSection(section);
    if (!s)
        return def;
    const qsizetype i = findKeyLine(*s, key);
    if (i < 0)
        return def;
    QString value;
    isKeyLine(s->lines[i], nullptr, &value);
    // A key present with an empty value returns empty, not def; longer values are cut to
    // kMaxValueLength characters.
    return value.left(kMaxValueLength);
}

int TinifilePlus::ReadInteger(const QString& section, const QString& key, int def) const
{
    const QString text = ReadString(section, key, QString());
    // A missing key reads as empty text, which fails to parse and yields def, as an unparsable
    // value does.
    return ParseInteger(text).value_or(def);
}

bool TinifilePlus::ReadBool(const QString& section, const QString& key, bool def) const
{
    // Any non-zero number is true; a value that is no number gives def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TinifilePlus::WriteString(const QString& section, const QString& key, const QString& value)
{
    // Names are checked before anything is loaded or changed, so a bad name throws with file and
    // memory untouched.
    checkName(fileName_, section, false);
    checkName(fileName_, key, true);
    load();
    const QString line = key.trimmed() + QLatin1Char('=') + oneLine(value);
    Section* s = findSection(section);
    if (!s) {
        sections_.append(Section{section.trimmed(), {line}});
    } else if (const qsizetype i = findKeyLine(*s, key); i >= 0) {
        QString existingKey;
        isKeyLine(s->lines[i], &existingKey, nullptr);
        // The key keeps the spelling already in the file: writing "port" over "PORT=1" gives
        // "PORT=...".
        s->lines[i] = existingKey + QLatin1Char('=') + oneLine(value);
    } else {
        // after the last non-blank line, so a blank line before the next
        // section stays where it was
        qsizetype at = s->lines.size();
        while (at > 0 && s->lines[at - 1].trimmed().isEmpty())
            --at;
        s->lines.insert(at, line);
    }
    store();
}

void TinifilePlus::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TinifilePlus::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList TinifilePlus::ReadSections() const
{
    load();
    QStringList names;
    for (const Section& section : sections_) {
        // Duplicate names, in any case, are listed once with their first spelling.
        const bool seen = std::any_of(names.cbegin(), names.cend(),
                                      [&](const QString& n) { return sameName(n, section.name); });
        if (!seen)
            names.append(section.name);
    }
    return names;
}

QStringList TinifilePlus::ReadSection(const QString& section) const
{
    load();
    QStringList keys;
    const Section* s = findSection(section);
    if (!s)
        return keys;
    QString k;
    for (const QString& line : s->lines)
        if (isKeyLine(line, &k, nullptr))
            keys.append(k);
    return keys;
}

QList<std::pair<QString, QString>> TinifilePlus::ReadSectionValues(const QString& section) const
{
    load();
    QList<std::pair<QString, QString>> values;
    const Section* s = findSection(section);
    if (!s)
        return values;
    QString key;
    QString value;
    for (const QString& line : s->lines)
        if (isKeyLine(line, &key, &value))
            values.append({key, value.left(kMaxValueLength)});
    return values;
}

void TinifilePlus::ReplaceWithSection(const QString& section,
                                      const QList<std::pair<QString, QString>>& values)
{
    checkName(fileName_, section, false);
    // The file becomes this one section alone: the preamble and every other section are dropped,
    // and any pending update is bypassed.
    QStringList lines{QLatin1Char('[') + section.trimmed() + QLatin1Char(']')};
    for (const auto& [key, value] : values) {
        // Each key is checked before the write, so a bad name throws with the file unchanged.
        checkName(fileName_, key, true);
        lines.append(key.trimmed() + QLatin1Char('=') + oneLine(value));
    }
    const QString error = TextFiles::writeLines1250(fileName_, lines);
    // Whatever was held in memory is not the file any more.
    loaded_ = false;
    dirty_ = false;
    if (!error.isEmpty())
        throw TIniError(fileName_, error);
}

bool TinifilePlus::SectionExists(const QString& section) const
{
    // A section that holds no key lines counts as absent.
    return !ReadSection(section).isEmpty();
}

bool TinifilePlus::ValueExists(const QString& section, const QString& key) const
{
    load();
    const Section* s = findSection(section);
    return s && findKeyLine(*s, key) >= 0;
}

void TinifilePlus::EraseSection(const QString& section)
{
    load();
    const QString wanted = section.trimmed();
    // Every section of the name goes, duplicates too; the file is written only if one was removed.
    const auto removed =
        sections_.removeIf([&](const Section& s) { return sameName(s.name, wanted); });
    if (removed > 0)
        store();
}

void TinifilePlus::Clear()
{
    load();
    preamble_.clear();
    sections_.clear();
    store();
}

// Only the first section of the name is searched; nothing is written when the key is absent.
void TinifilePlus::DeleteKey(const QString& section, const QString& key)
{
    load();
    Section* s = findSection(section);
    if (!s)
        return;
    qsizetype i = findKeyLine(*s, key);
    if (i < 0)
        return;
    // every copy of a repeated key, or the next one would surface
    do
        s->lines.removeAt(i);
    while ((i = findKeyLine(*s, key)) >= 0);
    store();
}
