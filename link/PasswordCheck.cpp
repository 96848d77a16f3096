#include "link/PasswordCheck.h"

#include "app/SettingsKeys.h"
#include "link/TChannel.h"
#include "util/TinifilePlus.h"

bool PasswordServiceValueSet(const TinifilePlus& mainSettings)
{
    return mainSettings.ReadInteger(SettingsKeys::Konfiguracja, SettingsKeys::Param, 0) ==
           kPasswordServiceValue;
}

bool PasswordQuestionNeeded(const TChannel& channel, bool serviceValueSet,
                            bool acceptedOnThisConnection)
{
    return !serviceValueSet && !acceptedOnThisConnection && channel.passProt;
}

bool CheckPass(const TChannel& channel, const QString& typed)
{
    return typed == channel.pass;
}
