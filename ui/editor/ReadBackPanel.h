// The read-back check's result under the editor's tree: a line saying
// whether everything sent was read back as sent, and, when something was
// not, a list of those values (parameter, sent, read back, verdict) in red.
// Hidden until the first send; "Ukryj" hides it again. Without an
// instrument it carries a note saying how the edits are kept instead.
#pragma once

#include <QFrame>

struct ReadBackResult;
class QLabel;
class QToolButton;
class QTreeWidget;

class ReadBackPanel : public QFrame
{
    Q_OBJECT

public:
    explicit ReadBackPanel(QWidget* parent = nullptr);

    // The check waits for the write or reads back.
    void ShowRunning();
    void ShowResult(const ReadBackResult& result);
    // A standing note instead of a result (the editor without an instrument).
    void ShowNote(const QString& text);
    QString StatusText() const;
    QTreeWidget* List() const { return list_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();
    void ShowStatus();

    QLabel* status_;
    QTreeWidget* list_;
    QToolButton* hide_;
    enum class State { None, Running, Done, Note } state_ = State::None;
    QString note_;
    int same_ = 0;
    int checked_ = 0;
    int problems_ = 0;
    int unchecked_ = 0;
};
