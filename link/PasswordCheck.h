// The instrument password that guards the full parameter read of a
// protected instrument ("Parametry"): when it must be asked, and whether the
// typed text is right. The password itself is the one the link read from
// the instrument at connect (the channel's pass).
#pragma once

#include <QString>

class TChannel;
class TinifilePlus;

// [Konfiguracja] Param of DelvoCFG.ini holding this service value skips the
// question on every instrument (for the maker's service staff).
inline constexpr int kPasswordServiceValue = 73;

// Whether DelvoCFG.ini holds the service value.
bool PasswordServiceValueSet(const TinifilePlus& mainSettings);

// Whether the question must be shown before the read: not with the service
// value, not once the password was accepted on this connection, and not for
// an instrument that does not protect its parameters. When it is not
// needed, the password counts as accepted for the connection.
bool PasswordQuestionNeeded(const TChannel& channel, bool serviceValueSet,
                            bool acceptedOnThisConnection);

// CheckPass: true when the typed text is the instrument's password: exactly
// the same text, or the same number written with leading zeros (the
// instrument's four digits "0042" for a password register holding 42).
bool CheckPass(const TChannel& channel, const QString& typed);
