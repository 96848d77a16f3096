// A small page layout for printed reports: titles, headings, key-value
// blocks, paragraphs and tables are laid out top to bottom on pages of a
// paint device, then painted page by page, each with a running header and
// "page n of m" in its footer (the number of pages is known only once
// everything is laid out, hence the two steps).
//
// Nothing is clipped: a table row that does not fit goes to the next page
// with the table's header repeated, cells wrap at word boundaries (a word
// longer than its column anywhere), a heading never ends a page, and a
// paragraph longer than the room left continues on the next page line by
// line.
#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

class QPaintDevice;
class QPainter;

struct ReportTableRow
{
    QStringList cells;
    bool highlighted = false; // drawn on a light red background (a difference)
};

class ReportLayout
{
public:
    // body: the area of a page the content fills, in the device's pixels;
    // the header and footer are drawn just outside it.
    ReportLayout(QPaintDevice& device, const QRectF& body);

    void Title(const QString& text);
    // level 0: a section, 1: a group, 2: a channel within a group. The
    // heading goes to the next page unless `following` (what must come
    // with it; default a few lines of text) fits below it.
    void Heading(const QString& text, int level, qreal following = -1);
    void Paragraph(const QString& text, bool muted = false);
    // Caption and value lines, captions in a column of their own.
    void KeyValues(const QVector<QPair<QString, QString>>& lines);
    // Columns share the body's width in the given proportions. A table
    // kept together starts on the next page unless it fits whole (when it
    // is longer than a page it runs over pages anyway).
    void Table(const QStringList& header, const QVector<qreal>& widths,
               const QVector<ReportTableRow>& rows, bool keepTogether = false);
    // The height of the table's header and its first `rows` rows.
    qreal TableHeight(const QStringList& header, const QVector<qreal>& widths,
                      const QVector<ReportTableRow>& rows, int firstRows) const;
    void Space(qreal millimetres);

    int PageCount() const { return int(pages_.size()); }
    // Paints one page; header and footer texts are drawn with it
    // ("%1" and "%2" in the footer: this page's number and the count).
    void Paint(QPainter& painter, int page, const QString& header, const QString& footer) const;

private:
    struct Op
    {
        enum class Kind { Text, Fill, Line } kind = Kind::Text;
        QRectF rect;
        QString text;
        QFont font;
        int flags = 0;
        QColor color;
    };

    qreal Mm(qreal millimetres) const;
    qreal TextHeight(const QFont& font, qreal width, const QString& text, int* flags) const;
    void NewPage();
    bool Fits(qreal height) const { return y_ + height <= body_.bottom() + 0.5; }
    // Starts a new page unless `height` fits (or the page is still empty).
    void Reserve(qreal height);
    void AddText(const QRectF& rect, const QString& text, const QFont& font, int flags,
                 const QColor& color);
    void AddFill(const QRectF& rect, const QColor& color);
    void AddLine(const QPointF& from, const QPointF& to, const QColor& color);
    qreal TableRowHeight(const QVector<qreal>& columnWidths, const QStringList& cells,
                         const QFont& font) const;
    QVector<qreal> ColumnWidths(const QVector<qreal>& widths) const;
    QFont HeaderFont() const;
    void TableRow(const QVector<qreal>& columnWidths, const QStringList& cells, const QFont& font,
                  const QColor& fill);

    QPaintDevice& device_;
    QRectF body_;
    QFont base_;
    qreal y_ = 0;
    bool pageEmpty_ = true;
    QVector<QVector<Op>> pages_;
};
