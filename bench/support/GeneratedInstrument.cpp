/*
 * Builds the bytes of each file in a generated instrument's data folder and writes them. The
 * description is the channel part from channelGroups followed by one element per numeric setting,
 * and translation lists every text that description shows. The catalogue entry and dv_id.cfg are
 * built from the type name and code alone. writeGeneratedInstrument checks the sizes and the name
 * first and then writes the files one after another.
 */
#include "GeneratedInstrument.h"

#include "util/TextFiles.h"

#include <QDir>
#include <QStringList>
#include <utility>

namespace {

using namespace GeneratedLayout;

// One channel gives a single measurement element at kLoneChannelRegister and no groups. More
// channels give two groups that share one count, since %1 fills both number attributes. The
// measure group starts at kFirstChannelRegister and keeps its names in names.ini. The input group
// puts the input type at kFirstInputRegister and the decimal point one register above it.
QString channelGroups(int channels)
{
    if (channels == 1) {
        return QStringLiteral("  <M type=\"ptMeasure\"><adr_reg>%1</adr_reg><min>-19999</min>"
                              "<max>19999</max><title>Pomiar</title><unit>C</unit></M>\n")
            .arg(kLoneChannelRegister);
    }
    return QStringLiteral(
               "  <Group type=\"grMeasure\" number=\"%1\" first=\"1\" desc=\"Pomiary\" "
               "nodename=\"Kanał \""
               " namesfile=\"names.ini\">\n"
               "    <T type=\"ptMeasure\"><adr_reg>%2</adr_reg><min>-19999</min><max>19999</max>"
               "<title>Pomiar</title><unit>°C</unit><dotpos name=\"dot\">5</dotpos></T>\n"
               "  </Group>\n"
               "  <Group type=\"grInput\" number=\"%1\" first=\"1\" desc=\"Wejścia pomiarowe\" "
               "nodename=\"Kanał \">\n"
               "    <Input type=\"ptInput\"><adr_reg>%3</adr_reg><firm>1</firm><title>Typ "
               "wejścia</title>"
               "<literal><i type=\"off\">wyłączone</i><i type=\"temperature\">Pt100</i>"
               "<i type=\"temperature\">termopara K</i><i type=\"analog\">4-20 "
               "mA</i></literal></Input>\n"
               "    <dot type=\"ptDot\"><adr_reg>%4</adr_reg><min>0</min><max>3</max><firm>1</firm>"
               "<title>Pozycja przecinka</title></dot>\n"
               "  </Group>\n")
        .arg(channels)
        .arg(kFirstChannelRegister)
        .arg(kFirstInputRegister)
        .arg(kFirstInputRegister + 1);
}

// Setting i sits at kFirstParameterRegister + i - 1, so P1 is at 100 and P4800 at 4899. Even
// kMaxParameters (9900) ends at 9999, below kFirstChannelRegister. With zero parameters the loop
// adds nothing and only the channel part remains.
QByteArray description(const GeneratedInstrument& instrument)
{
    QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<%1 cfgname=\"%1.cfg\">\n")
            .arg(instrument.typeName);
    xml += channelGroups(instrument.channels);
    for (int i = 1; i <= instrument.parameters; ++i) {
        xml += QStringLiteral("  <P%1 type=\"ptDigit\"><adr_reg>%2</adr_reg><min>-30000</min>"
                              "<max>30000</max><firm>%1</firm><title>Parametr %1</title></P%1>\n")
                   .arg(i)
                   .arg(kFirstParameterRegister + i - 1);
    }
    xml += QStringLiteral("</%1>\n").arg(instrument.typeName);
    return xml.toUtf8();
}

QByteArray catalogue(const GeneratedInstrument& instrument)
{
    // The names file is named here only for more than one channel, matching channelGroups, where
    // only the group form refers to names.ini.
    const QString namesFile =
        instrument.channels > 1 ? QStringLiteral(" namesfile=\"names.ini\"") : QString();
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<devices>\n"
               "  <device type=\"%1\"%2><interface><RS defaultbaud=\"1\"><baud>19200</baud>"
               "<baud>115200</baud></RS><Ethernet>TCP</Ethernet></interface></device>\n</"
               "devices>\n")
        .arg(instrument.typeName, namesFile)
        .toUtf8();
}

// Every text the description shows, in English, so the program loads it
// without a message in either language.
QByteArray translation(const GeneratedInstrument& instrument)
{
    QStringList lines{QStringLiteral("Pomiary;Measurements"),
                      QStringLiteral("Pomiar;Measurement"),
                      QStringLiteral("Kanał ;Channel "),
                      QStringLiteral("Wejścia pomiarowe;Measuring inputs"),
                      QStringLiteral("Typ wejścia;Input type"),
                      QStringLiteral("Pozycja przecinka;Decimal point position"),
                      QStringLiteral("wyłączone;off"),
                      QStringLiteral("termopara K;thermocouple K")};
    // One entry is added per channel and one per setting, so 100 channels and 4,800 settings give
    // 8 + 100 + 4,800 lines.
    for (int n = 1; n <= instrument.channels; ++n)
        lines << QStringLiteral("Pomiar%1;Measurement %1").arg(n);
    for (int i = 1; i <= instrument.parameters; ++i)
        lines << QStringLiteral("Parametr %1;Parameter %1").arg(i);
    // Lines are joined with CRLF, and the last line also ends with CRLF.
    return "\xEF\xBB\xBF" + lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

} // namespace

QString writeGeneratedInstrument(const QString& dataFolder, const GeneratedInstrument& instrument)
{
    // Checks run in order and return the first failure's text before anything is written. The type
    // name must start with a letter because it becomes the description's root element name and
    // part of its file name.
    if (instrument.channels < 1 || instrument.channels > kMaxChannels)
        return QStringLiteral("channels: 1 to %1").arg(kMaxChannels);
    if (instrument.parameters < 0 || instrument.parameters > kMaxParameters)
        return QStringLiteral("parameters: 0 to %1").arg(kMaxParameters);
    if (instrument.typeName.isEmpty() || !instrument.typeName.at(0).isLetter())
        return QStringLiteral("the type name must start with a letter");
    const QDir folder(dataFolder);
    // mkpath also succeeds when the folder already exists, so an existing data folder is reused
    // and its files are overwritten.
    if (!folder.mkpath(QStringLiteral("devicecfg")))
        return QStringLiteral("cannot create %1").arg(folder.filePath(QStringLiteral("devicecfg")));
    // The trailing slash lets the file names below be appended directly.
    const QString devicecfg = folder.filePath(QStringLiteral("devicecfg")) + QLatin1Char('/');
    const std::pair<QString, QByteArray> files[] = {
        {folder.filePath(QStringLiteral("devices.xml")), catalogue(instrument)},
        {devicecfg + instrument.typeName + QStringLiteral(".xml"), description(instrument)},
        {devicecfg + QStringLiteral("translation.txt"), translation(instrument)},
        {devicecfg + QStringLiteral("dv_id.cfg"),
         TextFiles::encodeLines1250(
             {QStringLiteral("[kod]"),
              QString::number(instrument.typeCode) + QLatin1Char('=') + instrument.typeName})},
    };
    // Files are written in the listed order. The first failure returns that path with its error,
    // and any files written before it stay on disk.
    for (const auto& [path, bytes] : files) {
        if (const QString error = TextFiles::writeBytesAtomic(path, bytes); !error.isEmpty())
            return path + QStringLiteral(": ") + error;
    }
    return {};
}
