// The measurement panel against the virtual instrument: the values the link
// reads from a real delvo-sim (over a pseudo-terminal, loopback TCP and UDP)
// appear in the panel's rows, a broken sensor shows "----", a blanked
// channel takes no room, and the device row names the instrument.
#include "link/LinkRig.h"

#include "app/EventLog.h"
#include "ui/panel/PanelModel.h"

#include <QSignalSpy>
#include <QTest>

Q_DECLARE_METATYPE(Transport)

class TestPanelSim : public QObject
{
    Q_OBJECT
private slots:
    void liveValuesReachThePanel_data();
    void liveValuesReachThePanel();
};

void TestPanelSim::liveValuesReachThePanel_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<Transport>("transport");
    QTest::newRow("DT408 over pty") << "DT408" << Transport::Rtu;
    QTest::newRow("DT416T over TCP") << "DT416T" << Transport::Tcp;
    QTest::newRow("DA404E over UDP") << "DA404E" << Transport::Udp;
}

void TestPanelSim::liveValuesReachThePanel()
{
    QFETCH(QString, type);
    QFETCH(Transport, transport);
    LinkRig rig;
    QVERIFY2(rig.startSim(type, transport,
                          {QStringLiteral("--broken-sensor"), QStringLiteral("2"),
                           QStringLiteral("--blank-channel"), QStringLiteral("3")}),
             qPrintable(rig.sim.error()));
    EventLog log;
    PanelModel model(*rig.link, log, nullptr);
    model.CreateTopRows();
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.SetDeviceState(PanelDeviceState::Waiting);
    QVERIFY(rig.connect());
    QVERIFY(rig.waitForMeasSteps(1));
    QVERIFY(rig.waitForSweep());
    QVERIFY(rig.waitForSweep());

    TChannel& c = rig.channel();
    const QModelIndex device = model.DeviceRowIndex();
    QCOMPARE(device.data().toString(), QStringLiteral("Urządzenie: ") + type);
    QCOMPARE(model.rowCount(device), c.NrOfData());
    QVERIFY(c.NrOfMeas() >= 3);
    QVERIFY(changed.size() > c.NrOfData());

    for (int row = 0; row < c.NrOfData(); ++row) {
        const QModelIndex name = model.index(row, 0, device);
        const QModelIndex value = model.index(row, 1, device);
        const TParametr& p = *c.data[std::size_t(row)];
        QCOMPARE(name.data().toString().endsWith(p.title), true);
        if (p.typ != ParType::ptOutputState)
            QCOMPARE(value.data().toString(), p.vals());
    }
    // the instrument's first channel measures, the second has a broken
    // sensor, the third is blanked
    const QString first = model.index(0, 1, device).data().toString();
    bool number = false;
    QLocale().toDouble(first, &number);
    QVERIFY2(number, qPrintable(first));
    QCOMPARE(model.index(1, 1, device).data().toString(), QStringLiteral("----"));
    QCOMPARE(model.index(2, 1, device).data().toString(), QStringLiteral("    "));
    QCOMPARE(model.index(2, 0, device).data(Qt::SizeHintRole).toSize().height(), 0);
    QCOMPARE(model.index(0, 1, device).data(Qt::ForegroundRole).value<QColor>(),
             QColor(0x2C, 0xCD, 0x2C));

    rig.disconnect();
    model.DeleteMeasurementRows();
    QCOMPARE(model.rowCount(device), 0);
}

QTEST_MAIN(TestPanelSim)
#include "tst_panel_sim.moc"
