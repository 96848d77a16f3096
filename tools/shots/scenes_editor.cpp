// Scenes of the parameter editor, opened as the main window opens it: after
// a full parameter read of a virtual instrument. The tree with groups and
// channels, a changed (red) row, the in-place editors, and every popup
// editor open over the tree (each picture of a popup shows the window
// beneath it, as the user sees them together).
#include "EditorScene.h"
#include "ShotRun.h"
#include "ui/editor/ParamTreeModel.h"
#include "ui/editor/ParamTreeView.h"
#include "ui/editor/TMyDateTimePicker.h"
#include "ui/editor/TMyIPEdit.h"
#include "ui/editor/TMyTimePick.h"
#include "ui/editor/TfEditParam.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QTimeEdit>

namespace {

// The editor scene with what the pictures of its popups need.
class EditorShots : public EditorScene
{
public:
    using EditorScene::EditorScene;

    // Enter on the row: its editor opens.
    void Activate(const QString& key)
    {
        Select(key);
        QTest::keyClick(Tree(), Qt::Key_Return);
        shot_.settle();
    }

    // The window with the popup drawn where it stands on the screen.
    bool SaveWithPopup(QWidget* popup, const QString& name)
    {
        QPixmap picture = editor->grab();
        QPainter painter(&picture);
        painter.drawPixmap(editor->mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
        painter.end();
        QLabel composite;
        composite.setPixmap(picture);
        composite.resize(picture.size());
        return shot_.save(&composite, name);
    }

};

} // namespace

DELVO_SHOT_SCENE("editor")
{
    EditorShots scene(shot);
    if (!scene.Open(QStringLiteral("DT408"), false, {}, QSize(900, 680)))
        return false;
    scene.Select(QStringLiteral("Hi1"));
    if (!shot.save(scene.editor.get(), QStringLiteral("editor_tree")))
        return false;

    // a changed row: another input type, red with its dependents refreshed
    scene.Activate(QStringLiteral("Input2"));
    auto* list = scene.Tree()->findChild<QComboBox*>(QStringLiteral("ParamValueEditor"));
    if (!list) {
        shot.failure = QStringLiteral("no list editor");
        return false;
    }
    list->setCurrentIndex(list->findText(QStringLiteral("4-20 mA")));
    QTest::keyClick(list, Qt::Key_Return);
    shot.settle();
    scene.Select(QStringLiteral("Hi2"));
    QTest::mouseClick(scene.editor->findChild<QWidget*>(QStringLiteral("UstawMax")),
                      Qt::LeftButton);
    shot.settle();
    if (!shot.save(scene.editor.get(), QStringLiteral("editor_changed")))
        return false;

    // the list of a menu value, open
    scene.Activate(QStringLiteral("Flt2"));
    list = scene.Tree()->findChild<QComboBox*>(QStringLiteral("ParamValueEditor"));
    if (!list) {
        shot.failure = QStringLiteral("no list editor");
        return false;
    }
    list->showPopup();
    shot.settle();
    if (!scene.SaveWithPopup(list->view()->window(), QStringLiteral("editor_menu")))
        return false;
    list->hidePopup();
    QTest::keyClick(list, Qt::Key_Escape);

    // a channel name typed in place
    scene.Activate(QStringLiteral("T3_name"));
    auto* line = scene.Tree()->findChild<QLineEdit*>(QStringLiteral("ParamValueEditor"));
    if (!line) {
        shot.failure = QStringLiteral("no text editor");
        return false;
    }
    line->setText(QStringLiteral("Powrót CO"));
    shot.settle();
    if (!shot.save(scene.editor.get(), QStringLiteral("editor_name")))
        return false;
    QTest::keyClick(line, Qt::Key_Escape);

    scene.Activate(QStringLiteral("RecPer"));
    auto* period = scene.editor->findChild<TMyTimePick*>();
    if (!period || !scene.SaveWithPopup(period, QStringLiteral("editor_period")))
        return false;
    QTest::keyClick(period->Picker(), Qt::Key_Escape);
    shot.settle();

    scene.Activate(QStringLiteral("RecStart"));
    auto* dateTime = scene.editor->findChild<TMyDateTimePicker*>();
    if (!dateTime || !scene.SaveWithPopup(dateTime, QStringLiteral("editor_datetime")))
        return false;
    QTest::keyClick(dateTime->Picker(), Qt::Key_Escape);
    return true;
}

DELVO_SHOT_SCENE("editor-network")
{
    EditorShots scene(shot);
    if (!scene.Open(QStringLiteral("DA404E"), true, {}, QSize(900, 680)))
        return false;
    scene.Activate(QStringLiteral("IP"));
    auto* address = scene.editor->findChild<TMyIPEdit*>();
    if (!address || !scene.SaveWithPopup(address, QStringLiteral("editor_ip")))
        return false;
    QTest::keyClick(address->Edit(), Qt::Key_Escape);
    shot.settle();
    scene.Select(QStringLiteral("AlSet1"));
    return shot.save(scene.editor.get(), QStringLiteral("editor_network"));
}
