// The sample instrument family in data/: every type of the identification
// table loads without a message in both languages, every text it shows has
// an English line, the catalogue offers every type, the family covers the
// description format, and a configuration file of each instrument restores
// every parameter it holds.
#include "DescriptionTestSupport.h"
#include "support/RecordingMessages.h"

#include "model/DeviceCatalogue.h"
#include "model/RemovableDrives.h"
#include "model/TDevice.h"
#include "model/TTranslation.h"
#include "util/TinifilePlus.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <memory>

namespace {

// Built by plain concatenation, as are the other paths in this file, so sampleDescriptionFolder()
// has to end in a separator.
QString identificationTable()
{
    return sampleDescriptionFolder() + QStringLiteral("dv_id.cfg");
}

// Each key of the kod section is a numeric code and its value is a type name, which is also the
// base name of that type's .xml description. The list keeps file order and repeats a name listed
// under two codes; catalogueOffersEveryType compares it as a set.
QStringList sampleTypes()
{
    TinifilePlus table(identificationTable());
    QStringList types;
    for (const QString& code : table.ReadSection(QStringLiteral("kod")))
        types.append(table.ReadString(QStringLiteral("kod"), code, QString()));
    return types;
}

// Texts a description shows: group captions, titles, default names, choices.
QStringList shownTexts(const TDevice& device)
{
    // Collects raw texts, empty ones included. everyShownTextHasAnEnglishLine filters them
    // afterwards, so nothing here decides which texts need a translation.
    QStringList texts;
    for (const TParametrGroup& group : device.gr)
        texts << group.desc << group.nodename;
    for (const TParArray* table : {&device.par, &device.data}) {
        for (const auto& p : *table) {
            texts << p->title << p->defaulttext;
            // Only kinds in ParKinds::Menu add their choice list; storeSampleValue uses the same
            // set to store an index into that list.
            if (ParKinds::Menu.contains(p->typ))
                texts << p->vallit;
        }
    }
    return texts;
}

// A value other than the factory one for every configuration-file kind,
// within the limits, using the full word range where the kind allows it.
void storeSampleValue(TParametr& p, int seed)
{
    // Each case returns early, so only kinds that fall out of the switch reach the menu and limit
    // branches below; seed varies only the address and the choice between min and max.
    switch (p.typ) {
    case ParType::ptIP:
        p.tval.wr = {quint16(0x0A01 + seed), 0xC0A8, 0, 0};
        return;
    case ParType::ptDateTime:
        // Each word packs two byte-sized fields, laid out as in the date words of the codec tests.
        // Every field stays inside its valid range, so the words form a real moment.
        p.tval.wr = {quint16((25 << 8) | 3), quint16((14 << 8) | 9), quint16((30 << 8) | 15), 0};
        return;
    case ParType::ptMper:
        // When max() and factor are integers, the division and multiplication give the largest
        // step of factor not above the maximum: a maximum of 100 with factor 60 stores 60.
        p.setVal(p.max() / p.factor * p.factor);
        return;
    default:
        break;
    }
    if (ParKinds::Menu.contains(p.typ)) {
        // Stores the last choice: three entries store 2. An empty list would give -1, so std::max
        // keeps it at 0.
        p.tval.wr[0] = quint16(std::max<qsizetype>(p.vallit.size() - 1, 0));
        return;
    }
    // Alternate the limits: negative numbers and words above 32767 both
    // have to survive the file.
    p.setVal(seed % 2 ? p.min() : p.max());
}

// Copies only the NrOfRej() registers the parameter occupies, so words beyond them take no part in
// the comparison.
QVector<quint16> registerWords(const TParametr& p)
{
    QVector<quint16> words;
    for (int j = 0; j < p.NrOfRej(); ++j)
        words.append(p.tval.wr[static_cast<std::size_t>(j)]);
    return words;
}

} // namespace

// Every slot runs between init and cleanup, so each starts with a fresh message recorder and with
// no drive-roots provider left over from an earlier slot.
class TestSampleFamily : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void identificationTableNamesEveryDescription();
    void everyDescriptionLoadsSilently_data();
    void everyDescriptionLoadsSilently();
    void everyShownTextHasAnEnglishLine_data();
    void everyShownTextHasAnEnglishLine();
    void catalogueOffersEveryType();
    void familyCoversTheDescriptionFormat();
    void saveThenReadRestoresEveryParameter_data();
    void saveThenReadRestoresEveryParameter();
    void serialInstrumentTakesNamesFromItsDisk();

private:
    // The tests compare this recorder's messages list with an empty list, so any message the model
    // shows while loading or reading fails the slot.
    std::unique_ptr<RecordingMessages> messages;
};

void TestSampleFamily::init()
{
    messages = std::make_unique<RecordingMessages>();
}

void TestSampleFamily::cleanup()
{
    // serialInstrumentTakesNamesFromItsDisk installs a provider whose lambda refers to a local
    // temporary directory. Leaving it set would let later slots call into a directory that no
    // longer exists.
    SetRemovableDriveRootsProvider({});
    messages.reset();
}

void TestSampleFamily::identificationTableNamesEveryDescription()
{
    TinifilePlus table(identificationTable());
    const QStringList codes = table.ReadSection(QStringLiteral("kod"));
    // Requires at least four codes. A key that is not a number becomes 0 through toInt before the
    // lookup.
    QVERIFY(codes.size() >= 4);
    for (const QString& code : codes) {
        TDevice device;
        QVERIFY(device.NameDeviceIDRead(sampleDescriptionFolder() + QStringLiteral("dv_id"),
                                        code.toInt()));
        QVERIFY2(QFileInfo::exists(sampleDescriptionFolder() + device.sNameDeviceID +
                                   QStringLiteral(".xml")),
                 qPrintable(device.sNameDeviceID));
    }
}

void TestSampleFamily::everyDescriptionLoadsSilently_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("lang");
    for (const QString& type : sampleTypes()) {
        for (const char* lang : {"pl", "en"})
            QTest::addRow("%s %s", qPrintable(type), lang) << type << QString::fromLatin1(lang);
    }
}

void TestSampleFamily::everyDescriptionLoadsSilently()
{
    QFETCH(QString, type);
    QFETCH(QString, lang);
    TDevice device;
    // The recorder is fresh from init, so the comparison below holds only the messages of this one
    // load.
    QVERIFY(loadDescription(device, sampleDescriptionFolder(), type, lang));
    QCOMPARE(messages->messages, QStringList());
    QVERIFY(device.NrOfMeas() > 0);
    // every entry got its name and register from its element
    static const QRegularExpression provisional(QStringLiteral("^p\\d+$"));
    for (const TParArray* table : {&device.par, &device.data}) {
        for (const auto& p : *table)
            QVERIFY2(!provisional.match(p->Name).hasMatch(), qPrintable(p->Name));
    }
    // the instrument's names are keys of its configuration and names files
    QSet<QString> keys;
    // Only par is checked. Names are compared lower-cased, so "Alarm1" and "alarm1" already count
    // as a clash.
    for (const auto& p : device.par) {
        QVERIFY2(!keys.contains(p->Name.toLower()), qPrintable(p->Name));
        keys.insert(p->Name.toLower());
    }
}

void TestSampleFamily::everyShownTextHasAnEnglishLine_data()
{
    QTest::addColumn<QString>("type");
    for (const QString& type : sampleTypes())
        QTest::newRow(qPrintable(type)) << type;
}

void TestSampleFamily::everyShownTextHasAnEnglishLine()
{
    QFETCH(QString, type);
    const TTranslation table(sampleDescriptionFolder() + QStringLiteral("translation.txt"),
                             QStringLiteral("en"));
    QSet<QString> translated;
    for (const auto& [polish, english] : table.tab)
        translated.insert(polish);

    TDevice device;
    QVERIFY(loadDescription(device, sampleDescriptionFolder(), type));
    // Sensor names, ranges and numbers read the same in English; anything
    // with a word in it needs its line.
    static const QRegularExpression word(QStringLiteral("\\p{Ll}{3}"));
    for (const QString& text : shownTexts(device)) {
        if (word.match(text).hasMatch())
            QVERIFY2(translated.contains(text), qPrintable(text));
    }
}

void TestSampleFamily::catalogueOffersEveryType()
{
    // The catalogue is read from the data directory itself, while the descriptions come from the
    // sample folder. The set comparison ignores order and duplicates.
    const std::optional<TDeviceCatalogue> catalogue =
        TDeviceCatalogue::Load(QStringLiteral(DELVO_DATA_DIR "/devices.xml"));
    QVERIFY(catalogue);
    const QStringList offered = catalogue->Types();
    const QStringList identified = sampleTypes();
    QCOMPARE(QSet<QString>(offered.cbegin(), offered.cend()),
             QSet<QString>(identified.cbegin(), identified.cend()));

    // Spot checks cover an entry with two interfaces, a UDP and a TCP Ethernet entry, and an older
    // entry with a short description, an RS register and channel names.
    const TCatalogueEntry* usb = catalogue->Find(QStringLiteral("DT408"));
    QCOMPARE(usb->interfaces, QStringList({QStringLiteral("RS"), QStringLiteral("USB")}));
    QVERIFY(usb->namesFile);
    const TCatalogueEntry* udp = catalogue->Find(QStringLiteral("DA404E"));
    QVERIFY(udp->ethernetIsUdp());
    const TCatalogueEntry* tcp = catalogue->Find(QStringLiteral("DT416T"));
    QCOMPARE(tcp->interfaces, QStringList({QStringLiteral("Ethernet")}));
    QVERIFY(!tcp->ethernetIsUdp());
    const TCatalogueEntry* older = catalogue->Find(QStringLiteral("DR102"));
    QVERIFY(older->shortDesc);
    QCOMPARE(older->rs->adrReg, QStringLiteral("200"));
    QVERIFY(older->channelNames);

    const TTranslation table(sampleDescriptionFolder() + QStringLiteral("translation.txt"),
                             QStringLiteral("en"));
    // Every catalogue channel name must change under translation. A name missing from
    // translation.txt, or one whose English line is the same, fails here.
    for (const TCatalogueChannel& channel : *older->channelNames)
        QVERIFY2(table.Translate(channel.name) != channel.name, qPrintable(channel.name));
}

// The family is what the simulator, the demo and many tests exercise the
// program with, so it has to keep covering the whole description format.
void TestSampleFamily::familyCoversTheDescriptionFormat()
{
    // Flags and sets accumulate over all types, so a feature has to occur in at least one
    // description, not in each.
    QSet<ParType> kinds;
    QSet<ParGruopType> groupTypes;
    QSet<QString> modes;
    bool fake = false, laterFirst = false, rs485Exclusion = false, counted = false;
    bool passwords = false, namesFile = false;
    for (const QString& type : sampleTypes()) {
        TDevice device;
        QVERIFY(loadDescription(device, sampleDescriptionFolder(), type));
        for (const TParArray* table : {&device.par, &device.data}) {
            for (const auto& p : *table) {
                kinds.insert(p->typ);
                counted |= p->typ == ParType::ptOutputState && p->gr.number == 0;
            }
        }
        for (const TParametrGroup& group : device.gr) {
            groupTypes.insert(group.grType);
            fake |= group.fake > 0;
            laterFirst |= group.number > 1 && group.first > 1;
            rs485Exclusion |= group.exclusion == QLatin1String("RS485");
        }
        passwords |= device.passIndex >= 0 && device.passProtIndex >= 0;
        namesFile |= !device.chNames.isEmpty();

        // modes 5 and 7 are stored as others, so they are taken from the file
        QFile file(sampleDescriptionFolder() + type + QStringLiteral(".xml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDomDocument document;
        QVERIFY(document.setContent(&file));
        // Takes every dotpos element anywhere in the document as raw text, so "05" would count as
        // a different mode from "5".
        const QDomNodeList dotpos = document.elementsByTagName(QStringLiteral("dotpos"));
        for (int i = 0; i < dotpos.size(); ++i)
            modes.insert(dotpos.at(i).toElement().text());
    }
    // Walks ordinals 0 to kParTypeCount - 1, so it relies on ParType values being contiguous from
    // 0. Only ptNoname may be absent from the family.
    for (int ordinal = 0; ordinal < kParTypeCount; ++ordinal) {
        const auto kind = static_cast<ParType>(ordinal);
        if (kind != ParType::ptNoname)
            QVERIFY2(kinds.contains(kind), qPrintable(ParTypeName(kind)));
    }
    for (const char* mode :
         {"0", "1", "2", "3", "4", "5", "6", "7", "8", "10", "11", "12", "14", "17"})
        QVERIFY2(modes.contains(QLatin1String(mode)), mode);
    // The comparison is exact: the test fails if the family gains a group type beyond these four,
    // and also if one of them goes missing.
    QCOMPARE(groupTypes, QSet<ParGruopType>({ParGruopType::grNone, ParGruopType::grInput,
                                             ParGruopType::grAlarm, ParGruopType::grMeasure}));
    QVERIFY(fake);
    QVERIFY(laterFirst);
    QVERIFY(rs485Exclusion);
    QVERIFY(counted);
    QVERIFY(passwords);
    QVERIFY(namesFile);
}

void TestSampleFamily::saveThenReadRestoresEveryParameter_data()
{
    // Uses the same rows as the translation test: one per type, with no language column.
    everyShownTextHasAnEnglishLine_data();
}

void TestSampleFamily::saveThenReadRestoresEveryParameter()
{
    QFETCH(QString, type);
    TDevice saved;
    QVERIFY(loadDescription(saved, sampleDescriptionFolder(), type));
    // seed counts only configuration-file parameters, so min and max alternate among them, and the
    // first one (seed 0) gets the maximum.
    int seed = 0;
    for (const auto& p : saved.par) {
        if (ParKinds::ConfigFile.contains(p->typ))
            storeSampleValue(*p, seed++);
    }
    const QTemporaryDir dir;
    const QString file = dir.filePath(saved.sDefaultCfgName);
    saved.SaveCfgToFile(file);

    TDevice restored;
    QVERIFY(loadDescription(restored, sampleDescriptionFolder(), type));
    // An empty string from ReadCfgFromFile means it reported no error. restored is a second load
    // of the same description, so its par entries line up index by index with those of saved.
    QCOMPARE(restored.ReadCfgFromFile(file), QString());
    QCOMPARE(messages->messages, QStringList());
    for (std::size_t i = 0; i < saved.par.size(); ++i) {
        const TParametr& before = *saved.par[i];
        const TParametr& after = *restored.par[i];
        const bool inFile = ParKinds::ConfigFile.contains(before.typ);
        // Reading must set changed for exactly the kinds the file holds and leave it clear for the
        // rest.
        QVERIFY2(after.changed == inFile, qPrintable(before.Name));
        if (!inFile)
            continue;
        if (before.NrOfRej() == 1)
            QVERIFY2(after.tval.wr[0] == before.tval.wr[0], qPrintable(before.Name));
        else
            QVERIFY2(registerWords(after) == registerWords(before), qPrintable(before.Name));
    }
}

// Writes a names file with CRLF line ends into a temporary directory and makes that directory the
// only removable drive, then loads DT408 with names taken over the serial source.
void TestSampleFamily::serialInstrumentTakesNamesFromItsDisk()
{
    const QTemporaryDir drive;
    QFile names(drive.filePath(QStringLiteral("nazwy.ini")));
    QVERIFY(names.open(QIODevice::WriteOnly));
    names.write("[Kan1]\r\nNazwa=Chlodnia\r\nJednostka=*C\r\n[Obiekt]\r\nNazwa=Magazyn\r\n");
    names.close();
    SetRemovableDriveRootsProvider([&] { return QStringList{drive.path()}; });

    TDevice device;
    device.chNamesSource = chNamesSourceType::nsRS;
    QVERIFY(loadDescription(device, sampleDescriptionFolder(), QStringLiteral("DT408")));
    QCOMPARE(device.chNamesDrive, drive.filePath(QStringLiteral("nazwy.ini")));
    QCOMPARE(device.data.at(0)->title, QStringLiteral("Chlodnia"));
    // The "*C" written in the file comes back as "°C".
    QCOMPARE(device.data.at(0)->munit, QStringLiteral("°C"));
    // The file has no [Kan8] section, so the eighth measurement keeps the title its description
    // gives.
    QCOMPARE(device.data.at(7)->title, QStringLiteral("Pomiar8"));
}

QTEST_GUILESS_MAIN(TestSampleFamily)
#include "tst_sample_family.moc"
