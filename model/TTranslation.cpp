/*
 * Reads the translation file once, at construction, into two stores. tab keeps every accepted line
 * in file order. firstTranslation_ maps each source text to its first translation, and Translate
 * looks texts up there. The bytes are decoded by their byte-order mark, or as Windows-1250 when
 * there is none, then split into lines, and each line is split into fields at ';'.
 */
#include "model/TTranslation.h"

#include "util/CodePage1250.h"
#include "util/TextFiles.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>

namespace {

// The position of the code in this list becomes idLang; indexOf gives -1 for any code not listed.
const QStringList kLanguages{QStringLiteral("pl"), QStringLiteral("en")};

QString decodeText(const QByteArray& bytes)
{
    struct Mark
    {
        QByteArray bytes;
        QStringConverter::Encoding encoding;
    };
    static const Mark marks[] = {
        {QByteArray("\xEF\xBB\xBF"), QStringConverter::Utf8},
        {QByteArray("\xFF\xFE"), QStringConverter::Utf16LE},
        {QByteArray("\xFE\xFF"), QStringConverter::Utf16BE},
    };
    for (const Mark& mark : marks) {
        if (bytes.startsWith(mark.bytes)) {
            QStringDecoder decoder(mark.encoding, QStringConverter::Flag::Stateless);
            // The mark is cut off first, so it never becomes part of the first source text.
            return decoder.decode(bytes.mid(mark.bytes.size()));
        }
    }
    return CodePage1250::decode(bytes);
}

} // namespace

TTranslation::TTranslation(const QString& filename, const QString& lang)
    : idLang(static_cast<int>(kLanguages.indexOf(lang)))
{
    if (QFileInfo::exists(filename))
        load(filename);
}

void TTranslation::load(const QString& filename)
{
    const std::optional<QByteArray> bytes = TextFiles::readBytes(filename);
    if (!bytes) {
        userMessages().ShowMessage(Tr("Brak pliku tłumaczeń") + QLatin1Char(' ') + filename);
        idLang = -1;
        return;
    }
    const QStringList lines = TextFiles::splitLines(decodeText(*bytes));
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char(';'));
        if (fields.size() != 2)
            continue;
        tab.append({fields.at(0), fields.at(1)});
        if (!firstTranslation_.contains(fields.at(0)))
            firstTranslation_.insert(fields.at(0), fields.at(1));
    }
}

QString TTranslation::Translate(const QString& s) const
{
    return firstTranslation_.value(s, s);
}
