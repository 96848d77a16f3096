// Handlers of the good answers that bring a freshly connected instrument
// into service and keep its measured values current: identification,
// password protection, the initial reads, channel names and measurement.
#include "link/TDeviceNet.h"

#include "model/DescriptionMessages.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

#include <QFileInfo>

namespace {
// Carriage return that splits the missing-configuration message into two shown lines.
const QChar kCR(13);
// Pauses the instrument gets after the protection read and the names answer.
constexpr int kPauseAfterProtectionMs = 20;
constexpr int kPauseAfterNamesMs = 50;
} // namespace

// Takes the identification answer. On a missing dv_id.cfg or an unknown id it clears blAsync and
// frees the engine without ordering another request; an unknown id also asks the program to close.
// On success the next state is the protection read when passProtIndex is set, else the initial
// reads when tabParInit has entries, else measurement.
void TDeviceNet::ordCheck()
{
    TChannel& c = channel(ActCh);
    monitstart = false;
    if (!QFileInfo::exists(CFGpath + QStringLiteral("dv_id.cfg"))) {
        userMessages().ShowMessage(QLatin1Char(' ') +
                                   Tr("Brak pliku \"dv_id.cfg\", proszę przeinstalować program"));
        blAsync = false;
        Engine_->Busy = false;
        return;
    }
    const auto words = answerWords();
    // The first word is read as signed 16-bit, so 0xFFFF looks up id -1, not 65535. An empty
    // answer looks up id 0.
    const int id = words.isEmpty() ? 0 : int(int16_t(words.first()));
    if (!c.NameDeviceIDRead(CFGpath + QStringLiteral("dv_id"), id)) {
        blAsync = false;
        Engine_->Busy = false;
        userMessages().ShowMessage(QLatin1Char(' ') +
                                   Tr("Brak konfiguracji dla wykrytego typu urządzenia") +
                                   QStringLiteral(" (") + QString::number(id) +
                                   QLatin1Char(')') + kCR + QLatin1Char(' ') +
                                   Tr("Sprawdź aktualizacje programu na ") +
                                   QLatin1String(kMakerWebAddress));
        emit closeProgramRequested();
        return;
    }
    const bool loaded = c.ReadCfgFromXMLFile(CFGpath);
    // The rows are re-announced whatever the load gave, since the channel's description may have
    // changed either way.
    emit measurementRowsChanged(ActCh);
    if (!loaded) {
        c.state = ChState::chStop;
        log(Tr("Brak lub błędny plik konfiguracyjny") + QLatin1Char(' ') + c.name);
        c.Replay(QStringLiteral("no cfg"));
        // The engine is freed but no next request is ordered, so the stopped channel stays silent.
        Engine_->Busy = false;
        return;
    }
    log(Tr("Odpowiedź urzadzenia"));
    ReadCustomChannelsnames();
    if (c.passProtIndex == -1) {
        if (!c.tabParInit.isEmpty()) {
            c.state = ChState::chInitRd;
        } else {
            c.state = ChState::chMeas;
            logMonitoringPeriod();
        }
    } else {
        c.state = ChState::chPassProtRd;
    }
    // A channel without a name takes the identified device's name.
    if (c.name.isEmpty()) {
        c.name = c.sNameDeviceID;
        emit channelCaptionChanged(ActCh, Tr("Urządzenie") + QStringLiteral(": ") + c.name);
    }
    emit deviceAnswered();
    releaseAndNext();
}

// Overrides the texts of the first min(NrOfMeas, NrOfData) values from the profile section: key
// chN sets the title of value N and uN its unit. A missing key keeps the description's text, so a
// section holding only ch2 renames just data[1]. With no profiles file or no section, nothing
// changes.
void TDeviceNet::ReadCustomChannelsnames()
{
    TChannel& c = channel(ActCh);
    if (inidevname.isEmpty() || c.inidevsection.isEmpty())
        return;
    const TinifilePlus profiles(inidevname);
    const int count = std::min(c.NrOfMeas(), c.NrOfData());
    for (int n = 1; n <= count; ++n) {
        TParametr& value = *c.data[std::size_t(n - 1)];
        const QString chKey = QStringLiteral("ch") + QString::number(n);
        const QString uKey = QStringLiteral("u") + QString::number(n);
        if (profiles.ValueExists(c.inidevsection, chKey))
            value.title = profiles.ReadString(c.inidevsection, chKey, value.title);
        if (profiles.ValueExists(c.inidevsection, uKey))
            value.munit = profiles.ReadString(c.inidevsection, uKey, value.munit);
    }
}

// Decodes the protection parameter at passProtIndex. An index out of range shows an error and
// leaves the engine busy. Only the path straight to measurement gives the instrument a pause
// before the next request.
void TDeviceNet::ordPassProtRead()
{
    TChannel& c = channel(ActCh);
    TParametr* protection =
        (c.passProtIndex >= 0 && c.passProtIndex < c.NrOfPar()) ? c.par[std::size_t(c.passProtIndex)].get()
                                                                 : nullptr;
    if (!protection) {
        // The engine stays busy: nothing more is sent until a disconnect.
        userMessages().ShowMessage(Tr("Błąd odczytu uprawnień"));
        return;
    }
    const auto words = answerWords();
    protection->Read(std::span<const quint16>(words.constData(), std::size_t(words.size())));
    const quint32 flag = quint32(protection->val());
    // Values 1 and 3 turn protection on, while 0, 2 or any other value leave it off.
    c.passProt = flag == 1 || flag == 3;
    if (c.passProt) {
        c.state = ChState::chPassRd;
        releaseAndNext();
    } else if (!c.tabParInit.isEmpty()) {
        c.state = ChState::chInitRd;
        releaseAndNext();
    } else {
        c.state = ChState::chMeas;
        logMonitoringPeriod();
        releaseAndNextAfter(kPauseAfterProtectionMs);
    }
}

void TDeviceNet::ordPassRead()
{
    TChannel& c = channel(ActCh);
    // With no current parameter the answer is ignored, but the state still advances.
    if (TParametr* password = c.akpar()) {
        const auto words = answerWords();
        password->Read(std::span<const quint16>(words.constData(), std::size_t(words.size())));
        c.pass = password->vals();
    }
    if (!c.tabParInit.isEmpty()) {
        c.state = ChState::chInitRd;
    } else {
        c.state = ChState::chMeas;
        logMonitoringPeriod();
    }
    releaseAndNext();
}

// Walks tabParInit one answer at a time, counting the input and dot parameters read. ZapiszNazwy
// later takes InpRead as the number of channels whose names it writes.
void TDeviceNet::ordInitRead()
{
    TChannel& c = channel(ActCh);
    if (TParametr* p = c.akpar()) {
        const auto words = answerWords();
        p->Read(std::span<const quint16>(words.constData(), std::size_t(words.size())));
        if (p->typ == ParType::ptInput)
            ++c.InpRead;
        if (p->typ == ParType::ptDot)
            ++c.DotRead;
    }
    ++c.ixParInit;
    // Once ixParInit reaches the table's size every initial parameter has been read, so the state
    // leaves chInitRd.
    if (c.ixParInit >= c.tabParInit.size()) {
        afterInitialReads(c);
        if (c.state == ChState::chChNames)
            return; // the names request is outstanding now
    }
    releaseAndNext();
}

void TDeviceNet::afterInitialReads(TChannel& c)
{
    // Network engines read the channel names next, while serial ones go straight to measurement.
    // The engine is marked busy before the names request goes out, so no other order is sent
    // meanwhile.
    if (c.chNamesSource == chNamesSourceType::nsUDP || c.chNamesSource == chNamesSourceType::nsTCP) {
        c.state = ChState::chChNames;
        Engine_->Busy = true;
        sendChannelNamesRead();
        return;
    }
    c.state = ChState::chMeas;
    logMonitoringPeriod();
}

void TDeviceNet::ordChNames()
{
    TChannel& c = channel(ActCh);
    const QStringList& lines = Engine_->FrameStrList;
    const int count = std::min(c.NrOfMeas(), c.NrOfData());
    // A list too short for every channel and the network name is treated as
    // no list: the names of the description stay.
    if (lines.isEmpty() || lines.size() < 2 * count + 1) {
        log(Tr("Błąd odczytu nazw kanałów"));
    } else {
        for (int i = 0; i < count; ++i) {
            TParametr& value = *c.data[std::size_t(i)];
            value.title = lines[2 * i];
            QString unit = lines[2 * i + 1];
            // Only the first '*' becomes a degree sign, so "*C" shows as "°C".
            const qsizetype star = unit.indexOf(u'*');
            if (star >= 0)
                unit[star] = QChar(0x00B0);
            value.munit = unit;
        }
        c.NetBiosName = lines[2 * count];
    }
    // Measurement starts whether or not the names were taken.
    c.state = ChState::chMeas;
    emit UM_MeasStep();
    logMonitoringPeriod();
    releaseAndNextAfter(kPauseAfterNamesMs);
}

// Returns true when a pending break takes over the sweep. chBrReadBack leads to chParRead,
// chBrReadCfg to chCfgWrite and chBrWriteCfg to chReadCfg; for the last two the editor channel's
// akp restarts at breakPar. Any other break returns false.
bool TDeviceNet::handOverToTransfer(TChannel& c)
{
    if (c.break_ == ChBreak::chBrReadBack) {
        c.break_ = ChBreak::chBrNo;
        c.state = ChState::chParRead;
        return true;
    }
    if (c.break_ != ChBreak::chBrReadCfg && c.break_ != ChBreak::chBrWriteCfg)
        return false;
    TChannel& editor = channel(edCh);
    editor.akp = editor.breakPar;
    c.state = c.break_ == ChBreak::chBrReadCfg ? ChState::chCfgWrite : ChState::chReadCfg;
    return true;
}

// Stores the answer in the current value and steps akm. After the last value it wraps to 0 and
// waits for the next tick. With 4 values akm runs 0 to 3, and the answer at 3 sets chWait. The
// next order follows at once, with no pause.
void TDeviceNet::ordMeasure()
{
    TChannel& c = channel(ActCh);
    monitstart = true;
    if (TParametr* value = c.currentData()) {
        const auto words = answerWords();
        value->Read(std::span<const quint16>(words.constData(), std::size_t(words.size())));
    }
    if (c.break_ == ChBreak::chBrParREadCancel) {
        // A cancel that arrived after the full read had already ended: it
        // must not hold the sweep on this value.
        c.break_ = ChBreak::chBrNo;
    }
    if (!handOverToTransfer(c)) {
        if (c.akm < c.NrOfData() - 1) {
            ++c.akm;
        } else {
            c.state = ChState::chWait;
            c.akm = 0;
        }
    }
    Engine_->Busy = false;
    emit UM_MeasStep();
    ordNext();
}
