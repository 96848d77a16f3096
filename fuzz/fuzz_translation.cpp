// The translation table reader on a file of any bytes (code page, or UTF-8
// or UTF-16 after a byte order mark): every accepted line is a source and a
// translation, and a source translates to its first translation.
#include "FuzzInput.h"
#include "FuzzSupport.h"

#include "model/TTranslation.h"

#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    FuzzSetUp();
    FuzzInput in(data, size);
    const QString path = WriteScratchFile(QStringLiteral("translation.txt"), in.rest());

    const TTranslation table(path, QStringLiteral("en"));
    FUZZ_CHECK(table.idLang == 1, QString::number(table.idLang));
    QSet<QString> seen;
    for (const auto& [source, translation] : table.tab) {
        FUZZ_CHECK(!source.contains(u';') && !translation.contains(u';'), source);
        FUZZ_CHECK(!source.contains(u'\n') && !source.contains(u'\r'), source);
        if (seen.contains(source))
            continue;
        seen.insert(source);
        FUZZ_CHECK(table.Translate(source) == translation, source);
    }
    const QString absent = QStringLiteral("\x01 no such text");
    FUZZ_CHECK(seen.contains(absent) || table.Translate(absent) == absent, absent);
    return 0;
}
