// A child for the crash-safety test: writes one kind of file over and over,
// each time a new version N (N = FIRST, FIRST+1, ...), and prints N on a line
// of its own once that version's write has returned. The test kills it at a
// random moment and checks that the file holds a whole version.
//
//   delvo-file-writer KIND FOLDER FIRST
//
// KIND is settings, profiles, log, cfg or names (see FileWriterVersions.h).
#include "FileWriterVersions.h"

#include "util/TinifilePlus.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const auto kind =
        argc == 4 ? WrittenFileFromName(QString::fromLocal8Bit(argv[1])) : std::nullopt;
    if (!kind) {
        std::fprintf(stderr,
                     "usage: delvo-file-writer settings|profiles|log|cfg|names FOLDER FIRST\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]) + QLatin1Char('/');
    try {
        for (qint64 n = QByteArray(argv[3]).toLongLong();; ++n) {
            WriteVersion(*kind, folder, n);
            std::printf("%lld\n", n);
            std::fflush(stdout);
        }
    } catch (const TIniError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
