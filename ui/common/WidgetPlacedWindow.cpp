/*
 * Adapts a QWidget to the settings file's window-placement interface. It reads the name, state,
 * position and size from the widget and writes the size and maximized state back. CentreOnScreen
 * places a window using the same screen lookup.
 */
#include "ui/common/WidgetPlacedWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

QScreen* screenOf(const QWidget& widget)
{
    // A widget not yet on any screen falls back to the primary screen; the result is null only
    // when no screen exists at all.
    QScreen* screen = widget.screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

} // namespace

QString WidgetPlacedWindow::WindowName() const
{
    return widget_.objectName();
}

bool WidgetPlacedWindow::IsMaximized() const
{
    return widget_.isMaximized();
}

bool WidgetPlacedWindow::IsResizable() const
{
    // Equal minimum and maximum sizes, or the fixed-size dialog hint, each make the window fixed.
    return widget_.minimumSize() != widget_.maximumSize() &&
           !widget_.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint);
}

QPoint WidgetPlacedWindow::Position() const
{
    return widget_.pos();
}

QSize WidgetPlacedWindow::Size() const
{
    // a maximized window's normal size is the one worth keeping
    return widget_.isMaximized() ? widget_.normalGeometry().size() : widget_.size();
}

QSize WidgetPlacedWindow::ScreenSize() const
{
    const QScreen* screen = screenOf(widget_);
    return screen ? screen->size() : QSize();
}

void WidgetPlacedWindow::SetSize(const QSize& size)
{
    widget_.resize(size);
}

void WidgetPlacedWindow::SetMaximized(bool maximized)
{
    // Only the maximized bit is toggled, so any minimized or full-screen bits in the state are
    // kept.
    widget_.setWindowState(maximized ? widget_.windowState() | Qt::WindowMaximized
                                     : widget_.windowState() & ~Qt::WindowMaximized);
}

void CentreOnScreen(QWidget& window)
{
    const QScreen* screen = screenOf(window);
    if (!screen)
        return;
    // moving a maximized window would end its maximized state; the move sets
    // where it returns to when un-maximized
    const Qt::WindowStates state = window.windowState();
    window.setWindowState(state & ~Qt::WindowMaximized);
    QRect frame(QPoint(), window.size());
    // The client size is centred in the work area, which leaves out desktop panels; the frame is
    // not counted.
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
    window.setWindowState(state);
}
