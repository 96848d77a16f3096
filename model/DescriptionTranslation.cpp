/*
 * Replaces the Polish texts of a loaded description with the texts for the device's language from
 * the description folder's translation.txt. TranslateDescription checks the file and builds one
 * TTranslation table. It then applies that table to the group list and to both entry tables. Each
 * entry's own group copy is translated as well.
 */
#include "model/DescriptionTranslation.h"

#include "model/TDevice.h"
#include "model/TTranslation.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

#include <QFileInfo>

namespace {

void translateGroup(TParametrGroup& group, const TTranslation& table)
{
    group.desc = table.Translate(group.desc);
    group.nodename = table.Translate(group.nodename);
}

void translateEntries(TParArray& entries, const TTranslation& table)
{
    for (const auto& p : entries) {
        p->title = table.Translate(p->title);
        p->defaulttext = table.Translate(p->defaulttext);
        translateGroup(p->gr, table);
        // Only menu kinds have their vallit choice texts replaced; for every other kind vallit is
        // left as it is.
        if (ParKinds::Menu.contains(p->typ)) {
            for (QString& choice : p->vallit)
                choice = table.Translate(choice);
        }
    }
}

} // namespace

void TranslateDescription(TDevice& device, const QString& descriptionFolder)
{
    if (device.lang == QLatin1String("pl"))
        return;
    const QString file = descriptionFolder + QStringLiteral("translation.txt");
    const QFileInfo info(file);
    if (!info.exists()) {
        userMessages().ShowMessage(Tr("Brak pliku tłumaczeń") + QLatin1Char(' ') + file +
                                   QLatin1Char(' ') + device.lang);
        return;
    }
    if (!info.isFile() || !info.isReadable()) {
        userMessages().ShowMessage(Tr("Błąd pliku") + QLatin1Char(' ') + file);
        return;
    }
    const TTranslation table(file, device.lang);
    // A table with no usable language id leaves the description in Polish, and no message is
    // shown.
    if (table.idLang <= 0)
        return;
    for (TParametrGroup& group : device.gr)
        translateGroup(group, table);
    translateEntries(device.data, table);
    translateEntries(device.par, table);
}
