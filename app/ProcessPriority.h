// Process priority from [Konfiguracja] Priorytet: 0 idle, 2 high, anything
// else normal. Linux has no priority classes; the nice value stands in:
// idle 19, normal 0, high -5.
#pragma once

#include <functional>

int NiceValueForPriority(int priorytet);

// Gives every thread of the process the nice value (on Linux a nice value
// belongs to a thread; threads started later inherit it). False when it
// could not be set, e.g. raising the priority without the privilege.
bool SetProcessNice(int nice);

using NiceSetter = std::function<bool(int nice)>;
