// What the virtual instrument keeps in its --state file, read back by tests
// that check what a master wrote: register words, channel names and units,
// the NetBIOS name and the text parameters.
#pragma once

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVector>

// The parsed form of the simulator's state file. valid stays false when the file cannot be opened
// or yields an empty JSON object.
struct SimStateSnapshot
{
    bool valid = false;
    QMap<int, int> registers;
    QVector<QPair<QString, QString>> channels; // name, unit
    QString netBiosName;
    QMap<QString, QString> texts; // "section/key" -> value

    // -1 stands for an address absent from the file.
    int reg(int address) const { return registers.value(address, -1); }
    // valid is not compared, so two failed reads also compare equal.
    bool sameInstrumentState(const SimStateSnapshot& other) const
    {
        return registers == other.registers && channels == other.channels &&
               netBiosName == other.netBiosName && texts == other.texts;
    }
};

inline SimStateSnapshot ReadSimState(const QString& path)
{
    SimStateSnapshot snapshot;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return snapshot;
    // A parse error or a non-object root yields an empty object here. That case is handled like an
    // unreadable file, and so is a file holding just {}.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    if (root.isEmpty())
        return snapshot;
    snapshot.valid = true;
    const QJsonObject registers = root.value(QStringLiteral("registers")).toObject();
    // Register addresses are JSON keys, which are strings. QString::toInt turns a non-numeric key
    // into 0.
    for (auto it = registers.begin(); it != registers.end(); ++it)
        snapshot.registers.insert(it.key().toInt(), it.value().toInt());
    const QJsonObject texts = root.value(QStringLiteral("texts")).toObject();
    // Channel name and unit pairs sit under texts.channels and keep the array's order. A missing
    // field becomes an empty string.
    for (const QJsonValue& item : texts.value(QStringLiteral("channels")).toArray()) {
        const QJsonObject channel = item.toObject();
        snapshot.channels.append({channel.value(QStringLiteral("name")).toString(),
                                  channel.value(QStringLiteral("unit")).toString()});
    }
    snapshot.netBiosName = texts.value(QStringLiteral("netbios")).toString();
    for (const QJsonValue& item : texts.value(QStringLiteral("texts")).toArray()) {
        const QJsonObject text = item.toObject();
        // The key joins section and key with a slash, so a test reads an entry such as
        // texts["Ogolne/Miejsce"].
        snapshot.texts.insert(text.value(QStringLiteral("section")).toString() + u'/' +
                                  text.value(QStringLiteral("key")).toString(),
                              text.value(QStringLiteral("value")).toString());
    }
    return snapshot;
}
