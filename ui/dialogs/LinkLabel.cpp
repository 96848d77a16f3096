/*
 * Makes a label work as a link with both keyboard and mouse. Hover and focus changes recompute its
 * colour and underline through showLook. A click or an activation key emits activated, which the
 * constructor routes to the desktop's URL opener.
 */
#include "ui/dialogs/LinkLabel.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {
const QColor kLinkColour(0x7D, 0xBE, 0xFF);
const QColor kHoverColour(0xC4, 0xE1, 0xFF);
} // namespace

LinkLabel::LinkLabel(const QString& text, const QUrl& url, QWidget* parent)
    : QLabel(text, parent), url_(url)
{
    // Plain text means the characters of the caption are never read as markup.
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    // StrongFocus lets Tab and clicks give the label focus, which keyPressEvent needs before it
    // can see Enter or Space.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(text);
    setAccessibleDescription(url.toDisplayString());
    setToolTip(url.toDisplayString());
    QFont font = this->font();
    font.setBold(true);
    font.setItalic(true);
    setFont(font);
    connect(this, &LinkLabel::activated, this,
            [](const QUrl& address) { QDesktopServices::openUrl(address); });
    // Sets the first, unhovered look; the bold italic font must already be set, because showLook
    // copies the current font.
    showLook();
}

void LinkLabel::showLook()
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, hovered_ ? kHoverColour : kLinkColour);
    setPalette(colours);
    QFont font = this->font();
    font.setUnderline(hasFocus());
    setFont(font);
}

void LinkLabel::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    showLook();
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event)
{
    hovered_ = false;
    showLook();
    QLabel::leaveEvent(event);
}

void LinkLabel::focusInEvent(QFocusEvent* event)
{
    // showLook reads hasFocus(), so it runs after the base handler.
    QLabel::focusInEvent(event);
    showLook();
}

void LinkLabel::focusOutEvent(QFocusEvent* event)
{
    QLabel::focusOutEvent(event);
    showLook();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the label cancels, as it does on a push button. Other buttons and releases
    // outside go to QLabel.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        activate();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        activate();
        return;
    // Any other key keeps QLabel's handling.
    default:
        QLabel::keyPressEvent(event);
    }
}

void LinkLabel::activate()
{
    emit activated(url_);
}
