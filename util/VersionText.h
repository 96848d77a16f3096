// The program's version as text, from the project version CMake compiles in.
#pragma once

#include <QString>

struct VersionNumbers
{
    int major = 0;
    int minor = 0;
    int release = 0;
    int build = 0;
};

// 2 parts: "major.minor"; 3: "major.minor.release"; 4: all four; any other
// count: the major number alone.
QString FormatVersion(const VersionNumbers& version, int parts);

// "4.2.12" -> 4, 2, 12, 0: missing or malformed parts are 0.
VersionNumbers ParseVersion(const QString& text);

// The program's own version; the main window title and the options header
// ask for 3 parts.
QString VersionText(int parts);
