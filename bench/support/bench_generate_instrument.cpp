// Writes a made-up instrument of any size into a data folder, for the
// benchmarks of the program against delvo-sim (GeneratedInstrument.h), and
// prints the command line that serves it.
//
// Usage: bench_generate_instrument FOLDER [--channels N] [--parameters N]
//                                         [--type NAME] [--code N]
//        defaults: 64 channels, 100 parameters, type GEN<channels>,
//        code 9000 + channels.
#include "GeneratedInstrument.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <optional>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: bench_generate_instrument FOLDER [--channels N] [--parameters N] "
                         "[--type NAME] [--code N]\n");
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty() || arguments.first().startsWith(QLatin1Char('-')))
        return usage();
    const QString folder = QDir(arguments.first()).absolutePath();
    GeneratedInstrument instrument;
    instrument.channels = 64;
    instrument.parameters = 100;
    std::optional<QString> typeName;
    std::optional<int> code;
    for (int i = 1; i < arguments.size(); i += 2) {
        const QString& option = arguments[i];
        if (i + 1 >= arguments.size())
            return usage();
        const QString& value = arguments[i + 1];
        bool ok = true;
        if (option == QLatin1String("--channels"))
            instrument.channels = value.toInt(&ok);
        else if (option == QLatin1String("--parameters"))
            instrument.parameters = value.toInt(&ok);
        else if (option == QLatin1String("--type"))
            typeName = value;
        else if (option == QLatin1String("--code"))
            code = value.toInt(&ok);
        else
            return usage();
        if (!ok)
            return usage();
    }
    instrument.typeName = typeName.value_or(QStringLiteral("GEN%1").arg(instrument.channels));
    instrument.typeCode = code.value_or(9000 + instrument.channels);
    if (const QString error = writeGeneratedInstrument(folder, instrument); !error.isEmpty()) {
        std::fprintf(stderr, "bench_generate_instrument: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s: %d channels, %d parameters, code %d\n"
                "serve it with: delvo-sim --data %s --type %s --tcp-port 0\n",
                qPrintable(instrument.typeName), instrument.channels, instrument.parameters,
                instrument.typeCode, qPrintable(folder), qPrintable(instrument.typeName));
    return 0;
}
