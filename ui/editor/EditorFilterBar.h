// The editor's search line and its "Tylko zmienione" (changed only) box,
// driving the tree's filter (ParamTreeFilter) as the user types: the tree
// shows the matches inside their groups, expanded. Escape in a search line
// that holds text clears it (and leaves the window open).
#pragma once

#include <QWidget>

class ParamTreeView;
class QCheckBox;
class QLabel;
class QLineEdit;

class EditorFilterBar : public QWidget
{
    Q_OBJECT

public:
    EditorFilterBar(ParamTreeView& view, QWidget* parent = nullptr);

    // Captions with mnemonics not yet in usedLetters (which they join).
    void Retranslate(QString& usedLetters);
    QLineEdit* SearchLine() const { return search_; }
    QCheckBox* ChangedOnlyBox() const { return changedOnly_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Apply();

    ParamTreeView& view_;
    QLabel* label_;
    QLineEdit* search_;
    QCheckBox* changedOnly_;
};
