/*
 * Decides whether the password question must be shown before a protected instrument's full read,
 * and checks a typed answer against the password the channel holds.
 */
#include "link/PasswordCheck.h"

#include "app/SettingsKeys.h"
#include "link/TChannel.h"
#include "util/TinifilePlus.h"

#include <algorithm>

bool PasswordServiceValueSet(const TinifilePlus& mainSettings)
{
    return mainSettings.ReadInteger(SettingsKeys::Konfiguracja, SettingsKeys::Param, 0) ==
           kPasswordServiceValue;
}

bool PasswordQuestionNeeded(const TChannel& channel, bool serviceValueSet,
                            bool acceptedOnThisConnection)
{
    // The service value or an earlier acceptance skips the question even when the channel is
    // protected.
    return !serviceValueSet && !acceptedOnThisConnection && channel.passProt;
}

namespace {

bool isDecimalNumber(const QString& text)
{
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

bool CheckPass(const TChannel& channel, const QString& typed)
{
    // At most nine digits always fit toInt's int, so "0042" against "42" compares 42 with 42 and
    // matches; "42a" can only match exactly.
    if (typed == channel.pass)
        return true;
    // The instrument shows and asks for four digits ("0042"), while its
    // register reads back as a number without leading zeros ("42").
    return isDecimalNumber(typed) && isDecimalNumber(channel.pass) && typed.size() <= 9 &&
           channel.pass.size() <= 9 && typed.toInt() == channel.pass.toInt();
}
