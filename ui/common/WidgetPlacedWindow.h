// A QWidget as seen by the window placement rules of the settings file. The
// size is the widget's own: on Linux the frame belongs to the window
// manager, so storing the frame size would grow the window at every start.
#pragma once

#include "util/PlacedWindow.h"

class QWidget;

class WidgetPlacedWindow final : public PlacedWindow
{
public:
    explicit WidgetPlacedWindow(QWidget& widget) : widget_(widget) {}

    QString WindowName() const override;
    bool IsMaximized() const override;
    bool IsResizable() const override;
    QPoint Position() const override;
    QSize Size() const override;
    QSize ScreenSize() const override;
    void SetSize(const QSize& size) override;
    void SetMaximized(bool maximized) override;

private:
    QWidget& widget_;
};

// Centres a window in the work area of its screen (call before it is shown).
void CentreOnScreen(QWidget& window);
