/*
 * Works out, without blocking, why a connection profile does not connect: each stage starts one
 * asynchronous action and carries on from that action's callback. Start takes the serial path when
 * the profile's engine is 0 and the network path otherwise. The serial path checks the port file
 * and its permissions, then reads the identification register once per probe through probeNext and
 * onProbeAnswer. The network path resolves the host, then opens a TCP connection and reads through
 * a Modbus TCP engine, or sends one UDP datagram and waits. Every path ends in finish, which runs
 * once per Start, releases the transports and emits report_, where the lines and the finding
 * collect.
 */
#include "link/ConnectionDoctor.h"

#include "comm/ModbusFrames.h"
#include "comm/ModbusRtuEngine.h"
#include "comm/ModbusTcpEngine.h"
#include "comm/SerialPortOpening.h"
#include "comm/UdpFrames.h"
#include "link/TrafficDecoder.h"
#include "model/DeviceCatalogue.h"
#include "model/TDevice.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"

#include <QFileInfo>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

#include <cerrno>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The scan's address range, 1 to 247, is the Modbus unicast range.
constexpr int kLowestAddress = 1;
constexpr int kHighestAddress = 247;
const QList<int> kStandardBaudRates{2400, 4800, 9600, 19200, 38400, 57600, 115200};
// A request of 8 bytes and an answer of 7, 11 bits a character.
constexpr int kExchangeBits = 15 * 11;
// This margin is added to the computed exchange time, so even the fastest speeds get at least 40
// ms.
constexpr int kProbeMarginMs = 40;

// Returns an empty name when dv_id cannot be read for the code, and onIdentified turns that into
// the UnknownType verdict.
QString TypeNameOf(const QString& deviceCfgFolder, int typeCode)
{
    TDevice device;
    if (!device.NameDeviceIDRead(deviceCfgFolder + QStringLiteral("dv_id"), typeCode))
        return {};
    return device.sNameDeviceID;
}

// The identification word is taken as signed 16-bit, so 0xFFFF gives -1 and 0x0102 gives 258.
int TypeCodeOf(quint16 word)
{
    return int(int16_t(word));
}

} // namespace

// OtherSender and Exception count as answers because something sent bytes back, even though no
// known instrument was identified.
bool SomethingAnswered(DoctorVerdict verdict)
{
    switch (verdict) {
    case DoctorVerdict::Found:
    case DoctorVerdict::UnknownType:
    case DoctorVerdict::Exception:
    case DoctorVerdict::OtherSender:
        return true;
    default:
        return false;
    }
}

// Catalogue speeds that fail to parse or are not positive are skipped, and a missing catalogue or
// entry falls back to the standard list.
QList<int> DoctorBaudRates(const QString& catalogueFile, const ConnectionSettings& profile)
{
    QList<int> rates;
    if (const auto catalogue = TDeviceCatalogue::Load(catalogueFile)) {
        const TCatalogueEntry* entry = catalogue->Find(profile.type);
        if (entry && entry->rs) {
            for (const QString& text : entry->rs->baudRates) {
                bool ok = false;
                const int rate = text.toInt(&ok);
                if (ok && rate > 0)
                    rates.append(rate);
            }
        }
    }
    if (rates.isEmpty())
        rates = kStandardBaudRates;
    // The profile's speed moves to the front without a duplicate: catalogue [9600, 19200] with
    // profile 19200 gives [19200, 9600]. A profile speed the catalogue lacks is still tried first.
    rates.removeAll(profile.baud);
    rates.prepend(profile.baud);
    return rates;
}

// Gives the group's name when getgrgid knows the gid, the bare gid number when it does not, and
// empty when stat fails.
QString DeviceFileGroup(const QString& path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    if (const group* g = ::getgrgid(info.st_gid))
        return QString::fromLocal8Bit(g->gr_name);
    return QString::number(info.st_gid);
}

// One single-shot timer serves every stage; each stage connects its own timeout handler, and
// closeTransports removes it.
ConnectionDoctor::ConnectionDoctor(ConnectionSettings profile, QString deviceCfgFolder,
                                   QList<int> baudRates, DoctorOptions options, QObject* parent)
    : QObject(parent), profile_(std::move(profile)), deviceCfgFolder_(std::move(deviceCfgFolder)),
      baudRates_(std::move(baudRates)), options_(options), timer_(new QTimer(this))
{
    timer_->setSingleShot(true);
}

// Tears down anything still open, so no engine, socket or lookup outlives the doctor with a
// handler pointing at it.
ConnectionDoctor::~ConnectionDoctor()
{
    closeTransports();
}

void ConnectionDoctor::addLine(const QString& line)
{
    report_.lines.append(line);
    emit lineAdded(line);
}

// A second Start while a check is running is ignored; otherwise the report is reset so that lines
// from the last run are not carried over.
void ConnectionDoctor::Start()
{
    if (running_)
        return;
    running_ = true;
    report_ = {};
    if (profile_.engine == 0)
        startSerial();
    else
        startNetwork();
}

void ConnectionDoctor::Cancel()
{
    if (!running_)
        return;
    addLine(Tr("Diagnostyka przerwana"));
    finish(DoctorVerdict::Cancelled);
}

// The running_ guard lets only the first verdict count; later calls from late callbacks, or from
// Cancel after the end, do nothing.
void ConnectionDoctor::finish(DoctorVerdict verdict)
{
    if (!running_)
        return;
    running_ = false;
    closeTransports();
    report_.verdict = verdict;
    // A correction is offered only for a serial Found whose address or speed differs from the
    // profile; an Exception finding is never correctable.
    report_.profileCorrectable =
        verdict == DoctorVerdict::Found && profile_.engine == 0 && report_.found &&
        (report_.found->address != profile_.adrModbus || report_.found->baud != profile_.baud);
    if (verdict == DoctorVerdict::NothingAnswered)
        addLine(Tr("Nic nie odpowiedziało"));
    emit finished(report_);
}

// Objects are released with deleteLater because this can run inside their own callbacks, for
// example finish called from an engine's Order handler.
void ConnectionDoctor::closeTransports()
{
    timer_->stop();
    // Disconnecting the shared timer drops the previous stage's timeout lambda, so the old handler
    // cannot fire during a later stage.
    timer_->disconnect(this);
    if (lookupId_ >= 0) {
        QHostInfo::abortHostLookup(lookupId_);
        lookupId_ = -1;
    }
    if (engine_) {
        // Clearing Order first leaves the engine with no handler into this doctor while it is
        // closed and released.
        engine_->Order = {};
        engine_->WrOpenEng(false);
        engine_->deleteLater();
        engine_ = nullptr;
    }
    if (tcp_) {
        tcp_->disconnect(this);
        tcp_->abort();
        tcp_->deleteLater();
        tcp_ = nullptr;
    }
    if (udp_) {
        udp_->disconnect(this);
        udp_->close();
        udp_->deleteLater();
        udp_ = nullptr;
    }
}

// --- serial ---------------------------------------------------------------------

int ConnectionDoctor::probeTimeoutMs(int baud) const
{
    // A nonzero probeReplyMs option overrides the computed time.
    if (options_.probeReplyMs > 0)
        return options_.probeReplyMs;
    // This allows two exchange times plus the margin: at 9600 bit/s, 2*165*1000/9600 = 34 and 34 +
    // 40 = 74 ms; at 2400 bit/s it is 137 + 40 = 177 ms. qMax keeps a zero speed from dividing by
    // zero.
    return 2 * kExchangeBits * 1000 / qMax(baud, 1) + kProbeMarginMs;
}

void ConnectionDoctor::startSerial()
{
    portName_ = profile_.SerialPortName();
    const QString location = SerialPortLocation(portName_);
    if (location.isEmpty() || !QFileInfo::exists(location)) {
        addLine(Tr("Port %1 nie istnieje").arg(location.isEmpty() ? profile_.comText : location));
        finish(DoctorVerdict::PortMissing);
        return;
    }
    addLine(Tr("Port %1 istnieje").arg(location));
    // Only EACCES is reported as a permission problem; any other access failure goes on to the
    // open, which reports its own error.
    if (::access(QFile::encodeName(location).constData(), R_OK | W_OK) != 0 && errno == EACCES) {
        const QString group = DeviceFileGroup(location);
        addLine(Tr("Brak uprawnień do portu %1: użytkownik musi należeć do grupy %2")
                    .arg(location, group));
        addLine(Tr("Dodaj go poleceniem: sudo usermod -aG %1 $USER, potem zaloguj się ponownie")
                    .arg(group));
        finish(DoctorVerdict::PortDenied);
        return;
    }
    // With no speed list, only the profile's own speed is tried.
    const QList<int> rates = baudRates_.isEmpty() ? QList<int>{profile_.baud} : baudRates_;
    // The profile's own settings first, then address by address every speed.
    probes_.push_back({profile_.adrModbus, rates.first()});
    // The profile's address goes first only if it lies within 1..247; an address outside that
    // range gets just the first probe.
    QList<int> addresses;
    if (profile_.adrModbus >= kLowestAddress && profile_.adrModbus <= kHighestAddress)
        addresses.append(profile_.adrModbus);
    for (int a = kLowestAddress; a <= kHighestAddress; ++a) {
        if (a != profile_.adrModbus)
            addresses.append(a);
    }
    // This skips the pair already queued: address 5 with speeds [9600, 19200] gives (5,9600),
    // (5,19200), (1,9600), (1,19200), (2,9600) and so on, 494 probes in all.
    for (const int address : std::as_const(addresses)) {
        for (const int baud : rates) {
            if (address != profile_.adrModbus || baud != rates.first())
                probes_.push_back({address, baud});
        }
    }
    nextProbe_ = 0;
    engineBaud_ = 0;
    probeNext();
}

// Progress is reported as the index of the probe about to run out of the total.
void ConnectionDoctor::probeNext()
{
    if (!running_)
        return;
    if (nextProbe_ >= probes_.size()) {
        finish(DoctorVerdict::NothingAnswered);
        return;
    }
    const Probe probe = probes_[nextProbe_];
    emit progress(int(nextProbe_), int(probes_.size()));
    // Probes change speed from one to the next whenever more than one speed is tried, so the
    // engine is usually reopened for each probe and keeps the timeout for its speed.
    if (!engine_ || engineBaud_ != probe.baud) {
        // Each speed has its own reply time; a fresh open also drops what a
        // slow instrument may still send for the last probe.
        closeTransports();
        auto* engine = new TModbus(this, portName_, probe.baud, probeTimeoutMs(probe.baud));
        engine_ = engine;
        engineBaud_ = probe.baud;
        engine->WrOpenEng(true);
        if (const auto failure = engine->OpenFailure()) {
            switch (failure->kind) {
            case PortOpenFailure::Kind::PortInUse:
                addLine(Tr("Wybrany port został otwarty przez inną aplikację"));
                finish(DoctorVerdict::PortInUse);
                return;
            case PortOpenFailure::Kind::NoSuchPort:
                addLine(Tr("Wybrany port nie istnieje"));
                finish(DoctorVerdict::PortMissing);
                return;
            case PortOpenFailure::Kind::Other:
                addLine(Tr("Błąd otwarcia portu") + QStringLiteral(": ") + failure->systemText);
                finish(DoctorVerdict::PortFailed);
                return;
            }
        }
        // The scan's opening line is written only once, when the first probe has opened the port.
        if (nextProbe_ == 0)
            addLine(Tr("Port otwarty; szukanie urządzenia (adresy %1-%2, prędkości: %3)")
                        .arg(kLowestAddress)
                        .arg(kHighestAddress)
                        .arg([this] {
                            QStringList texts;
                            for (const int baud : std::as_const(baudRates_))
                                texts << QString::number(baud);
                            return texts.join(QStringLiteral(", "));
                        }()));
        engine->Order = [this](AnswerKind outcome) { onProbeAnswer(int(outcome)); };
    }
    // Each probe reads one input register at the profile's identification address.
    engine_->OrderAccept(uint8_t(probe.address), kFunReadInputRegisters, uint16_t(profile_.idRej),
                         1);
}

// Handles one probe's outcome: an identification ends the scan, an exception reply or a port
// failure ends it with that verdict, and anything else moves on to the next probe.
void ConnectionDoctor::onProbeAnswer(int outcome)
{
    if (!running_ || !engine_)
        return;
    engine_->Busy = false;
    const Probe probe = probes_[nextProbe_];
    const auto answer = AnswerKind(outcome);
    if (answer == AnswerKind::ansOk && !engine_->RejIn.isEmpty()) {
        onIdentified(TypeCodeOf(engine_->RejIn.first().w), probe.address, probe.baud);
        return;
    }
    // An exception reply shows that something exists at this address and speed, so the scan stops
    // there and the finding is recorded with type code 0.
    if (const auto code = ReplyExceptionCode(tEngineType::etCOM, engine_->FrameIn.tab)) {
        addLine(Tr("Adres %1, %2 bit/s: wyjątek %3 na odczyt identyfikatora (rejestr %4)")
                    .arg(probe.address)
                    .arg(probe.baud)
                    .arg(*code)
                    .arg(profile_.idRej));
        addLine(Tr("Sprawdź adres rejestru identyfikatora (200 dla starszych urządzeń)"));
        report_.found = DoctorFinding{probe.address, probe.baud, 0, {}};
        finish(DoctorVerdict::Exception);
        return;
    }
    // A port that fails during the scan ends it; time-outs and bad frames only move on to the next
    // probe.
    if (answer == AnswerKind::ansNoPort) {
        addLine(Tr("Błąd otwarcia portu") + QStringLiteral(": ") + engine_->eMsg);
        finish(DoctorVerdict::PortFailed);
        return;
    }
    ++nextProbe_;
    // From the event loop: the engine's outcome handler returns first.
    QMetaObject::invokeMethod(this, &ConnectionDoctor::probeNext, Qt::QueuedConnection);
}

// The network paths pass speed 0, since no speed applies to them.
void ConnectionDoctor::onIdentified(int typeCode, int address, int baud)
{
    const QString typeName = TypeNameOf(deviceCfgFolder_, typeCode);
    // The finding is stored before the name is checked, so UnknownType still reports the address
    // and the raw code.
    report_.found = DoctorFinding{address, baud, typeCode, typeName};
    if (typeName.isEmpty()) {
        addLine(Tr("Odpowiedź z nieznanym kodem typu %1").arg(typeCode));
        finish(DoctorVerdict::UnknownType);
        return;
    }
    if (profile_.engine == 0) {
        addLine(Tr("Znaleziono %1 pod adresem %2, %3 bit/s").arg(typeName).arg(address).arg(baud));
        if (address != profile_.adrModbus || baud != profile_.baud)
            addLine(Tr("Konfiguracja %1 podaje adres %2, %3 bit/s")
                        .arg(profile_.section)
                        .arg(profile_.adrModbus)
                        .arg(profile_.baud));
    } else
        addLine(Tr("Znaleziono %1 (kod typu %2)").arg(typeName).arg(typeCode));
    finish(DoctorVerdict::Found);
}

// --- network --------------------------------------------------------------------

void ConnectionDoctor::startNetwork()
{
    // A port text outside 1..65535 ends the check with PortMissing before any lookup starts.
    const int port = PortNumberFromText(profile_.port);
    if (port <= 0 || port > 0xFFFF) {
        addLine(Tr("Niepoprawny numer portu: %1").arg(profile_.port));
        finish(DoctorVerdict::PortMissing);
        return;
    }
    // A literal address skips the lookup and resolves at once.
    QHostAddress literal;
    if (literal.setAddress(profile_.ip)) {
        onHostResolved({literal}, {});
        return;
    }
    // The id is kept so that closeTransports can abort a lookup still under way; the callback
    // resets it because the lookup has then finished.
    lookupId_ = QHostInfo::lookupHost(profile_.ip, this, [this](const QHostInfo& info) {
        lookupId_ = -1;
        onHostResolved(info.addresses(), info.errorString());
    });
}

// Only the first IPv4 address is used, so a name with IPv6 addresses only is reported as
// unresolved.
void ConnectionDoctor::onHostResolved(const QList<QHostAddress>& addresses, const QString& error)
{
    const auto ipv4 = std::find_if(addresses.cbegin(), addresses.cend(), [](const QHostAddress& a) {
        return a.protocol() == QAbstractSocket::IPv4Protocol;
    });
    if (ipv4 == addresses.cend()) {
        addLine(Tr("Nazwa %1 nie została odnaleziona").arg(profile_.ip) +
                (error.isEmpty() ? QString() : QStringLiteral(": ") + error));
        finish(DoctorVerdict::NameUnresolved);
        return;
    }
    target_ = *ipv4;
    // This line appears only when the profile's text is not the address's own printed form, as
    // when a host name was given.
    if (target_.toString() != profile_.ip)
        addLine(Tr("Nazwa %1 to adres %2").arg(profile_.ip, target_.toString()));
    // Engine 1 is UDP; any other nonzero engine is Modbus TCP.
    if (profile_.engine == 1)
        startUdpRead();
    else
        startTcpConnect();
}

// A plain socket tries the connection first, so that a refusal, an error and a silent host each
// get their own verdict; the timer covers only this connect.
void ConnectionDoctor::startTcpConnect()
{
    const quint16 port = quint16(PortNumberFromText(profile_.port));
    tcp_ = new QTcpSocket(this);
    // The test socket is dropped once it connects, and a new engine makes the read with the option
    // timeouts; any outcome other than an answer with a register gives NothingAnswered.
    connect(tcp_, &QTcpSocket::connected, this, [this] {
        timer_->stop();
        addLine(Tr("Połączenie TCP z %1:%2 nawiązane").arg(target_.toString(), profile_.port));
        tcp_->disconnect(this);
        tcp_->abort();
        // The identification read as the program makes it, on a connection of its own.
        TcpTimeouts timeouts;
        timeouts.connectMs = options_.connectMs;
        timeouts.replyMs = options_.answerMs;
        auto* engine = new TModbusTCPengine(this, profile_.port, target_.toString(), timeouts);
        engine_ = engine;
        engine->Order = [this](AnswerKind outcome) {
            if (!running_ || !engine_)
                return;
            engine_->Busy = false;
            if (outcome == AnswerKind::ansOk && !engine_->RejIn.isEmpty()) {
                onIdentified(TypeCodeOf(engine_->RejIn.first().w), profile_.adrModbus, 0);
                return;
            }
            addLine(Tr("Połączenie przyjęte, ale brak odpowiedzi Modbus na odczyt identyfikatora"));
            finish(DoctorVerdict::NothingAnswered);
        };
        engine->OrderAccept(uint8_t(profile_.adrModbus), kFunReadInputRegisters,
                            uint16_t(profile_.idRej), 1);
    });
    // Only a refusal gets the Refused verdict; every other socket error, such as an unreachable
    // host, is reported as ConnectTimeout with the socket's message.
    connect(tcp_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        timer_->stop();
        if (error == QAbstractSocket::ConnectionRefusedError) {
            addLine(Tr("Połączenie odrzucone przez %1:%2: nic nie nasłuchuje na tym porcie")
                        .arg(target_.toString(), profile_.port));
            finish(DoctorVerdict::Refused);
            return;
        }
        addLine(Tr("Błąd połączenia TCP z %1:%2: %3")
                    .arg(target_.toString(), profile_.port, tcp_->errorString()));
        finish(DoctorVerdict::ConnectTimeout);
    });
    connect(timer_, &QTimer::timeout, this, [this] {
        addLine(Tr("Brak odpowiedzi z %1:%2 na próbę połączenia TCP")
                    .arg(target_.toString(), profile_.port));
        finish(DoctorVerdict::ConnectTimeout);
    });
    timer_->start(options_.connectMs);
    tcp_->connectToHost(target_, port);
}

// Sends one identification request as a UDP datagram and waits answerMs for an answer from the
// instrument's address and port.
void ConnectionDoctor::startUdpRead()
{
    udp_ = new QUdpSocket(this);
    // The local port is fixed by the options, so a port already taken ends the check with
    // PortInUse.
    if (!udp_->bind(QHostAddress::AnyIPv4, options_.udpLocalPort)) {
        addLine(Tr("Błąd komunikacji UDP") + QStringLiteral(": ") + udp_->errorString());
        finish(DoctorVerdict::PortInUse);
        return;
    }
    connect(udp_, &QUdpSocket::readyRead, this, &ConnectionDoctor::onUdpDatagrams);
    // At the time-out, an earlier stray or unreadable datagram turns the verdict into OtherSender
    // rather than NothingAnswered.
    connect(timer_, &QTimer::timeout, this, [this] {
        if (report_.verdict == DoctorVerdict::OtherSender) {
            finish(DoctorVerdict::OtherSender);
            return;
        }
        addLine(Tr("Brak odpowiedzi UDP z %1:%2").arg(target_.toString(), profile_.port));
        finish(DoctorVerdict::NothingAnswered);
    });
    const QByteArray request = UdpRequestDatagram(MakeFrameOut(
        uint8_t(profile_.adrModbus), kFunReadInputRegisters, uint16_t(profile_.idRej), 1));
    // The timer starts before the send, so a failed write finishes at once and a successful one is
    // always bounded.
    timer_->start(options_.answerMs);
    if (udp_->writeDatagram(request, target_, quint16(PortNumberFromText(profile_.port))) !=
        request.size()) {
        addLine(Tr("Błąd komunikacji UDP") + QStringLiteral(": ") + udp_->errorString());
        finish(DoctorVerdict::PortFailed);
    }
}

// Drains every datagram waiting, stopping as soon as one identifies the instrument or the check
// has finished.
void ConnectionDoctor::onUdpDatagrams()
{
    const quint16 port = quint16(PortNumberFromText(profile_.port));
    while (running_ && udp_ && udp_->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = udp_->receiveDatagram();
        // A datagram must come from the configured port and from the target address; the tolerant
        // comparison treats an IPv4-mapped IPv6 sender as the same address.
        const bool fromInstrument =
            datagram.senderPort() == port &&
            datagram.senderAddress().isEqual(target_, QHostAddress::TolerantConversion);
        if (!fromInstrument) {
            // Kept until the time-out: the instrument itself may still answer.
            addLine(Tr("Odpowiedź z innego adresu: %1:%2 (oczekiwano %3:%4)")
                        .arg(datagram.senderAddress().toString())
                        .arg(datagram.senderPort())
                        .arg(target_.toString(), profile_.port));
            report_.verdict = DoctorVerdict::OtherSender;
            continue;
        }
        const UdpReply reply = ParseUdpDatagram(datagram.data());
        const auto words = DecodeUdpRecord(reply.body, 1);
        // A datagram from the instrument that does not decode as a parameter record is treated
        // like a stray sender, and the wait goes on.
        if (reply.word != UdpReplyWord::Parametr || reply.body.size() < 6 || words.isEmpty()) {
            addLine(Tr("Odpowiedź UDP, której nie da się odczytać"));
            report_.verdict = DoctorVerdict::OtherSender;
            continue;
        }
        onIdentified(TypeCodeOf(words.first().w), profile_.adrModbus, 0);
        return;
    }
}

// Only the finding's address and speed are written; its type code and name are not.
QString CorrectProfile(TinifilePlus& profiles, const QString& section, const DoctorFinding& found)
{
    return SetSerialAddressAndBaud(profiles, section, found.address, found.baud);
}
