// Window placement stored in the settings file, in the section named after
// the window. Position is written for the record but never read back: windows
// are centred when first shown, so only the size and the maximized state
// come back.
#include "util/PlacedWindow.h"
#include "util/TinifilePlus.h"

namespace {
const QString kState = QStringLiteral("State");
const QString kTop = QStringLiteral("Top");
const QString kLeft = QStringLiteral("Left");
const QString kHeight = QStringLiteral("Height");
const QString kWidth = QStringLiteral("Width");
const QString kMax = QStringLiteral("Max");
const QString kNormal = QStringLiteral("Normal");
} // namespace

void TinifilePlus::SavePosition(const PlacedWindow& window)
{
    const QString section = window.WindowName();
    if (window.IsMaximized()) {
        // the normal size stays as last stored, for the next un-maximize
        WriteString(section, kState, kMax);
        return;
    }
    BeginUpdate();
    try {
        WriteString(section, kState, kNormal);
        WriteInteger(section, kTop, window.Position().y());
        WriteInteger(section, kLeft, window.Position().x());
        if (window.IsResizable()) {
            WriteInteger(section, kHeight, window.Size().height());
            WriteInteger(section, kWidth, window.Size().width());
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TinifilePlus::ReadPositionFix(PlacedWindow& window, int defaultWidth, int defaultHeight) const
{
    const QString section = window.WindowName();
    if (ReadString(section, kState, kNormal) != kNormal) {
        window.SetMaximized(true);
        return;
    }
    window.SetMaximized(false);
    if (window.IsResizable())
        window.SetSize(QSize(ReadInteger(section, kWidth, defaultWidth),
                             ReadInteger(section, kHeight, defaultHeight)));
}

void TinifilePlus::ReadPosition(PlacedWindow& window) const
{
    const QString section = window.WindowName();
    if (window.IsResizable()) {
        QSize size = window.Size();
        const QSize screen = window.ScreenSize();
        if (ValueExists(section, kHeight))
            size.setHeight(ReadInteger(section, kHeight, screen.height() - 50));
        if (ValueExists(section, kWidth))
            size.setWidth(ReadInteger(section, kWidth, screen.width()));
        window.SetSize(size);
    }
    if (ValueExists(section, kState))
        window.SetMaximized(ReadString(section, kState, kNormal) == kMax);
}
