// What the three popup editors of the parameter tree share: each is a popup
// window over the tree that edits the value under one key (FParam) and
// hands its content as text to FOnUpdate (Sender, Param, Value) when it is
// done: Enter, or losing the focus by a click elsewhere (the popup then
// hides, as a deactivated window does). Escape closes it without a result.
//
// A value left as it was is handed back in the very spelling it came in, so
// the tree sees no change.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QObject;

using TParamUpdateEvent =
    std::function<void(QObject* Sender, const QString& Param, const QString& Value)>;

class CustomParamEditor : public QWidget
{
    Q_OBJECT

public:
    QString FParam;
    TParamUpdateEvent FOnUpdate;

    // Shows the editor with its top left corner at the point, focused.
    void ShowAt(const QPoint& globalTopLeft);
    // The content as the tree will receive it.
    QString ContentText() const;

protected:
    // owner: the window that owns the editor; the editor is a popup window
    // of its own, not a child drawn inside it.
    CustomParamEditor(QWidget* owner, const QString& initialText);

    // The inner editing widget, laid out and focused by the base.
    void SetEditor(QWidget* editor);
    // The content's own text and whether it still holds the initial value.
    virtual QString CurrentText() const = 0;
    virtual bool Unchanged() const = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Finish(bool deliver);

    QWidget* editor_ = nullptr;
    QString initialText_;
    bool finished_ = false;
};
