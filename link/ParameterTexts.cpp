#include "link/ParameterTexts.h"

#include "link/TDeviceNet.h"
#include "model/ConfigFolder.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

#include <QFileInfo>

namespace {

// The network name as the instrument pads it: no trailing blanks or controls.
QString WithoutTrailingPadding(QString text)
{
    while (!text.isEmpty() &&
           (text.back().isSpace() || text.back().category() == QChar::Other_Control))
        text.chop(1);
    return text;
}

using Step = std::function<void()>;

void StoreText(TParametr& p, const QString& text, const Step& onStep)
{
    if (!SetIniParameterText(p, text))
        userMessages().ShowMessage(Tr("Błędna wartość parametru") + u' ' + text);
    if (onStep)
        onStep();
}

// The group names come as one line per INI-kind parameter, in table order.
void FillFromGroupNames(TDeviceNet& link, TModbusTCPengine& engine, const Step& onStep)
{
    TChannel& c = link.channel();
    // Paused, the link drops the exchange's outcome instead of handling it
    // as an answer of its current state.
    const bool wasRunning = link.blAsync;
    link.setBlAsync(false);
    engine.ReadGroupNames();
    engine.WaitUntilBusy();
    const QStringList lines = engine.FrameStrList;
    // A disconnect while waiting (events run) leaves the link stopped.
    if (wasRunning && c.state != ChState::chStop)
        link.setBlAsync(true);
    if (lines.size() != c.NrOfINI()) {
        userMessages().ShowMessage(Tr("Błędna ilość odebranych danych dla danego typu urządzenia"));
        return;
    }
    qsizetype next = 0;
    for (const auto& p : c.par) {
        if (ParKinds::Ini.contains(p->typ))
            StoreText(*p, lines.at(next++), onStep);
    }
}

void FillFromNamesFile(TChannel& c, const Step& onStep)
{
    if (!QFileInfo::exists(c.chNamesDrive)) {
        userMessages().ShowMessage(Tr("Dysk wymienny urządzenia niedostęny"));
        return;
    }
    const TinifilePlus names(c.chNamesDrive);
    for (const auto& p : c.par) {
        if (ParKinds::Ini.contains(p->typ))
            StoreText(*p, names.ReadString(p->section, p->keyname, QStringLiteral("?")), onStep);
    }
}

} // namespace

void FillTextParameters(TDeviceNet& link, const Step& onStep)
{
    TChannel& c = link.channel();
    if (!c.NetBiosName.isEmpty()) {
        for (const auto& p : c.par) {
            if (p->typ != ParType::ptNetBIOS)
                continue;
            p->text = WithoutTrailingPadding(c.NetBiosName);
            if (onStep)
                onStep();
        }
    }
    if (c.NrOfINI() == 0)
        return;
    if (c.chNamesSource == chNamesSourceType::nsTCP) {
        if (auto* engine = qobject_cast<TModbusTCPengine*>(link.Engine()))
            FillFromGroupNames(link, *engine, onStep);
    } else if (c.chNamesSource == chNamesSourceType::nsRS && !c.chNamesDrive.isEmpty()) {
        FillFromNamesFile(c, onStep);
    }
}
