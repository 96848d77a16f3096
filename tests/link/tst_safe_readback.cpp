// The review and the read-back check against the virtual instrument on the
// three transports: what the review lists is exactly what reaches the
// instrument, a value the instrument keeps (delvo-sim --keep-at) is found
// and stays marked, names come back as sent, and a write that stops (an
// exception answer, an instrument gone silent) is told as not written and
// not read back.
#include "LinkRig.h"
#include "SimStateFile.h"

#include "link/ChangeReview.h"
#include "link/NamesWriter.h"
#include "link/ParameterTexts.h"
#include "link/ReadBackCheck.h"
#include "model/RemovableDrives.h"

#include <QDir>
#include <QSet>
#include <QTest>

Q_DECLARE_METATYPE(Transport)
Q_DECLARE_METATYPE(ReadBackOutcome)
Q_DECLARE_METATYPE(ReviewRowKind)

namespace {

const QString kDescriptions = QStringLiteral(DELVO_DATA_DIR "/devicecfg/");

// The registers of a parameter of the type ("12" or "12-13"), from its
// description; empty when there is no such parameter.
QString RegistersOf(const QString& type, const QString& name)
{
    TDevice device;
    device.sNameDeviceID = type;
    if (!device.ReadDeviceFromXML(kDescriptions, ParTypeSet::all()))
        return {};
    const TParametr* p = device.FindPar(name);
    if (!p)
        return {};
    const int last = p->adr + p->NrOfRej() - 1;
    return last == p->adr ? QString::number(p->adr)
                          : QString::number(p->adr) + u'-' + QString::number(last);
}

// Another value within the limits.
void ChangeValue(TParametr& p)
{
    p.setVal(p.val() == p.max() ? p.min() : p.max());
    p.changed = true;
}

// One send as the editor makes it, checked as it checks it.
class SendRig
{
public:
    bool Open(const QString& type, Transport transport, const QStringList& extra = {})
    {
        statePath = rig.dir.filePath(QStringLiteral("state.json"));
        QStringList arguments{QStringLiteral("--state"), statePath};
        if (transport == Transport::Rtu) {
            const QString usb = rig.dir.filePath(QStringLiteral("usb"));
            QDir().mkpath(usb);
            arguments << QStringLiteral("--usb-disk") << usb;
            SetRemovableDriveRootsProvider([usb] { return QStringList{usb}; });
        }
        if (!rig.startConnected(type, transport, arguments + extra))
            return false;
        rig.link->StartFullRead();
        if (!QTest::qWaitFor([this] { return rig.parReadEnds == 1; }, 30000))
            return false;
        FillTextParameters(*rig.link);
        // The front end's part at the write's end.
        QObject::connect(rig.link.get(), &TDeviceNet::UM_CfgWriteEnd, rig.link.get(),
                         [this] { rig.channel().ClearChanged(); });
        check = std::make_unique<ReadBackCheck>(*rig.link);
        QObject::connect(check.get(), &ReadBackCheck::finished,
                         [this](const ReadBackResult& r) { result = r; });
        asRead = DeviceValues::Capture(rig.channel());
        return true;
    }

    // The review, the names, the registers, as "Zatwierdź zmiany" sends them.
    bool Send()
    {
        return Start() && QTest::qWaitFor([this] { return result.has_value(); }, 30000);
    }

    bool Start()
    {
        TChannel& c = rig.channel();
        review = BuildChangeReview(c, asRead, {});
        check->Expect(review);
        DropUnchangedMarks(c, asRead, {});
        const bool texts =
            std::any_of(review.rows.cbegin(), review.rows.cend(), [](const ReviewRow& r) {
                return r.kind != ReviewRowKind::Register && r.kind != ReviewRowKind::Clock;
            });
        if (texts && ZapiszNazwy(*rig.link) == NamesWriteResult::Failed)
            return false;
        if (!rig.link->StartCfgWrite(false))
            check->NoRegisterWrite();
        return true;
    }

    const ReadBackItem* Item(const QString& name, ReviewRowKind kind) const
    {
        for (const ReadBackItem& item : result->items) {
            if (item.row.name == name && item.row.kind == kind)
                return &item;
        }
        return nullptr;
    }

    // Every register the review's rows occupy.
    QSet<int> ReviewedRegisters()
    {
        QSet<int> registers;
        for (const int index : review.RegisterIndices()) {
            const TParametr& p = *rig.channel().par[std::size_t(index)];
            for (int k = 0; k < p.NrOfRej(); ++k)
                registers.insert(p.adr + k);
        }
        return registers;
    }

    QSet<int> WrittenRegisters()
    {
        QSet<int> registers;
        for (const auto& [address, value] : rig.simWrites())
            registers.insert(address);
        return registers;
    }

    ~SendRig() { SetRemovableDriveRootsProvider({}); }

    LinkRig rig;
    QString statePath;
    DeviceValues asRead;
    ChangeReview review;
    std::unique_ptr<ReadBackCheck> check;
    std::optional<ReadBackResult> result;
};

} // namespace

class TestSafeReadBack : public QObject
{
    Q_OBJECT

private slots:
    void sentAsReviewedAndReadBack_data();
    void sentAsReviewedAndReadBack();
    void exceptionAnswerStopsTheWrite_data();
    void exceptionAnswerStopsTheWrite();
    void stoppedWriteIsNotReadBack();
    void disconnectEndsTheCheck();
};

void TestSafeReadBack::sentAsReviewedAndReadBack_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<Transport>("transport");
    QTest::addColumn<QString>("number"); // written and taken
    QTest::addColumn<QString>("kept");   // written, the instrument keeps its value
    QTest::addColumn<QString>("text");   // a text parameter or the network name
    QTest::addColumn<ReviewRowKind>("textKind");

    // The USB disk's names file is read back from the disk; over UDP the
    // names list ends with the network name; Modbus TCP reads the text
    // parameters back as group names.
    QTest::newRow("DT408 over RTU") << "DT408" << Transport::Rtu << "Hi2"
                                    << "RlHys1"
                                    << "ObjName" << ReviewRowKind::Text;
    QTest::newRow("DA404E over UDP") << "DA404E" << Transport::Udp << "Avg2"
                                     << "AlSet1"
                                     << "NetName" << ReviewRowKind::NetworkName;
    QTest::newRow("DT416T over Modbus TCP") << "DT416T" << Transport::Tcp << "Hi2"
                                            << "AlSet1"
                                            << "WebUser" << ReviewRowKind::Text;
}

void TestSafeReadBack::sentAsReviewedAndReadBack()
{
    QFETCH(QString, type);
    QFETCH(Transport, transport);
    QFETCH(QString, number);
    QFETCH(QString, kept);
    QFETCH(QString, text);
    QFETCH(ReviewRowKind, textKind);

    const QString keptRegisters = RegistersOf(type, kept);
    QVERIFY(!keptRegisters.isEmpty());
    SendRig s;
    QVERIFY2(s.Open(type, transport, {QStringLiteral("--keep-at"), keptRegisters}),
             qPrintable(s.rig.failure()));
    TChannel& c = s.rig.channel();
    TParametr* numberPar = c.FindPar(number);
    TParametr* keptPar = c.FindPar(kept);
    QVERIFY(numberPar && keptPar);
    const QString keptBefore = keptPar->vals();
    const QVector<quint16> keptWords = RegisterImage(*keptPar);
    ChangeValue(*numberPar);
    ChangeValue(*keptPar);
    const QString keptAsked = keptPar->vals();
    // Marked without a change: not listed, not sent.
    TParametr* untouched = nullptr;
    for (const auto& p : c.par) {
        if (ParKinds::Numeric.contains(p->typ) && !p->readonly && p.get() != numberPar &&
            p.get() != keptPar) {
            untouched = p.get();
            break;
        }
    }
    QVERIFY(untouched);
    untouched->changed = true;
    c.data[0]->title = QStringLiteral("Zasilanie");
    c.data[0]->changed = true;
    TParametr* textPar = c.FindPar(text);
    QVERIFY(textPar);
    textPar->text = QStringLiteral("HALA-7");
    textPar->changed = true;
    if (textKind == ReviewRowKind::NetworkName)
        c.NetBiosName = textPar->text; // as the editor keeps it

    QVERIFY2(s.Send(), qPrintable(s.rig.failure()));

    // The review listed the two numbers and the name, and exactly their
    // registers were written.
    QVector<int> reviewed = s.review.RegisterIndices();
    std::sort(reviewed.begin(), reviewed.end());
    QVector<int> changed{c.IndexOfPar(number), c.IndexOfPar(kept)};
    std::sort(changed.begin(), changed.end());
    QCOMPARE(reviewed, changed);
    QTRY_COMPARE_WITH_TIMEOUT(s.WrittenRegisters(), s.ReviewedRegisters(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(
        ReadSimState(s.statePath).reg(numberPar->adr) == RegisterImage(*numberPar).first(), 5000);
    QCOMPARE(ReadSimState(s.statePath).reg(keptPar->adr), int(keptWords.first()));

    const ReadBackItem* numberItem = s.Item(number, ReviewRowKind::Register);
    const ReadBackItem* keptItem = s.Item(kept, ReviewRowKind::Register);
    const ReadBackItem* nameItem = s.Item(c.data[0]->Name, ReviewRowKind::ChannelName);
    QVERIFY(numberItem && keptItem && nameItem);
    QCOMPARE(numberItem->outcome, ReadBackOutcome::Same);
    QCOMPARE(keptItem->outcome, ReadBackOutcome::Differs);
    QCOMPARE(keptItem->row.newValue, keptAsked);
    QCOMPARE(keptItem->readBack, keptBefore);
    QCOMPARE(nameItem->outcome, ReadBackOutcome::Same);
    const ReadBackItem* textItem = s.Item(text, textKind);
    QVERIFY(textItem);
    QCOMPARE(textItem->outcome, ReadBackOutcome::Same);
    QCOMPARE(textItem->readBack, QStringLiteral("HALA-7"));
    QCOMPARE(s.rig.logCount(QStringLiteral("Odczyt kontrolny")), 1);

    // Settled: the value kept by the instrument stays marked with the value
    // asked for, and the instrument's own one becomes the value read.
    const QVector<TParametr*> marked = SettleReadBack(c, s.asRead, *s.result);
    QCOMPARE(marked, QVector<TParametr*>{keptPar});
    QVERIFY(keptPar->changed);
    QCOMPARE(keptPar->vals(), keptAsked);
    QCOMPARE(s.asRead.par[c.IndexOfPar(kept)].shown, keptBefore);
    QCOMPARE(BuildChangeReview(c, s.asRead, {}).rows.size(), 1);
}

void TestSafeReadBack::exceptionAnswerStopsTheWrite_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<Transport>("transport");

    // A standard exception reply is shorter than a write's echo: over RTU it
    // ends by the reply time-out, a "no answer"; over Modbus TCP the engine
    // takes it for a failed answer and the write gives up after the retries.
    QTest::newRow("RTU") << "DT408" << Transport::Rtu;
    QTest::newRow("Modbus TCP") << "DT416T" << Transport::Tcp;
}

void TestSafeReadBack::exceptionAnswerStopsTheWrite()
{
    QFETCH(QString, type);
    QFETCH(Transport, transport);

    SendRig s;
    QVERIFY2(s.Open(type, transport), qPrintable(s.rig.failure()));
    TChannel& c = s.rig.channel();
    TParametr* refused = c.FindPar(QStringLiteral("Hi3"));
    TParametr* next = c.FindPar(QStringLiteral("Hi4"));
    QVERIFY(refused && next);
    // A word past the description's limit: the instrument answers with an exception.
    QVERIFY(refused->max() < 0x7FFF);
    refused->tval.wr[0] = quint16(refused->max() + 1);
    refused->changed = true;
    ChangeValue(*next);
    QVERIFY(s.Send());

    const CfgWriteOutcome& write = s.rig.link->LastCfgWrite();
    QVERIFY(!write.complete);
    QCOMPARE(write.stoppedAt, c.IndexOfPar(QStringLiteral("Hi3")));
    for (const char* name : {"Hi3", "Hi4"}) {
        const ReadBackItem* item = s.Item(QLatin1String(name), ReviewRowKind::Register);
        QVERIFY(item);
        QCOMPARE(item->outcome, ReadBackOutcome::NotWritten);
    }
    QCOMPARE(s.rig.logCount(QStringLiteral("PrRd-")), 0);
    QCOMPARE(SettleReadBack(c, s.asRead, *s.result), (QVector<TParametr*>{refused, next}));
    QVERIFY(refused->changed && next->changed);
}

void TestSafeReadBack::stoppedWriteIsNotReadBack()
{
    SendRig s;
    QVERIFY2(s.Open(QStringLiteral("DT416T"), Transport::Tcp), qPrintable(s.rig.failure()));
    TChannel& c = s.rig.channel();
    ChangeValue(*c.FindPar(QStringLiteral("Hi1")));
    ChangeValue(*c.FindPar(QStringLiteral("Hi2")));
    s.rig.sim.freeze();
    QVERIFY(s.Send());
    s.rig.sim.thaw();
    const CfgWriteOutcome& write = s.rig.link->LastCfgWrite();
    QVERIFY(!write.complete);
    QCOMPARE(write.stoppedAt, c.IndexOfPar(QStringLiteral("Hi1")));
    for (const ReadBackItem& item : s.result->items)
        QCOMPARE(item.outcome, ReadBackOutcome::NotWritten);
    // Nothing was asked of a silent instrument.
    QCOMPARE(s.rig.logCount(QStringLiteral("PrRd-")), 0);
    QCOMPARE(SettleReadBack(c, s.asRead, *s.result).size(), 2);
}

void TestSafeReadBack::disconnectEndsTheCheck()
{
    SendRig s;
    QVERIFY2(s.Open(QStringLiteral("DT416T"), Transport::Tcp), qPrintable(s.rig.failure()));
    TChannel& c = s.rig.channel();
    ChangeValue(*c.FindPar(QStringLiteral("Hi1")));
    // The user disconnects right after the write's end, while the check's
    // first read is on its way.
    bool runningAtDisconnect = false;
    QObject::connect(s.rig.link.get(), &TDeviceNet::UM_CfgWriteEnd, s.rig.link.get(), [&] {
        runningAtDisconnect = s.rig.link->ReadBackRunning() && s.check->Running();
        s.rig.disconnect();
    });
    QVERIFY(s.Start());
    QVERIFY(QTest::qWaitFor([&] { return s.result.has_value(); }, 10000));
    QVERIFY(runningAtDisconnect);
    QVERIFY(!s.check->Running());
    QVERIFY(!s.rig.link->ReadBackRunning());
    QCOMPARE(s.Item(QStringLiteral("Hi1"), ReviewRowKind::Register)->outcome,
             ReadBackOutcome::NotChecked);
    // Connected again, a new check may start.
    QVERIFY(s.rig.connect());
    QVERIFY(s.rig.waitForMeasSteps(s.rig.measSteps + 1));
    ReadBackPlan plan;
    plan.parameters = {c.IndexOfPar(QStringLiteral("Hi1"))};
    QVERIFY(s.rig.link->StartReadBack(plan));
}

QTEST_GUILESS_MAIN(TestSafeReadBack)
#include "tst_safe_readback.moc"
