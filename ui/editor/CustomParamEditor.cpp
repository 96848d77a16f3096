#include "ui/editor/CustomParamEditor.h"

#include <QKeyEvent>
#include <QPalette>
#include <QVBoxLayout>

CustomParamEditor::CustomParamEditor(QWidget* owner, const QString& initialText)
    : QWidget(owner, Qt::Popup), initialText_(initialText)
{
    // A thin frame in the accent colour sets the popup off the row beneath.
    setAutoFillBackground(true);
    QPalette frame = palette();
    frame.setColor(QPalette::Window, frame.color(QPalette::Highlight));
    setPalette(frame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
}

void CustomParamEditor::SetEditor(QWidget* editor)
{
    editor_ = editor;
    // Not "expanding": a popup window sized to an expanding child is
    // made at least 100 pixels high
    editor->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    layout()->addWidget(editor);
    setFocusProxy(editor);
    editor->installEventFilter(this);
}

void CustomParamEditor::ShowAt(const QPoint& globalTopLeft)
{
    // A fixed width counts as a resize, after which show() would keep the
    // default height instead of the editor's own
    adjustSize();
    move(globalTopLeft);
    show();
    raise();
    activateWindow();
    if (editor_)
        editor_->setFocus(Qt::PopupFocusReason);
}

QString CustomParamEditor::ContentText() const
{
    return Unchanged() ? initialText_ : CurrentText();
}

bool CustomParamEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Finish(true);
            return true;
        }
        if (key == Qt::Key_Escape) {
            Finish(false);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CustomParamEditor::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Closed by a click elsewhere: the focus went away with the value in it.
    Finish(true);
}

void CustomParamEditor::Finish(bool deliver)
{
    if (finished_)
        return;
    finished_ = true;
    const QString text = ContentText();
    // Out of the way first: the result may bring up a message.
    hide();
    if (deliver && FOnUpdate)
        FOnUpdate(this, FParam, text);
    deleteLater();
}
