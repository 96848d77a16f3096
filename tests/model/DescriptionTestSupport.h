// Loading descriptions in tests. Each test builds its own description
// folder from fixture files (or inline text), so it decides whether the
// folder holds a translation table, and nothing is written into the sources.
#pragma once

#include "model/TDevice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

inline QString descriptionFixture(const QString& name)
{
    return QStringLiteral(DELVO_TEST_DATA_DIR "/descriptions/") + name;
}

// The description folder of the sample family in data/.
inline QString sampleDescriptionFolder()
{
    return QStringLiteral(DELVO_DATA_DIR "/devicecfg/");
}

inline QString reinstallAdvice()
{
    return QStringLiteral("Przeinstaluj program lub sprawdź aktualizacje na "
                          "https://www.delvo.example/pobierz");
}

class DescriptionFolder
{
public:
    // Ends with a separator, as the description folder always does.
    QString path() const { return dir_.path() + QLatin1Char('/'); }

    void copyFixture(const QString& fixture, const QString& as = QString()) const
    {
        const QString target = path() + (as.isEmpty() ? fixture : as);
        QVERIFY(QFile::copy(descriptionFixture(fixture), target));
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
    }

    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path() + name);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

private:
    QTemporaryDir dir_;
};

inline bool loadDescription(TDevice& device, const QString& folder, const QString& type,
                            const QString& lang = QStringLiteral("pl"),
                            ParTypeSet kinds = ParTypeSet::all())
{
    device.sNameDeviceID = type;
    device.lang = lang;
    return device.ReadDeviceFromXML(folder, kinds);
}

inline TParametr* dataEntry(const TDevice& device, const QString& name)
{
    for (const auto& d : device.data)
        if (d->Name == name)
            return d.get();
    return nullptr;
}
