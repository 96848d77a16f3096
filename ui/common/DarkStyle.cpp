/*
 * Switches the application to the Fusion style and installs one palette built from five colours,
 * each reused for several roles. When Fusion cannot be created it returns before touching
 * anything, so the style and the palette stay as they were.
 */
#include "ui/common/DarkStyle.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

bool ApplyDarkStyle(QApplication& app)
{
    QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    // Returning before setStyle means a failure never leaves a half-applied look.
    if (!fusion)
        return false;
    app.setStyle(fusion);

    const QColor window(0x2b, 0x2d, 0x31);
    const QColor base(0x1e, 0x1f, 0x22);
    const QColor text(0xe6, 0xe6, 0xe6);
    const QColor accent(0x3d, 0x8e, 0xd8);
    const QColor disabledText(0x80, 0x80, 0x80);

    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, accent);
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::PlaceholderText, disabledText);
    // Only the Disabled group gets the grey text; the Active and Inactive groups keep the normal
    // text colour set above.
    p.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
    // Set on the application, so every widget without a palette of its own takes it.
    app.setPalette(p);
    return true;
}
