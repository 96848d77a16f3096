/*
 * Adds to a user's data files the entries of the package's files that the user's files lack,
 * without touching entries the user already has. Each merge reads both files and collects the keys
 * of the user's file. It then appends each package entry whose key is new and reports how many
 * were added or the error text; a key repeated in the package is added once. The catalogue is
 * merged as text, spliced before its closing tag so the user's formatting stays. The ID table goes
 * through TinifilePlus, and the translation table is appended to in the user file's own encoding.
 */
#include "app/DataFileMerge.h"

#include "model/DeviceIdTable.h"
#include "model/TTranslation.h"
#include "util/CodePage1250.h"
#include "util/TextFiles.h"
#include "util/TinifilePlus.h"

#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QXmlStreamReader>

namespace {

// These are compared with the start of a file: this one marks UTF-8 with a byte-order mark, and
// the two below mark UTF-16 in either byte order.
const QByteArray kUtf8Bom("\xEF\xBB\xBF");
const QByteArray kUtf16LeBom("\xFF\xFE");
const QByteArray kUtf16BeBom("\xFE\xFF");

QString CannotRead(const QString& path)
{
    return QStringLiteral("cannot read ") + path;
}

// --- catalogue --------------------------------------------------------------

struct CatalogueEntryText
{
    QString type;
    QString text; // from "<" of its start tag to ">" of its end tag
};

struct CatalogueText
{
    QString text;
    bool bom = false;
    QList<CatalogueEntryText> entries;
    // Stays -1 when no end tag of the document element was read, which makes the load fail.
    qsizetype closingTag = -1; // where the document element's end tag begins
};

bool IsUtf8Name(QStringView encoding)
{
    return encoding.isEmpty() || encoding.compare(u"utf-8", Qt::CaseInsensitive) == 0 ||
           encoding.compare(u"utf8", Qt::CaseInsensitive) == 0;
}

// The text of each child of the document element, found by the reader's
// character offsets. The offset read before a token may already be past
// the token's "<" (the reader looks ahead after text), so each start is the
// last "<" at or before it, and each end the last ">" before the offset
// read after the end tag.
std::optional<CatalogueText> ReadCatalogueText(const QByteArray& bytes, QString& error)
{
    CatalogueText catalogue;
    catalogue.bom = bytes.startsWith(kUtf8Bom);
    // hasError() reports whether any input bytes were invalid, so a file that is not UTF-8 is
    // refused rather than merged with replacement characters.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    catalogue.text = utf8.decode(catalogue.bom ? bytes.mid(kUtf8Bom.size()) : bytes);
    if (utf8.hasError()) {
        error = QStringLiteral("not UTF-8");
        return std::nullopt;
    }

    QXmlStreamReader xml(catalogue.text);
    int depth = 0;
    qsizetype entryStart = -1;
    QString entryType;
    while (!xml.atEnd()) {
        const qsizetype tokenStart = qsizetype(xml.characterOffset());
        switch (xml.readNext()) {
        case QXmlStreamReader::StartDocument:
            // An empty encoding name counts as UTF-8, so a declaration without an encoding passes;
            // any other declared encoding is refused.
            if (!IsUtf8Name(xml.documentEncoding())) {
                error = QStringLiteral("declared as ") + xml.documentEncoding().toString();
                return std::nullopt;
            }
            break;
        case QXmlStreamReader::StartElement:
            // depth counts open elements. Depth 2 marks a direct child of the document element, an
            // entry, whose type attribute is its key.
            if (++depth == 2) {
                entryStart = catalogue.text.lastIndexOf(u'<', tokenStart);
                entryType = xml.attributes().value(QStringLiteral("type")).toString();
            }
            break;
        case QXmlStreamReader::EndElement:
            if (depth == 2) {
                const qsizetype end =
                    catalogue.text.lastIndexOf(u'>', qsizetype(xml.characterOffset()) - 1) + 1;
                catalogue.entries.append(
                    {entryType, catalogue.text.mid(entryStart, end - entryStart)});
            } else if (depth == 1) {
                // Only the document element's end tag sets closingTag, the place where new entries
                // are spliced in.
                catalogue.closingTag = catalogue.text.lastIndexOf(u'<', tokenStart);
            }
            --depth;
            break;
        default:
            break;
        }
    }
    if (xml.hasError() || catalogue.closingTag < 0) {
        error = xml.hasError() ? xml.errorString() : QStringLiteral("no document element");
        return std::nullopt;
    }
    return catalogue;
}

std::optional<CatalogueText> LoadCatalogue(const QString& path, QString& error)
{
    const std::optional<QByteArray> bytes = TextFiles::readBytes(path);
    if (!bytes) {
        error = CannotRead(path);
        return std::nullopt;
    }
    auto catalogue = ReadCatalogueText(*bytes, error);
    if (!catalogue)
        error = path + QStringLiteral(": ") + error;
    return catalogue;
}

// --- translation table ------------------------------------------------------

// The user's file's own encoding for the lines added to it.
QByteArray EncodeLikeFile(const QByteArray& file, const QStringList& lines)
{
    // In the UTF-8 and UTF-16 cases every line, the last included, ends with CRLF.
    const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    if (file.startsWith(kUtf8Bom))
        return text.toUtf8();
    if (file.startsWith(kUtf16LeBom) || file.startsWith(kUtf16BeBom)) {
        QStringEncoder encoder(file.startsWith(kUtf16LeBom) ? QStringEncoder::Utf16LE
                                                            : QStringEncoder::Utf16BE);
        return encoder.encode(text);
    }
    return TextFiles::encodeLines1250(lines);
}

bool EndsWithLineBreak(const QByteArray& file)
{
    // In UTF-16 a line break is a two-byte unit, so the last two bytes are compared in the file's
    // byte order.
    if (file.startsWith(kUtf16LeBom))
        return file.endsWith(QByteArray("\n\0", 2));
    if (file.startsWith(kUtf16BeBom))
        return file.endsWith(QByteArray("\0\n", 2));
    return file.isEmpty() || file.endsWith('\n') || file.endsWith('\r');
}

} // namespace

MergeOutcome MergeCatalogue(const QString& packageFile, const QString& userFile)
{
    MergeOutcome outcome;
    const auto package = LoadCatalogue(packageFile, outcome.error);
    if (!package)
        return outcome;
    const auto user = LoadCatalogue(userFile, outcome.error);
    if (!user)
        return outcome;

    QSet<QString> known;
    for (const CatalogueEntryText& entry : user->entries)
        known.insert(entry.type);
    QString added;
    for (const CatalogueEntryText& entry : package->entries) {
        if (entry.type.isEmpty() || known.contains(entry.type))
            continue;
        // Inserting the type also keeps a type repeated in the package from being added twice.
        known.insert(entry.type);
        // The entry text starts at its '<', so only its first line gets this indentation; its
        // inner lines keep the package's.
        added += QStringLiteral("  ") + entry.text + u'\n';
        ++outcome.added;
    }
    // Nothing new means no write, so an up-to-date file is left untouched.
    if (outcome.added == 0)
        return outcome;

    QString before = user->text.left(user->closingTag);
    // Makes the added entries start on a line of their own when the closing tag shares a line with
    // earlier text.
    if (!before.endsWith(u'\n'))
        before += u'\n';
    const QString text = before + added + user->text.mid(user->closingTag);
    // The user file's byte-order mark is kept or left out as it was.
    outcome.error = TextFiles::writeBytesAtomic(userFile, (user->bom ? kUtf8Bom : QByteArray()) +
                                                              text.toUtf8());
    // A failed write reports no additions, since the file keeps its old text.
    if (!outcome.error.isEmpty())
        outcome.added = 0;
    return outcome;
}

MergeOutcome MergeIdTable(const QString& packageFile, const QString& userFile)
{
    MergeOutcome outcome;
    const TinifilePlus package(packageFile);
    TinifilePlus user(userFile);
    // A read error in either file ends the merge before anything is written.
    for (const TinifilePlus* file : {&package, static_cast<const TinifilePlus*>(&user)}) {
        if (!file->ReadError().isEmpty()) {
            outcome.error = file->FileName() + QStringLiteral(": ") + file->ReadError();
            return outcome;
        }
    }
    const QString section = QString::fromLatin1(DeviceIdTable::kSection);
    try {
        for (const auto& [code, type] : package.ReadSectionValues(section)) {
            // An existing code keeps the user's value even when the package maps it to another
            // type.
            if (user.ValueExists(section, code))
                continue;
            user.WriteString(section, code, type);
            ++outcome.added;
        }
    } catch (const TIniError& e) {
        outcome.error = e.fileName + QStringLiteral(": ") + e.reason;
    }
    return outcome;
}

MergeOutcome MergeTranslationTable(const QString& packageFile, const QString& userFile)
{
    MergeOutcome outcome;
    // read first, so that the table reader has nothing to complain about
    const std::optional<QByteArray> packageBytes = TextFiles::readBytes(packageFile);
    const std::optional<QByteArray> userBytes = TextFiles::readBytes(userFile);
    if (!packageBytes || !userBytes) {
        outcome.error = CannotRead(packageBytes ? userFile : packageFile);
        return outcome;
    }
    // The language does not matter: the table keeps every accepted line.
    const TTranslation package(packageFile, QStringLiteral("en"));
    const TTranslation user(userFile, QStringLiteral("en"));
    QSet<QString> known;
    // Keys are the source texts, so a user's translation of a source always wins over the
    // package's.
    for (const auto& entry : user.tab)
        known.insert(entry.first);
    QStringList lines;
    for (const auto& [source, translation] : package.tab) {
        if (known.contains(source))
            continue;
        known.insert(source);
        lines.append(source + u';' + translation);
    }
    if (lines.isEmpty())
        return outcome;

    QByteArray bytes = *userBytes;
    // A line break in the file's encoding first ends the last line, so the first new line does not
    // join it. An empty file counts as ending with a break and gets none.
    if (!EndsWithLineBreak(bytes))
        bytes += EncodeLikeFile(bytes, {QString()});
    bytes += EncodeLikeFile(bytes, lines);
    outcome.error = TextFiles::writeBytesAtomic(userFile, bytes);
    outcome.added = outcome.error.isEmpty() ? int(lines.size()) : 0;
    return outcome;
}
