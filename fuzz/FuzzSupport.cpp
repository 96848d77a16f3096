/*
 * Gives fuzz targets a dismissing user, quiet logging, an aborting failure report and a scratch
 * folder; FuzzSetUp installs these once and checks the folder.
 */
#include "FuzzSupport.h"

#include "util/UserMessages.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

class DismissingUser : public UserMessages
{
public:
    void ShowMessage(const QString&) override {}
    bool AskYesNo(const QString&, const QString&) override { return false; }
    void SetBusyCursor() override {}
    void SetNormalCursor() override {}
};

QTemporaryDir& scratch()
{
    static const QString base =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    // Created on first use and, as a QTemporaryDir, removed with its contents when it is destroyed
    // at normal exit.
    static QTemporaryDir dir(base + QStringLiteral("/delvo-fuzz-XXXXXX"));
    return dir;
}

} // namespace

void FuzzFail(const char* file, int line, const QString& what)
{
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, qPrintable(what));
    std::fflush(stderr);
    // stderr is flushed first because abort does not flush streams.
    std::abort();
}

void FuzzSetUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Static so the installed pointer stays valid for the whole process.
    static DismissingUser user;
    setUserMessages(&user);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    if (!scratch().isValid())
        FuzzFail(__FILE__, __LINE__, QStringLiteral("no scratch folder"));
}

QString ScratchFolder()
{
    return scratch().path() + QLatin1Char('/');
}

QString WriteScratchFile(const QString& name, const QByteArray& bytes)
{
    const QString path = ScratchFolder() + name;
    QFile file(path);
    // Truncate so a shorter input leaves no tail of the previous one; a short write aborts the
    // run.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        FuzzFail(__FILE__, __LINE__, QStringLiteral("cannot write ") + path);
    return path;
}
