#include "util/VersionText.h"

#include "DelvoVersion.h"

#include <QStringList>

QString FormatVersion(const VersionNumbers& v, int parts)
{
    const QString dot = QStringLiteral(".");
    switch (parts) {
    case 2:
        return QString::number(v.major) + dot + QString::number(v.minor);
    case 3:
        return FormatVersion(v, 2) + dot + QString::number(v.release);
    case 4:
        return FormatVersion(v, 3) + dot + QString::number(v.build);
    default:
        return QString::number(v.major);
    }
}

VersionNumbers ParseVersion(const QString& text)
{
    // a part that is missing or not a number counts as 0, like a version
    // resource that cannot be read
    const QStringList parts = text.split(u'.');
    auto part = [&](int i) { return i < parts.size() ? parts[i].toInt() : 0; };
    return VersionNumbers{part(0), part(1), part(2), part(3)};
}

QString VersionText(int parts)
{
    return FormatVersion(ParseVersion(QStringLiteral(DELVO_VERSION)), parts);
}
