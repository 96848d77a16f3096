// What a screenshot scene gets: where the pictures go, the language, a
// scratch program folder with the sample data, virtual instruments, and a
// way to let the program run until something is on screen.
//
// A scene is a function registered with DELVO_SHOT_SCENE(name) in a file of
// its area; it builds its windows, drives them through their widgets, calls
// save() for each picture and returns false (with a reason) when the picture
// it wanted could not be made.
#pragma once

#include "support/SimProcess.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

class ShotRun
{
public:
    ShotRun(QString outFolder, QString lang);
    ~ShotRun();

    const QString& lang() const { return lang_; }

    // A fresh program folder for one scene: bin/ with start.ini pointing at
    // data/, data/ holding a copy of the sample family, data/CFG/ holding
    // DelvoCFG.ini with [Konfiguracja] Lang set to the run's language.
    // Returns the program folder (the one TfMain takes).
    QString makeProgramFolder();
    const QString& programFolder() const { return programFolder_; }
    QString dataFolder() const;
    // Appends text (Windows-1250 is not needed for ASCII) to a file of the
    // data folder, e.g. a device.ini profile.
    void appendDataFile(const QString& name, const QByteArray& bytes);

    // Starts one more virtual instrument; it lives until the run ends.
    SimProcess* startSim(const QStringList& arguments);

    // Lets the event loop run until ready() or the deadline.
    bool waitFor(const std::function<bool()>& ready, int timeoutMs = 10000);
    // Lets the event loop run for a moment (repaints, animations).
    void settle(int ms = 200);

    // Saves the widget (a window, a dialog or an open popup) as
    // <out>/<name>_<lang>.png.
    bool save(QWidget* widget, const QString& name);

    QString failure;

private:
    QString out_;
    QString lang_;
    std::unique_ptr<QTemporaryDir> scratch_;
    QString programFolder_;
    std::vector<std::unique_ptr<SimProcess>> sims_;
};

struct ShotScene
{
    const char* name;
    std::function<bool(ShotRun&)> run;
};

std::vector<ShotScene>& ShotScenes();

struct ShotSceneRegistrar
{
    ShotSceneRegistrar(const char* name, std::function<bool(ShotRun&)> run)
    {
        ShotScenes().push_back({name, std::move(run)});
    }
};

#define DELVO_SHOT_SCENE_CAT2(a, b) a##b
#define DELVO_SHOT_SCENE_CAT(a, b) DELVO_SHOT_SCENE_CAT2(a, b)
#define DELVO_SHOT_SCENE(sceneName)                                                                \
    static bool DELVO_SHOT_SCENE_CAT(shotScene_, __LINE__)(ShotRun&);                              \
    static const ShotSceneRegistrar DELVO_SHOT_SCENE_CAT(shotRegistrar_, __LINE__)(                \
        sceneName, &DELVO_SHOT_SCENE_CAT(shotScene_, __LINE__));                                   \
    static bool DELVO_SHOT_SCENE_CAT(shotScene_, __LINE__)(ShotRun & shot)
