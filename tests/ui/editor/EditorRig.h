// The parameter editor as the main window opens it: a link connected to a
// virtual instrument (LinkRig), the full parameter read done and the text
// parameters filled, program settings in a temporary folder, and the editor
// shown. The front end's part on the link's end report (every changed flag
// cleared) is played here too. Helpers drive the editor through its widgets.
#pragma once

#include "link/LinkRig.h"
#include "link/SimStateFile.h"

#include "app/AppSettings.h"
#include "ui/editor/ParamTreeView.h"
#include "ui/editor/TfEditParam.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

class ParamTreeModel;
class QCheckBox;
class QToolButton;

class EditorRig
{
public:
    EditorRig();
    ~EditorRig();

    // Starts the instrument (a serial one with its USB disk), connects, reads
    // every parameter and opens the editor. False with `failure` set when
    // anything on the way fails. idInfo: [Konfiguracja] IDinfo.
    bool Open(const QString& type, Transport transport, bool idInfo = false,
              const QStringList& extraSimArguments = {});

    // --- the editor's widgets ------------------------------------------------------
    ParamTreeView* Tree() const;
    ParamTreeModel* Model() const;
    QToolButton* Button(const QString& objectName) const;
    QCheckBox* SynchroBox() const;

    // --- driving it as a user would ------------------------------------------------
    // Selects the row of the key (arrows reach it as well); the row's index
    // in the view.
    QModelIndex Select(const QString& key);
    // Enter on the row, the text typed into the in-place editor, Enter.
    bool TypeValue(const QString& key, const QString& text);
    // Enter on a menu row, the item chosen from the list.
    bool ChooseItem(const QString& key, const QString& item);
    // Enter on a custom row: the popup editor that opened (nullptr for none).
    template <typename Popup> Popup* OpenPopup(const QString& key);
    // Presses a button and lets the queued result of an edit be taken; a
    // press of "Zatwierdź zmiany" also confirms the review it opens.
    void Click(const QString& objectName);
    // "Wyślij" in an open review; false when none is open.
    bool ConfirmReview();
    // Waits until the editor has taken the edits made so far.
    void Settle();

    TParametr* Par(const QString& name) const;
    TParametr* Data(int index) const;
    SimStateSnapshot SimState() const { return ReadSimState(statePath); }
    bool WaitForWriteEnds(int count, int timeoutMs = 20000);

    LinkRig rig;
    QTemporaryDir app;
    QString statePath;
    QString usbFolder;
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<TfEditParam> editor;
    QString failure;
};

// Types the text as key presses, letters beyond ASCII included.
void TypeInto(QWidget* widget, const QString& text);

template <typename Popup> Popup* EditorRig::OpenPopup(const QString& key)
{
    Select(key);
    const auto before = editor->findChildren<Popup*>();
    QTest::keyClick(Tree(), Qt::Key_Return);
    for (Popup* popup : editor->findChildren<Popup*>()) {
        if (!before.contains(popup) && popup->isVisible())
            return popup;
    }
    return nullptr;
}
