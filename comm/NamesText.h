// Channel and group names as the instruments send them over the network:
// 8-bit Windows-1250 text, one entry per line.
#pragma once

#include <QByteArray>
#include <QStringList>

QStringList NamesTextLines(const QByteArray& text);
