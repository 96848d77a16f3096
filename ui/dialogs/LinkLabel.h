// A link in the options dialog's header: bold italic text in a light blue
// that brightens while the pointer is over it; a click, Enter or Space asks
// the desktop to open its address (QDesktopServices, so a test can take the
// request with setUrlHandler). Reachable with Tab; focus underlines it.
#pragma once

#include <QLabel>
#include <QUrl>

class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    LinkLabel(const QString& text, const QUrl& url, QWidget* parent = nullptr);

    const QUrl& url() const { return url_; }

signals:
    void activated(const QUrl& url);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showLook();
    void activate();

    QUrl url_;
    bool hovered_ = false;
};
