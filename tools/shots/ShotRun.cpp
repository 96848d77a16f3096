/*
 * Gives each screenshot scene its output folder, language, scratch folders and simulators.
 * makeProgramFolder must run before dataFolder, appendDataFile or startSim, since they all build
 * paths from the scratch directory it creates; a second call replaces the earlier directory.
 * Simulators stay in sims_ until the ShotRun is destroyed. Failures are reported through failure,
 * which the caller prints.
 */
#include "ShotRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPixmap>
#include <QTest>
#include <QWidget>

std::vector<ShotScene>& ShotScenes()
{
    // A function-local static exists before any registrar in another file uses it during static
    // initialisation.
    static std::vector<ShotScene> scenes;
    return scenes;
}

ShotRun::ShotRun(QString outFolder, QString lang) : out_(std::move(outFolder)), lang_(std::move(lang))
{
    QDir().mkpath(out_);
}

ShotRun::~ShotRun() = default;

namespace {

bool copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // Keeps the subfolder path of each file under the target.
        const QString target = to + QDir(from).relativeFilePath(source).prepend(u'/');
        QDir().mkpath(QFileInfo(target).path());
        // Stops at the first file that cannot be copied, which includes a target that already
        // exists.
        if (!QFile::copy(source, target))
            return false;
    }
    return true;
}

} // namespace

QString ShotRun::makeProgramFolder()
{
    // Replacing the pointer deletes the previous scratch directory.
    scratch_ = std::make_unique<QTemporaryDir>();
    programFolder_ = scratch_->path() + QStringLiteral("/bin/");
    QDir().mkpath(programFolder_);
    copyTree(QStringLiteral(DELVO_DATA_DIR), dataFolder());
    QDir().mkpath(dataFolder() + QStringLiteral("CFG"));
    QFile start(programFolder_ + QStringLiteral("start.ini"));
    start.open(QIODevice::WriteOnly);
    start.write("[options]\r\nDelvoFolder=" + dataFolder().toUtf8() + "\r\n");
    QFile settings(dataFolder() + QStringLiteral("CFG/DelvoCFG.ini"));
    settings.open(QIODevice::WriteOnly);
    // Written as Latin-1 with CR LF line endings, like start.ini.
    settings.write("[Konfiguracja]\r\nLang=" + lang_.toLatin1() + "\r\n");
    return programFolder_;
}

QString ShotRun::dataFolder() const
{
    return scratch_->path() + QStringLiteral("/data/");
}

void ShotRun::appendDataFile(const QString& name, const QByteArray& bytes)
{
    QFile file(dataFolder() + name);
    file.open(QIODevice::Append);
    file.write(bytes);
}

SimProcess* ShotRun::startSim(const QStringList& arguments)
{
    auto sim = std::make_unique<SimProcess>();
    QStringList withData{QStringLiteral("--data"), dataFolder()};
    withData += arguments;
    if (!sim->start(withData)) {
        failure = QStringLiteral("delvo-sim: ") + sim->error();
        return nullptr;
    }
    sims_.push_back(std::move(sim));
    // Valid until the run ends, because sims_ owns the process.
    return sims_.back().get();
}

bool ShotRun::waitFor(const std::function<bool()>& ready, int timeoutMs)
{
    return QTest::qWaitFor(ready, timeoutMs);
}

void ShotRun::settle(int ms)
{
    QTest::qWait(ms);
}

bool ShotRun::save(QWidget* widget, const QString& name)
{
    if (!widget) {
        failure = QStringLiteral("no widget for ") + name;
        return false;
    }
    // Example: out "shots", name "editor" and language "en" give shots/editor_en.png.
    const QString path = out_ + u'/' + name + u'_' + lang_ + QStringLiteral(".png");
    if (!widget->grab().save(path)) {
        failure = QStringLiteral("cannot write ") + path;
        return false;
    }
    return true;
}
