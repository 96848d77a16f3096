// What window placement needs of a window, so the placement rules live in
// the core and are tested without widgets. ui/common/WidgetPlacedWindow.h
// adapts a QWidget.
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

class PlacedWindow
{
public:
    virtual ~PlacedWindow() = default;

    // The settings section of the window: "fMain", "fKonfiguracja", ...
    virtual QString WindowName() const = 0;
    virtual bool IsMaximized() const = 0;
    // False for a window whose border does not let the user resize it.
    virtual bool IsResizable() const = 0;
    // Top left corner on the screen, and size of the window.
    virtual QPoint Position() const = 0;
    virtual QSize Size() const = 0;
    virtual QSize ScreenSize() const = 0;

    virtual void SetSize(const QSize& size) = 0;
    // Maximized or normal, taking effect now or when the window is shown.
    virtual void SetMaximized(bool maximized) = 0;
};
