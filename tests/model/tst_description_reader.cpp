// Reading instrument descriptions: group repetitions, output states, links
// between parameters, the names file on removable drives, translation of
// description texts, and every kind of broken input with its message and
// fallback.
#include "DescriptionTestSupport.h"
#include "support/RecordingMessages.h"

#include "model/RemovableDrives.h"
#include "model/TDevice.h"

#include <QTest>

#include <memory>

namespace {

// Builds the exact text expected when a description cannot be read at all: the fixed prefix, the
// file name, a blank line, then reinstallAdvice(). The badInput rows that expect loading to fail
// compare against this.
QString brokenFileMessage(const QString& fileName)
{
    return QStringLiteral("Błąd w pliku konfiguracyjnym: ") + fileName + QStringLiteral("\n\n") +
           reinstallAdvice();
}

// Turns a list of entries into their names so that link tables can be compared as string lists. A
// null slot becomes "-", so {nullptr, Lo1} compares as {"-", "Lo1"}.
QStringList names(const QVector<TParametr*>& entries)
{
    QStringList result;
    for (const TParametr* p : entries)
        result.append(p ? p->Name : QStringLiteral("-"));
    return result;
}

} // namespace

// Each test reads one description into a fresh TDevice, then checks the resulting parameters, data
// entries, group records and the messages the recorder collected.
class TestDescriptionReader : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and before every data row, so each case starts
    // with an empty message list, an empty folder and a new device.
    void init();
    // Runs after every test. It undoes the drive provider a test may have installed and releases
    // the objects in the reverse order of init.
    void cleanup();

    void repeatedGroupWithExtraRepetitions();
    void singleGroupReadsSettingsOnly();
    void repeatedGroupGivesParameterAndDataPerRepetition();
    void repetitionAddressesFollowTheStride_data();
    void repetitionAddressesFollowTheStride();
    void outputStatesStandForCountOutputs();
    void clockIsParameterAndDataEntry();
    void groupRecords();
    void kindFilterSkipsOtherKinds();
    void reloadingReplacesEverything();

    void decimalPointLinks();
    void choiceIndexedLinks();
    void fragmentListCollectsEveryMatch();
    void passwordRegistersAndInitialParameters();
    void protectionWithoutPasswordIsOff();

    void namesFromTheLowestRemovableDrive();
    void namesFileOnlyOnSerialConnections();
    void garbageNamesFileGivesDefaults();

    void translatesDescriptionTexts();
    void polishIsNotTranslated();
    void missingTranslationTableIsReported();

    void missingDescription();
    void badInput_data();
    void badInput();
    void fallbacksOfBrokenValues();
    void repeatedProblemIsShownOnce();

private:
    // The language defaults to "pl", the one language that is never translated.
    bool load(const QString& fixture, const QString& lang = QStringLiteral("pl"));
    // Tests rely on a null result for a name that was not created, as in !par("Lvl7").
    TParametr* par(const QString& name) const { return device->FindPar(name); }

    // Collects every message the reader shows; tests compare its list exactly, so an extra or
    // missing message fails the test.
    std::unique_ptr<RecordingMessages> messages;
    // Temporary folder holding the description, and any translation table, for the current test.
    std::unique_ptr<DescriptionFolder> folder;
    // Held through a pointer so that init can replace the whole device before each test.
    std::unique_ptr<TDevice> device;
};

void TestDescriptionReader::init()
{
    messages = std::make_unique<RecordingMessages>();
    folder = std::make_unique<DescriptionFolder>();
    device = std::make_unique<TDevice>();
}

void TestDescriptionReader::cleanup()
{
    // Some tests install a provider lambda that captures a local QTemporaryDir by reference.
    // Clearing it here keeps a later test from calling into a destroyed directory.
    SetRemovableDriveRootsProvider({});
    device.reset();
    folder.reset();
    messages.reset();
}

bool TestDescriptionReader::load(const QString& fixture, const QString& lang)
{
    folder->copyFixture(fixture);
    // The description is named by the fixture's base name without its extension, so "groups.xml"
    // is loaded as "groups".
    return loadDescription(*device, folder->path(), QFileInfo(fixture).completeBaseName(), lang);
}

void TestDescriptionReader::repeatedGroupWithExtraRepetitions()
{
    QVERIFY(load(QStringLiteral("groups.xml")));
    // The fixture is expected to be fully valid: no message at all may be shown.
    QCOMPARE(messages->messages, QStringList());
    // number 4, first 1, fake 2: repetitions 1..6, the first extra one writable
    for (int k = 1; k <= 6; ++k) {
        const TParametr* p = par(QStringLiteral("Lvl%1").arg(k));
        QVERIFY2(p, qPrintable(QString::number(k)));
        QCOMPARE(p->grId, k);
        // Only repetition 6 is read-only. With number 4 and fake 2 there are six repetitions, and
        // the second extra one is the last.
        QCOMPARE(p->readonly, k == 6);
        // The element's stride is one register, so Lvl1 sits at 10 and Lvl6 at 10 + 6 - 1 = 15.
        QCOMPARE(p->adr, quint16(10 + k - 1));
        // one element per repetition: the title carries the channel number
        QCOMPARE(p->title, QStringLiteral("Poziom%1").arg(k));
        QCOMPARE(p->defaulttext, QStringLiteral("Domyślny%1").arg(k));
        // The expected order is the digit 3 followed by the repetition number, so Lvl2 must have
        // order 32.
        QCOMPARE(p->order, QStringLiteral("3%1").arg(k).toInt());
        QCOMPARE(p->gr.desc, QStringLiteral("Kanały"));
    }
    // Six repetitions in all (4 + 2), so no seventh name is created.
    QVERIFY(!par(QStringLiteral("Lvl7")));
}

void TestDescriptionReader::singleGroupReadsSettingsOnly()
{
    QVERIFY(load(QStringLiteral("groups.xml")));
    const TParametr* single = par(QStringLiteral("Single"));
    QVERIFY(single);
    // A group of one repetition still gives grId 0, unlike the -1 of entries outside every group
    // (see groupRecords).
    QCOMPARE(single->grId, 0);
    QCOMPARE(single->order, 40);
    QCOMPARE(single->gr.number, 1);
    QCOMPARE(single->title, QStringLiteral("Nastawa"));
    // a measurement in a group of one repetition yields no data entry
    QVERIFY(!dataEntry(*device, QStringLiteral("Hidden")));
    QVERIFY(!par(QStringLiteral("Hidden")));
}

void TestDescriptionReader::repeatedGroupGivesParameterAndDataPerRepetition()
{
    QVERIFY(load(QStringLiteral("groups.xml")));
    // Data entries keep the order of their repetitions.
    QCOMPARE(device->data.at(0)->Name, QStringLiteral("Meas1"));
    QCOMPARE(device->data.at(1)->Name, QStringLiteral("Meas2"));
    const TParametr* meas2 = device->data.at(1).get();
    QCOMPARE(meas2->adr, quint16(33));
    QCOMPARE(meas2->grId, 2);
    // two elements per repetition: no channel number in the title
    QCOMPARE(meas2->title, QStringLiteral("Pomiar"));
    QCOMPARE(meas2->munit, QStringLiteral("°C"));
    QCOMPARE(meas2->defaulttext, QStringLiteral("Pomiar"));
    QCOMPARE(meas2->defaultunit, QStringLiteral("°C"));
    // Set2 and Meas2 come from the same repetition and sit in adjacent registers, 32 and 33.
    QCOMPARE(par(QStringLiteral("Set2"))->adr, quint16(32));
    // Clock is also held in data (see clockIsParameterAndDataEntry), yet the measurement count
    // stays 2.
    QCOMPARE(device->NrOfMeas(), 2);
}

void TestDescriptionReader::repetitionAddressesFollowTheStride_data()
{
    // Each row names one generated parameter and the register it must land on.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("address");
    QTest::newRow("first element, first repetition") << "A1" << 100;
    // The stride group starts at 100 with three registers per repetition, so A3 = 100 + (3 - 1) *
    // 3 = 106.
    QTest::newRow("third repetition of a 3-register stride") << "A3" << 106;
    // Repetition 2 starts at 103, and C is its third register: 103 + 2 = 105.
    QTest::newRow("last element, second repetition") << "C2" << 105;
    // This group counts repetitions from 5 and its stride is 3. L5 takes 200 and 201, so
    // repetition 6 starts at 203.
    QTest::newRow("32-bit element counts two registers") << "L6" << 203;
    // W follows the two registers of L: 203 + 2 = 205.
    QTest::newRow("after a 32-bit element, repetition first+1") << "W6" << 205;
    // The first counted repetition starts at the group's base: L5 at 200 and 201, then W5 at 202.
    QTest::newRow("repetitions counted from first 5") << "W5" << 202;
}

void TestDescriptionReader::repetitionAddressesFollowTheStride()
{
    QFETCH(QString, name);
    QFETCH(int, address);
    QVERIFY(load(QStringLiteral("groups.xml")));
    QVERIFY(par(name));
    // The address is compared as int because the data column holds an int.
    QCOMPARE(int(par(name)->adr), address);
}

void TestDescriptionReader::outputStatesStandForCountOutputs()
{
    QVERIFY(load(QStringLiteral("groups.xml")));
    // An element with count 3 gives Out1..Out3. All three share register 40 and differ only in
    // grId (1..3) and index (0..2).
    for (int output = 1; output <= 3; ++output) {
        const TParametr* out = dataEntry(*device, QStringLiteral("Out%1").arg(output));
        QVERIFY(out);
        QCOMPARE(out->grId, output);
        QCOMPARE(out->index, output - 1);
        QCOMPARE(out->adr, quint16(40));
        QCOMPARE(out->title, QStringLiteral("Wyjście %1").arg(output));
    }
    // Only as many outputs as the count, so there is no Out4.
    QVERIFY(!dataEntry(*device, QStringLiteral("Out4")));
    // without "count" the element stands for no output
    QVERIFY(!dataEntry(*device, QStringLiteral("NoCount")));
}

void TestDescriptionReader::clockIsParameterAndDataEntry()
{
    QVERIFY(load(QStringLiteral("groups.xml")));
    QVERIFY(par(QStringLiteral("Clock")));
    QVERIFY(dataEntry(*device, QStringLiteral("Clock")));
    // Clock is appended after every other data entry.
    QCOMPARE(device->data.back()->Name, QStringLiteral("Clock"));
}

void TestDescriptionReader::groupRecords()
{
    QVERIFY(load(QStringLiteral("groups.xml")));
    // One record per group in the fixture, in document order; entries refer to these by position.
    QCOMPARE(device->gr.size(), 5);
    const TParametrGroup& channels = device->gr.at(0);
    QCOMPARE(channels.number, 4);
    QCOMPARE(channels.first, 1);
    QCOMPARE(channels.fake, 2);
    // grlen is the number of elements per repetition, here one, which is why the channel titles
    // carry a number.
    QCOMPARE(channels.grlen, 1);
    QCOMPARE(channels.nodename, QStringLiteral("Kanał "));
    QCOMPARE(channels.grType, ParGruopType::grNone);
    QCOMPARE(device->gr.at(2).grType, ParGruopType::grInput);
    // Groups 3 and 4 both have a three-register stride. Group 4 counts its repetitions from 5,
    // which gives the L5/W5 and L6/W6 addresses above.
    QCOMPARE(device->gr.at(3).regoffset, 3);
    QCOMPARE(device->gr.at(3).fake, 0);
    QCOMPARE(device->gr.at(4).regoffset, 3);
    QCOMPARE(device->gr.at(4).first, 5);
    // Description-level settings: the default configuration name and the degree sign used in
    // units.
    QCOMPARE(device->sDefaultCfgName, QStringLiteral("groups.cfg"));
    QCOMPARE(device->degree, QStringLiteral("°"));
    // parameters outside groups carry an empty group record
    QCOMPARE(par(QStringLiteral("Clock"))->gr.number, 0);
    QCOMPARE(par(QStringLiteral("Clock"))->grId, -1);
}

void TestDescriptionReader::kindFilterSkipsOtherKinds()
{
    folder->copyFixture(QStringLiteral("groups.xml"));
    // The kind filter limits what is created to measurement entries.
    QVERIFY(loadDescription(*device, folder->path(), QStringLiteral("groups"), QStringLiteral("pl"),
                            ParTypeSet{ParType::ptMeasure}));
    // No parameters are created at all. The clock and the outputs are filtered out of data too,
    // leaving only the two measurements.
    QCOMPARE(device->NrOfPar(), 0);
    QCOMPARE(names({device->data.at(0).get(), device->data.at(1).get()}),
             QStringList({QStringLiteral("Meas1"), QStringLiteral("Meas2")}));
    QCOMPARE(device->NrOfData(), 2);
}

void TestDescriptionReader::reloadingReplacesEverything()
{
    QVERIFY(load(QStringLiteral("names.xml")));
    QCOMPARE(device->chNames, QStringLiteral("nazwy.ini"));
    // A second load into the same device must discard everything from the first: nopass.xml has no
    // groups, no data and no names file.
    QVERIFY(load(QStringLiteral("nopass.xml")));
    QCOMPARE(device->NrOfPar(), 2);
    QCOMPARE(device->NrOfData(), 0);
    QCOMPARE(device->gr.size(), 0);
    QCOMPARE(device->chNames, QString());
    // After the reload the degree sign is "°" again.
    QCOMPARE(device->degree, QStringLiteral("°"));
}

void TestDescriptionReader::decimalPointLinks()
{
    QVERIFY(load(QStringLiteral("links.xml")));
    // Every link in links.xml must resolve without a message.
    QCOMPARE(messages->messages, QStringList());
    // mode 4: one source without a channel number
    QCOMPARE(par(QStringLiteral("Glob"))->dotstate, 4);
    QCOMPARE(par(QStringLiteral("Glob"))->dotptr, par(QStringLiteral("dot")));
    // Mode 2 is kept as read.
    QCOMPARE(par(QStringLiteral("Fixed"))->dotstate, 2);
    QCOMPARE(par(QStringLiteral("Zero"))->dotstate, 0); // mode 7
    QCOMPARE(par(QStringLiteral("Odd"))->dotstate, 9);  // unknown modes kept
    QCOMPARE(par(QStringLiteral("Neg"))->dotstate, 0);  // negative counts as 0
    // mode 5 is mode 4 with the channel's own source
    QCOMPARE(par(QStringLiteral("Lo2"))->dotstate, 4);
    QCOMPARE(par(QStringLiteral("Lo2"))->dotptr, par(QStringLiteral("dot2")));
    // A follower pointing at the channel's own Lo entry: Fol2 resolves to Lo2.
    QCOMPARE(par(QStringLiteral("Fol2"))->assigptr, par(QStringLiteral("Lo2")));
    QCOMPARE(par(QStringLiteral("Sc2"))->dotptr, par(QStringLiteral("Dm2")));
    // Mode 8 keeps the source's name in dotptrname alongside the mode.
    QCOMPARE(par(QStringLiteral("Thr1"))->dotstate, 8);
    QCOMPARE(par(QStringLiteral("Thr1"))->dotptrname, QStringLiteral("dot"));
    // Fx2 resolves to the source of its own repetition, Src2.
    QCOMPARE(par(QStringLiteral("Fx2"))->assigptr, par(QStringLiteral("Src2")));
    QCOMPARE(par(QStringLiteral("Fy1"))->assigptr, par(QStringLiteral("Lo2"))); // "ix" wins
    // input types: default name outside groups and per channel, or "ptrname"
    QCOMPARE(par(QStringLiteral("dot"))->inpptr, par(QStringLiteral("inP")));
    QCOMPARE(par(QStringLiteral("dot2"))->inpptr, par(QStringLiteral("Input2")));
    QCOMPARE(par(QStringLiteral("dp1"))->inpptr, par(QStringLiteral("Input1")));
    // The allowed input types are kept in the order the description lists them.
    QCOMPARE(par(QStringLiteral("inP"))->inptyp,
             QVector<InpType>({InpType::inpTerm, InpType::inpAnalog, InpType::inpOff}));
    // a measurement takes its decimal point from a setting
    QCOMPARE(dataEntry(*device, QStringLiteral("Meas2"))->dotptr, par(QStringLiteral("dot2")));
}

void TestDescriptionReader::choiceIndexedLinks()
{
    QVERIFY(load(QStringLiteral("links.xml")));
    const TParametr* src = par(QStringLiteral("Src1"));
    // One slot per choice. A choice without "ix" gets -1; the others keep their number, 7
    // included.
    QCOMPARE(src->ixtab, QVector<int>({-1, 1, 2, 7, -1}));
    // Index 1 resolves to Lo1 and index 2 to Lo2. Index 7 resolves to nothing, so its slot stays
    // null, as do the slots with -1.
    QCOMPARE(names(src->dotptrtab),
             QStringList({QStringLiteral("-"), QStringLiteral("Lo1"), QStringLiteral("Lo2"),
                          QStringLiteral("-"), QStringLiteral("-")}));
    // Src21's second choice resolves to dot2.
    QCOMPARE(names(par(QStringLiteral("Src21"))->dotptrtab),
             QStringList({QStringLiteral("-"), QStringLiteral("dot2")}));
}

void TestDescriptionReader::fragmentListCollectsEveryMatch()
{
    QVERIFY(load(QStringLiteral("links.xml")));
    const TParametr* frag = par(QStringLiteral("Frag"));
    // Mode 14 with link index 5, read from the "ix" attribute.
    QCOMPARE(frag->dotstate, 14);
    QCOMPARE(frag->linkIx, 5);
    // "A;B;": once per fragment found, so a name holding both comes twice;
    // the empty fragment matches nothing
    QCOMPARE(names(frag->dotptrtab),
             QStringList({QStringLiteral("Asg1"), QStringLiteral("Asg2"), QStringLiteral("AB"),
                          QStringLiteral("AB"), QStringLiteral("BA_AB"), QStringLiteral("BA_AB")}));
    const TParametr* frag2 = par(QStringLiteral("Frag2"));
    // Frag2 is outside groups, so its link index is -1 rather than a repetition number.
    QCOMPARE(frag2->linkIx, -1); // the repetition index outside groups
    // Matches come in the order the entries were created, not grouped by fragment.
    QCOMPARE(names(frag2->dotptrtab),
             QStringList({QStringLiteral("Src1"), QStringLiteral("Src21"), QStringLiteral("Src2"),
                          QStringLiteral("Src22")}));
}

void TestDescriptionReader::passwordRegistersAndInitialParameters()
{
    QVERIFY(load(QStringLiteral("links.xml")));
    // Both registers are stored as indexes into par, found by name after loading.
    QCOMPARE(device->passIndex, device->IndexOfPar(QStringLiteral("Pass")));
    QCOMPARE(device->passProtIndex, device->IndexOfPar(QStringLiteral("PProt")));
    QStringList initial;
    // tabParInit lists, in read order, the indexes of the parameters read first, before the rest.
    for (int index : device->tabParInit)
        initial.append(device->par.at(index)->Name);
    QCOMPARE(initial, QStringList({"inP", "dot", "Mno", "Input1", "dp1", "dot1", "Dm1", "Input2",
                                   "dp2", "dot2", "Dm2"}));
}

void TestDescriptionReader::protectionWithoutPasswordIsOff()
{
    // Set to true beforehand to prove the load actively clears protection when there is no
    // password register, rather than leaving a default.
    device->passProt = true;
    QVERIFY(load(QStringLiteral("nopass.xml")));
    QCOMPARE(device->passIndex, -1);
    QCOMPARE(device->passProtIndex, -1);
    QCOMPARE(device->passProt, false);
}

void TestDescriptionReader::namesFromTheLowestRemovableDrive()
{
    const QTemporaryDir drives;
    const QString driveD = drives.path() + QStringLiteral("/D");
    const QString driveE = drives.path() + QStringLiteral("/E");
    const QString noFile = drives.path() + QStringLiteral("/F");
    // F gets a folder but no names file.
    for (const QString& drive : {driveD, driveE, noFile})
        QVERIFY(QDir().mkpath(drive));
    const auto writeNames = [](const QString& drive, const QByteArray& text) {
        QFile file(drive + QStringLiteral("/nazwy.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // E holds a different file, so a title of "Piec" proves it was D's file that was read.
    writeNames(driveE, "[Kan1]\r\nNazwa=Z dysku E\r\nJednostka=*C\r\n");
    // A real INI file with CRLF line ends: a channel section plus an Ethernet section that carries
    // the network name.
    writeNames(driveD,
               "[Kan1]\r\nNazwa=Piec\r\nJednostka=*C **\r\n[Ethernet]\r\nNetBIOSName=PIEC1\r\n");
    // The provider lists D, the empty F, then E. D's file is the one expected to be used.
    SetRemovableDriveRootsProvider([&] { return QStringList{driveD, noFile, driveE}; });

    // Names are read from a drive only for this connection kind (compare the nsTCP test).
    device->chNamesSource = chNamesSourceType::nsRS;
    QVERIFY(load(QStringLiteral("names.xml")));
    QCOMPARE(messages->messages, QStringList());
    QCOMPARE(device->chNamesDrive, driveD + QStringLiteral("/nazwy.ini"));
    // The channel section prefix: Kan1 names channel 1.
    QCOMPARE(device->sChan, QStringLiteral("Kan"));
    QCOMPARE(device->data.at(0)->title, QStringLiteral("Piec"));
    // only the first star is the instrument's degree sign
    QCOMPARE(device->data.at(0)->munit, QStringLiteral("°C **"));
    // a channel the file does not name
    QCOMPARE(device->data.at(1)->title, QStringLiteral("Pomiar2"));
    // A channel with no section keeps its default title and gets "-" as its unit.
    QCOMPARE(device->data.at(1)->munit, QStringLiteral("-"));
    QCOMPARE(device->NetBiosName, QStringLiteral("PIEC1"));
    // a measurement outside the channel groups keeps its own texts
    QCOMPARE(device->data.at(2)->title, QStringLiteral("Bez kanału"));
}

void TestDescriptionReader::namesFileOnlyOnSerialConnections()
{
    const QTemporaryDir drive;
    QFile file(drive.path() + QStringLiteral("/nazwy.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Kan1]\r\nNazwa=Piec\r\n");
    file.close();
    SetRemovableDriveRootsProvider([&] { return QStringList{drive.path()}; });

    // The names file is present but must be ignored for this connection kind, so chNamesDrive
    // stays empty and the default titles remain.
    device->chNamesSource = chNamesSourceType::nsTCP;
    QVERIFY(load(QStringLiteral("names.xml")));
    QCOMPARE(device->chNamesDrive, QString());
    QCOMPARE(device->data.at(0)->title, QStringLiteral("Pomiar1"));
}

void TestDescriptionReader::garbageNamesFileGivesDefaults()
{
    const QTemporaryDir drive;
    QFile file(drive.path() + QStringLiteral("/nazwy.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray garbage;
    // A reproducible 4096-byte pattern covering all byte values, none of it valid INI text.
    for (int i = 0; i < 4096; ++i)
        garbage.append(char((i * 7919) % 256));
    file.write(garbage);
    file.close();
    SetRemovableDriveRootsProvider([&] { return QStringList{drive.path()}; });

    device->chNamesSource = chNamesSourceType::nsRS;
    QVERIFY(load(QStringLiteral("names.xml")));
    // Unreadable names are not reported. Every channel falls back to its defaults.
    QCOMPARE(messages->messages, QStringList());
    QCOMPARE(device->data.at(0)->title, QStringLiteral("Pomiar1"));
    QCOMPARE(device->data.at(1)->munit, QStringLiteral("-"));
}

void TestDescriptionReader::translatesDescriptionTexts()
{
    // The translation table must sit in the description's folder, beside texts.xml.
    folder->copyFixture(QStringLiteral("translation.txt"));
    QVERIFY(load(QStringLiteral("texts.xml"), QStringLiteral("en")));
    QCOMPARE(messages->messages, QStringList());
    QCOMPARE(device->gr.at(0).desc, QStringLiteral("Inputs"));
    // Group texts are translated, including the node name with its trailing space.
    QCOMPARE(device->gr.at(0).nodename, QStringLiteral("Channel "));
    const TParametr* mode = par(QStringLiteral("Mode1"));
    QCOMPARE(mode->title, QStringLiteral("Mode"));
    QCOMPARE(mode->vallit, QStringList({QStringLiteral("off"), QStringLiteral("continuous")}));
    // Each parameter's copy of its group record carries the translated texts as well.
    QCOMPARE(mode->gr.desc, QStringLiteral("Inputs"));
    QCOMPARE(mode->gr.nodename, QStringLiteral("Channel "));
    // default texts are translated whole, channel number included
    QCOMPARE(par(QStringLiteral("Name1"))->defaulttext, QStringLiteral("Channel 1"));
    // The whole default text is looked up, so Name2 keeps its Polish text while Name1's is
    // translated.
    QCOMPARE(par(QStringLiteral("Name2"))->defaulttext, QStringLiteral("Kanał 2"));
    QCOMPARE(device->data.at(0)->title, QStringLiteral("Temperature"));
    QCOMPARE(device->data.at(0)->defaulttext, QStringLiteral("Temperature"));
}

void TestDescriptionReader::polishIsNotTranslated()
{
    // The table is present, but "pl" must still leave every text as written.
    folder->copyFixture(QStringLiteral("translation.txt"));
    QVERIFY(load(QStringLiteral("texts.xml"), QStringLiteral("pl")));
    QCOMPARE(par(QStringLiteral("Mode1"))->title, QStringLiteral("Tryb"));
    QCOMPARE(device->gr.at(0).desc, QStringLiteral("Wejścia"));
}

void TestDescriptionReader::missingTranslationTableIsReported()
{
    QVERIFY(load(QStringLiteral("texts.xml"), QStringLiteral("en")));
    // Reported once, with the table's path followed by the language. The load still succeeds, and
    // the texts stay Polish.
    QCOMPARE(messages->messages,
             QStringList({QStringLiteral("Brak pliku tłumaczeń ") + folder->path() +
                          QStringLiteral("translation.txt en")}));
    QCOMPARE(par(QStringLiteral("Mode1"))->title, QStringLiteral("Tryb"));
}

void TestDescriptionReader::missingDescription()
{
    // The file looked for is this ID plus ".xml", as the expected message shows.
    device->sNameDeviceID = QStringLiteral("XYZ9");
    // ReadDeviceFromXML is called directly on an empty folder, with every kind allowed.
    QVERIFY(!device->ReadDeviceFromXML(folder->path(), ParTypeSet::all()));
    QCOMPARE(messages->messages,
             QStringList({QStringLiteral("Brak pliku konfiguracyjnego: XYZ9.xml\n\n") +
                          reinstallAdvice()}));
}

void TestDescriptionReader::badInput_data()
{
    // Raw file bytes, whether loadDescription must return true, and the exact message list.
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QStringList>("shown");

    const QStringList broken{brokenFileMessage(QStringLiteral("bad.xml"))};
    const QStringList groupError{QStringLiteral("Błąd definiowania grupy")};
    // Adds an XML declaration and a <d> root around the given children.
    const auto wrapped = [](const char* body) {
        return QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?><d>") + body + "</d>";
    };
    const auto address = [](const QString& text) {
        return QStringList{QStringLiteral("Błąd w pliku konfiguracyjnym xml: błędny adres=") +
                           text};
    };
    const auto argument = [](const QString& text) {
        return QStringList{QStringLiteral("Błąd w pliku konfiguracyjnym xml: błędny argument=") +
                           text};
    };
    const auto fileName = [](const QString& text) {
        return QStringList{QStringLiteral("Błąd w pliku konfiguracyjnym xml: błędna nazwa pliku=") +
                           text};
    };

    // Rows expecting false all show the broken-file message. The others report the problem and
    // loading goes on.
    QTest::newRow("not XML") << QByteArray("<d><a></d>") << false << broken;
    QTest::newRow("empty file") << QByteArray() << false << broken;
    QTest::newRow("root child without type")
        << wrapped("<X><adr_reg>1</adr_reg></X>") << false << broken;
    QTest::newRow("unknown kind name")
        << wrapped("<X type=\"ptFoo\"><adr_reg>1</adr_reg></X>") << true
        << QStringList{QStringLiteral("Nieznana nazwa parametru: ptFoo")};
    // Kind names are matched case-sensitively: "ptMper" is rejected, while fallbacksOfBrokenValues
    // loads "ptMPer".
    QTest::newRow("kind name spelled as in code")
        << wrapped("<X type=\"ptMper\"><adr_reg>1</adr_reg></X>") << true
        << QStringList{QStringLiteral("Nieznana nazwa parametru: ptMper")};
    // Addresses must fit 16 bits: 0..65535.
    QTest::newRow("address above 65535")
        << wrapped("<X type=\"ptDigit\"><adr_reg>65536</adr_reg></X>") << true << address("65536");
    QTest::newRow("negative address")
        << wrapped("<X type=\"ptDigit\"><adr_reg>-1</adr_reg></X>") << true << address("-1");
    QTest::newRow("address not a number")
        << wrapped("<X type=\"ptDigit\"><adr_reg>1a</adr_reg></X>") << true << address("1a");
    // A missing address is reported with empty text.
    QTest::newRow("address missing") << wrapped("<X type=\"ptDigit\"/>") << true << address("");
    // Three repetitions from 65534 would need 65534, 65535 and 65536. The last does not exist, so
    // the base address is reported.
    QTest::newRow("repetition beyond the last register")
        << wrapped("<Group number=\"3\" desc=\"g\"><X type=\"ptDigit\"><adr_reg>65534</adr_reg></X>"
                   "</Group>")
        << true << address("65534");
    QTest::newRow("limit not a number")
        << wrapped("<X type=\"ptDigit\"><adr_reg>1</adr_reg><min>abc</min></X>") << true
        << argument("abc");
    QTest::newRow("limit beyond 32 bits")
        << wrapped("<X type=\"ptDigit\"><adr_reg>1</adr_reg><max>99999999999</max></X>") << true
        << argument("99999999999");
    // A 32-bit limit may be given as separate words. Each word is checked, and the bad one is
    // quoted.
    QTest::newRow("word of a 32-bit limit not a number")
        << wrapped("<X type=\"ptLong\"><adr_reg>1</adr_reg><min><w>1</w><w>x</w></min></X>") << true
        << argument("x");
    QTest::newRow("word beyond 16 bits")
        << wrapped("<X type=\"ptIP\"><adr_reg>1</adr_reg><firm><w>70000</w></firm></X>") << true
        << argument("70000");
    // Text kinds take no limits, and they get a message of their own.
    QTest::newRow("limits of a text kind")
        << wrapped("<X type=\"ptIniString\"><min>1</min></X>") << true
        << QStringList{QStringLiteral("Nieznany typ parametru")};
    QTest::newRow("dotpos not a number")
        << wrapped("<X type=\"ptDigit\"><adr_reg>1</adr_reg><dotpos>x</dotpos></X>") << true
        << QStringList{QStringLiteral("Invalid value dotstate x for X")};
    // Mode 5 needs a name attribute. The empty name leaves two spaces in the message.
    QTest::newRow("dotpos mode without its name")
        << wrapped("<X type=\"ptDigit\"><adr_reg>1</adr_reg><dotpos>5</dotpos></X>") << true
        << QStringList{QStringLiteral("Invalid value dotstate  for X")};
    // Mode 11 needs ixptr even when a name is given.
    QTest::newRow("dotpos 11 without ixptr")
        << wrapped("<X type=\"ptDigit\"><adr_reg>1</adr_reg><dotpos name=\"a\">11</dotpos></X>")
        << true << QStringList{QStringLiteral("Invalid value dotstate  for X")};
    QTest::newRow("dotpos 14 with a link index not a number")
        << wrapped("<X type=\"ptDigit\"><adr_reg>1</adr_reg><dotpos name=\"A\" ix=\"q\">14</dotpos>"
                   "</X>")
        << true << QStringList{QStringLiteral("Invalid value dotstate A for X")};
    QTest::newRow("choice link index not a number")
        << wrapped("<X type=\"ptLiteral\"><adr_reg>1</adr_reg><literal><i ix=\"q\">a</i></literal>"
                   "</X>")
        << true << QStringList{QStringLiteral("Błędna wartość ix")};
    QTest::newRow("group without number")
        << wrapped("<Group desc=\"g\"><X type=\"ptDigit\"><adr_reg>1</adr_reg></X></Group>") << true
        << groupError;
    QTest::newRow("group without desc")
        << wrapped("<Group number=\"2\"><X type=\"ptDigit\"><adr_reg>1</adr_reg></X></Group>")
        << true << groupError;
    QTest::newRow("group number not a number")
        << wrapped("<Group number=\"many\" desc=\"g\"><X type=\"ptDigit\"><adr_reg>1</adr_reg></X>"
                   "</Group>")
        << true << QStringList{QStringLiteral("Group - błędna ilość elementów = many")};
    // A child without a type is an error inside a group. At the root it makes the whole load fail
    // (see the row above).
    QTest::newRow("group child without type")
        << wrapped("<Group number=\"2\" desc=\"g\"><X type=\"ptDigit\"><adr_reg>1</adr_reg></X>"
                   "<Y/></Group>")
        << true << groupError;
    // "order" is accepted only inside groups. Outside them the whole description is rejected.
    QTest::newRow("order outside groups")
        << wrapped("<X type=\"ptDigit\" order=\"4\"><adr_reg>1</adr_reg></X>") << false << broken;
    QTest::newRow("order not a number in a group")
        << wrapped("<Group number=\"1\" desc=\"g\"><X type=\"ptDigit\" order=\"z\"><adr_reg>1"
                   "</adr_reg></X></Group>")
        << true << groupError;
    // Even a kind without a register cannot be repeated 70000 times; this is a group error rather
    // than a failed load.
    QTest::newRow("group repeated beyond any register map")
        << wrapped("<Group number=\"70000\" desc=\"g\"><X type=\"ptIniString\"/></Group>") << true
        << groupError;
    // Too many outputs, by contrast, makes the whole load fail.
    QTest::newRow("outputs beyond any register map")
        << wrapped("<X type=\"ptOutputState\" count=\"70000\"><adr_reg>1</adr_reg></X>") << false
        << broken;
    // File names in the description may not leave the description's folder, with either slash
    // (rows below).
    QTest::newRow("names file outside its folder")
        << wrapped("<Group type=\"grMeasure\" number=\"2\" desc=\"g\" namesfile=\"../x.ini\">"
                   "<T type=\"ptMeasure\"><adr_reg>1</adr_reg></T></Group>")
        << true << fileName("../x.ini");
    QTest::newRow("configuration file name with a folder")
        << QByteArray("<d cfgname=\"sub/x.cfg\"/>") << true << fileName("sub/x.cfg");
    QTest::newRow("configuration file name with a Windows folder")
        << QByteArray("<d cfgname=\"..\\x.cfg\"/>") << true << fileName("..\\x.cfg");
}

void TestDescriptionReader::badInput()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, loads);
    QFETCH(QStringList, shown);
    // Every row is written to bad.xml and loaded with the default language.
    folder->write(QStringLiteral("bad.xml"), xml);
    QCOMPARE(loadDescription(*device, folder->path(), QStringLiteral("bad")), loads);
    QCOMPARE(messages->messages, shown);
}

void TestDescriptionReader::fallbacksOfBrokenValues()
{
    // One file with several broken values, to check what each falls back to while loading still
    // succeeds.
    folder->write(QStringLiteral("bad.xml"), R"(<d cfgname="../x.cfg">
        <First type="ptDigit"><adr_reg>7</adr_reg></First>
        <BadAdr type="ptDigit"><adr_reg>x</adr_reg><title>Nie czytany</title></BadAdr>
        <BadMin type="ptDigit"><adr_reg>2</adr_reg><min>x</min><step>q</step></BadMin>
        <Per type="ptMPer" factor="0"><adr_reg>3</adr_reg></Per>
        <Lit type="ptLiteral"><adr_reg>4</adr_reg>
            <literal><i ix="q">a</i><i/><i ix="-">c</i></literal></Lit>
        <Out type="ptOutputState" count="x"><adr_reg>5</adr_reg></Out>
        <Group number="x" desc="g"><G type="ptDigit"><adr_reg>6</adr_reg></G></Group>
        <Group number="3" desc="g"><H type="ptDigit"><adr_reg>8</adr_reg></H><Y/></Group>
        </d>)");
    QVERIFY(loadDescription(*device, folder->path(), QStringLiteral("bad")));
    // The rejected configuration name leaves the name empty.
    QCOMPARE(device->sDefaultCfgName, QString());
    // an unreadable address leaves the entry with its provisional address
    const TParametr* badAdr = par(QStringLiteral("BadAdr"));
    QVERIFY(badAdr);
    QCOMPARE(badAdr->adr, quint16(1));
    // The title element after the bad address is not read, so the title is "?".
    QCOMPARE(badAdr->title, QStringLiteral("?"));
    // A bad limit becomes 0, and a bad step becomes 1.
    QCOMPARE(par(QStringLiteral("BadMin"))->min(), 0);
    QCOMPARE(par(QStringLiteral("BadMin"))->tstep, 1);
    // A factor of 0 is replaced by 1.
    QCOMPARE(par(QStringLiteral("Per"))->factor, 1);
    // an empty choice keeps its place among the choices
    QCOMPARE(par(QStringLiteral("Lit"))->vallit, QStringList({"a", "", "c"}));
    // The non-numeric "q" is stored as 0. The empty choice and "-" both give -1.
    QCOMPARE(par(QStringLiteral("Lit"))->ixtab, QVector<int>({0, -1, -1}));
    // A count that is not a number gives a single output.
    QVERIFY(dataEntry(*device, QStringLiteral("Out1")));
    QVERIFY(!dataEntry(*device, QStringLiteral("Out2")));
    // a group number that is no number makes a single group
    QCOMPARE(par(QStringLiteral("G"))->grId, 0);
    // a broken group keeps what was read before the break
    QVERIFY(par(QStringLiteral("H1")));
    QVERIFY(!par(QStringLiteral("H2")));
    // Both groups are recorded, including the one that broke.
    QCOMPARE(device->gr.size(), 2);
}

void TestDescriptionReader::repeatedProblemIsShownOnce()
{
    // X repeats eight times with the same bad limit; Z repeats the same problem once more outside
    // the group.
    folder->write(QStringLiteral("bad.xml"), R"(<d>
        <Group number="8" desc="g"><X type="ptDigit"><adr_reg>1</adr_reg><min>x</min></X>
            <Y type="ptWhat"><adr_reg>2</adr_reg></Y></Group>
        <Z type="ptDigit"><adr_reg>3</adr_reg><min>x</min></Z>
        </d>)");
    QVERIFY(loadDescription(*device, folder->path(), QStringLiteral("bad")));
    // The group's eight repetitions show the message once. Z's identical message is shown again,
    // after the unknown-kind message from Y.
    QCOMPARE(messages->messages,
             QStringList({QStringLiteral("Błąd w pliku konfiguracyjnym xml: błędny argument=x"),
                          QStringLiteral("Nieznana nazwa parametru: ptWhat"),
                          QStringLiteral("Błąd w pliku konfiguracyjnym xml: błędny argument=x")}));
    // Eight repetitions of X plus Z give 9. Y of the unknown kind is not created.
    QCOMPARE(device->NrOfPar(), 9);
}

// Runs the tests without a GUI application object; the moc include below supplies the Q_OBJECT
// code for this class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestDescriptionReader)
#include "tst_description_reader.moc"
