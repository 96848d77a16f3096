/*
 * Assembles and runs the simulator. start loads the instrument, builds the fault injector, the log
 * and the pipeline, then restores state, applies the password options, prepares the USB folder and
 * opens the transports, returning the first error it meets. After that, written registers and
 * changed texts restart a short single-shot timer that saves the state file. Text changes are also
 * written to the USB names file, which is read back whenever it changes on disk. finish flushes a
 * save that is still pending.
 */
#include "sim/SimApp.h"

#include "sim/NamesFile.h"
#include "sim/RtuSlave.h"
#include "sim/StateFile.h"
#include "sim/TcpServer.h"
#include "sim/UdpServer.h"
#include "util/Translate.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <cstdio>

namespace {
// State is saved this long after the last change, so a burst of writes
// costs one file replacement.
constexpr int kSaveDelayMs = 100;

QString withReason(const QString& what, const QString& reason)
{
    return what + QStringLiteral(": ") + reason;
}
} // namespace

SimApp::SimApp(const SimOptions& options, QObject* parent)
    : QObject(parent)
    , options_(options)
    , saveTimer_(this)
{
    saveTimer_.setSingleShot(true);
    saveTimer_.setInterval(kSaveDelayMs);
    connect(&saveTimer_, &QTimer::timeout, this, &SimApp::saveState);
}

SimApp::~SimApp() = default;

QString SimApp::start()
{
    // One seed for the processes and the faults, so one number repeats a run.
    if (!options_.seed)
        options_.seed = QRandomGenerator::global()->bounded(1u << 31);
    const LoadedInstrument loaded = loadInstrument(options_, instrument_);
    if (!loaded.setup)
        return loaded.error;
    setup_ = *loaded.setup;
    for (const QString& warning : setup_.warnings)
        warn(warning);

    FaultSettings faults = options_.faults;
    faults.seed = *options_.seed;
    // The pipeline keeps references to faults_ and log_, so both are created first and live as
    // long as it does.
    faults_ = std::make_unique<FaultInjector>(faults);
    log_ = std::make_unique<TrafficLog>(options_.log);
    pipeline_ = std::make_unique<RequestPipeline>(instrument_, *faults_, *log_);

    // State is restored before the password options so that the command line overrides saved
    // values. The transports open last, so no master reaches the instrument before its state is
    // set.
    if (QString error = restoreState(); !error.isEmpty())
        return error;
    if (QString error = applyPasswordOptions(); !error.isEmpty())
        return error;
    if (QString error = prepareUsbDisk(); !error.isEmpty())
        return error;
    if (QString error = openTransports(); !error.isEmpty())
        return error;

    // These are connected only after start-up, so the restore and option steps do not start the
    // save timer.
    connect(&instrument_, &SimInstrument::registersWritten, this, &SimApp::onRegistersWritten);
    connect(&instrument_, &SimInstrument::textsChanged, this, &SimApp::onTextsChanged);
    return {};
}

QString SimApp::restoreState()
{
    if (options_.stateFile.isEmpty())
        return {};
    const LoadedState loaded = StateFile::read(options_.stateFile);
    if (!loaded.error.isEmpty())
        return loaded.error;
    if (loaded.state) {
        // A state file of another instrument type is refused rather than merged.
        if (loaded.state->typeName != setup_.typeName)
            return Tr("Plik stanu należy do innego typu urządzenia (%1)").arg(loaded.state->typeName)
                + QStringLiteral(": ") + options_.stateFile;
        RegisterBank& bank = instrument_.bank();
        for (const auto& [address, word] : loaded.state->registers) {
            // Only registers inside writable slots are restored, through unchecked store. Saved
            // addresses that no longer belong to a slot are skipped.
            const int slot = bank.slotIndexAt(address);
            if (slot >= 0 && bank.slotTable()[std::size_t(slot)].writable)
                bank.store(address, word);
        }
        // Texts are matched by place: channels by number, text parameters
        // by section and key, so a changed description keeps what fits.
        InstrumentTexts texts = instrument_.texts();
        const InstrumentTexts& saved = loaded.state->texts;
        for (int n = 0; n < texts.channels.size() && n < saved.channels.size(); ++n)
            texts.channels[n] = saved.channels[n];
        texts.netBiosName = saved.netBiosName;
        for (IniText& text : texts.iniTexts) {
            for (const IniText& savedText : saved.iniTexts) {
                // A saved text with no matching section and key is dropped. A text with no saved
                // match keeps its current value.
                if (savedText.section == text.section && savedText.key == text.key)
                    text.value = savedText.value;
            }
        }
        instrument_.setTexts(texts);
        instrument_.liveValues().setClockOffsetMs(loaded.state->clockOffsetMs);
    }
    // Written at once: an unwritable place is found now, not at the first change.
    if (const QString error = writeState(); !error.isEmpty())
        return withReason(Tr("Nie można zapisać pliku stanu") + QLatin1Char(' ') + options_.stateFile, error);
    return {};
}

QString SimApp::applyPasswordOptions()
{
    // Each entry pairs an option with the address the description gives for it. An option that is
    // not set is skipped; an option that is set but has no address is an error.
    const std::pair<std::optional<int>, std::optional<uint16_t>> settings[] = {
        {options_.passProtection, setup_.passProtAddress}, {options_.password, setup_.passAddress}};
    const char* const names[] = {"PProt", "Pass"};
    for (int i = 0; i < 2; ++i) {
        const auto& [value, address] = settings[i];
        if (!value)
            continue;
        const QString name = QLatin1String(names[i]);
        if (!address)
            return Tr("Opis urządzenia nie ma parametru %1").arg(name);
        // Held to the parameter's own limits, as a master's write would be.
        if (instrument_.bank().write(*address, uint16_t(*value)).exception)
            return Tr("Wartość %1 jest poza zakresem parametru %2").arg(*value).arg(name);
    }
    return {};
}

QString SimApp::prepareUsbDisk()
{
    if (options_.usbDisk.isEmpty())
        return {};
    const QFileInfo folder(options_.usbDisk);
    if (!folder.isDir())
        return Tr("Brak folderu dysku USB") + QStringLiteral(": ") + options_.usbDisk;
    if (!setup_.namesFile) {
        warn(Tr("Urządzenie nie przechowuje pliku nazw; folder dysku USB nie będzie używany"));
        return {};
    }
    namesFile_ = std::make_unique<NamesFileSync>(options_.usbDisk, *setup_.namesFile);
    // An existing names file overrides the instrument's texts. Otherwise the current texts are
    // written out to create the file.
    if (namesFile_->exists()) {
        instrument_.setTexts(namesFile_->read(instrument_.texts()));
    } else if (const QString error = namesFile_->write(instrument_.texts()); !error.isEmpty()) {
        return withReason(Tr("Nie można zapisać pliku nazw") + QLatin1Char(' ') + namesFile_->path(), error);
    }
    // Connection and watching begin only after the first read or write of the file.
    connect(namesFile_.get(), &NamesFileSync::changedOnDisk, this, &SimApp::onNamesFileChanged);
    namesFile_->startWatching();
    return {};
}

QString SimApp::openTransports()
{
    if (options_.pty) {
        rtu_ = std::make_unique<RtuSlave>(*pipeline_, uint8_t(setup_.address), options_.baud, nullptr,
                                          options_.strictBaud);
        if (const QString error = rtu_->start(options_.ptyLink); !error.isEmpty()) {
            const QString what = options_.ptyLink.isEmpty()
                ? Tr("Nie można utworzyć pseudoterminala")
                : Tr("Nie można utworzyć dowiązania") + QLatin1Char(' ') + options_.ptyLink;
            return withReason(what, error);
        }
    }
    if (options_.tcpPort) {
        tcp_ = std::make_unique<TcpServer>(*pipeline_);
        if (const QString error = tcp_->listen(quint16(*options_.tcpPort)); !error.isEmpty())
            return withReason(Tr("Nie można otworzyć portu TCP %1").arg(*options_.tcpPort), error);
    }
    if (options_.udpPort) {
        udp_ = std::make_unique<UdpServer>(*pipeline_);
        if (const QString error = udp_->bind(quint16(*options_.udpPort)); !error.isEmpty())
            return withReason(Tr("Nie można otworzyć portu UDP %1").arg(*options_.udpPort), error);
    }
    return {};
}

QStringList SimApp::readyLines() const
{
    QStringList lines;
    // READY comes last, so a reader can wait for it and then use the lines before it.
    lines << QStringLiteral("TYPE %1 CODE %2 ADDRESS %3 ID-REGISTER %4")
                 .arg(setup_.typeName)
                 .arg(setup_.typeCode)
                 .arg(setup_.address)
                 .arg(setup_.idRegister);
    if (rtu_) {
        lines << QStringLiteral("RTU ") + rtu_->path();
        if (!rtu_->linkPath().isEmpty())
            lines << QStringLiteral("RTU-LINK ") + rtu_->linkPath();
    }
    if (tcp_)
        lines << QStringLiteral("TCP 127.0.0.1:%1").arg(tcp_->port());
    if (udp_)
        lines << QStringLiteral("UDP 127.0.0.1:%1").arg(udp_->port());
    if (namesFile_)
        lines << QStringLiteral("NAMES ") + namesFile_->path();
    // This is the same seed that start fixed in options_ before building the injector.
    lines << QStringLiteral("SEED %1").arg(faults_->settings().seed);
    lines << QStringLiteral("READY");
    return lines;
}

void SimApp::onRegistersWritten()
{
    if (!options_.stateFile.isEmpty())
        saveTimer_.start();
}

void SimApp::onTextsChanged()
{
    if (!options_.stateFile.isEmpty())
        saveTimer_.start();
    // While a names-file change is being applied, the texts are not written back to the file they
    // came from, though the state save still starts.
    if (!namesFile_ || applyingNamesFile_)
        return;
    if (const QString error = namesFile_->write(instrument_.texts()); !error.isEmpty())
        warn(withReason(Tr("Nie można zapisać pliku nazw") + QLatin1Char(' ') + namesFile_->path(), error));
}

void SimApp::onNamesFileChanged()
{
    // The flag works because textsChanged reaches onTextsChanged directly, within setTexts, since
    // both objects share one thread.
    applyingNamesFile_ = true;
    instrument_.setTexts(namesFile_->read(instrument_.texts()));
    applyingNamesFile_ = false;
    log_->note(QStringLiteral("USB"), Tr("plik nazw odczytany ponownie") + QStringLiteral(": ") + namesFile_->path());
}

QString SimApp::writeState() const
{
    SimState state;
    state.typeName = setup_.typeName;
    const RegisterBank& bank = instrument_.bank();
    // Only writable slots are saved, matching the filter in restoreState, with each word filed
    // under its own address.
    for (int slot = 0; slot < int(bank.slotTable().size()); ++slot) {
        const RegisterSlot& registerSlot = bank.slotTable()[std::size_t(slot)];
        if (!registerSlot.writable)
            continue;
        const QVector<uint16_t> words = bank.slotWords(slot);
        for (int k = 0; k < words.size(); ++k)
            state.registers[uint16_t(registerSlot.address + k)] = words[k];
    }
    state.texts = instrument_.texts();
    state.clockOffsetMs = instrument_.liveValues().clockOffsetMs();
    return StateFile::write(options_.stateFile, state);
}

void SimApp::saveState()
{
    if (const QString error = writeState(); !error.isEmpty())
        warn(withReason(Tr("Nie można zapisać pliku stanu") + QLatin1Char(' ') + options_.stateFile, error));
}

void SimApp::finish()
{
    // Only a pending save is flushed; with no change since the last save, nothing is written.
    if (saveTimer_.isActive()) {
        saveTimer_.stop();
        saveState();
    }
}

void SimApp::warn(const QString& text) const
{
    // Flushing at once keeps warnings in order with output the process writes elsewhere.
    std::fputs(qPrintable(QStringLiteral("delvo-sim: ") + text + QLatin1Char('\n')), stderr);
    std::fflush(stderr);
}
