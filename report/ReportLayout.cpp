/*
 * Lays out the report as recorded drawing operations before anything is painted. Title, Heading,
 * Paragraph, KeyValues and Table measure their text against the paint device, advance the cursor
 * y_ down the body rectangle and append fills, lines and text boxes to the current page. A new
 * page opens when a piece does not fit. Paint later replays one page onto a painter and adds the
 * running header, a rule and the footer, so the page count is known on every page. The constructor
 * opens the first page, which the Add methods rely on through pages_.last().
 */
#include "report/ReportLayout.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace {

const QColor kText(0x1b, 0x1f, 0x24);
const QColor kMuted(0x5a, 0x63, 0x6e);
const QColor kAccent(0x1f, 0x3a, 0x5f);
const QColor kRule(0xc3, 0xcb, 0xd5);
const QColor kHeaderFill(0xe3, 0xe9, 0xf0);
const QColor kStripeFill(0xf5, 0xf7, 0xfa);
const QColor kHighlightFill(0xfb, 0xdd, 0xdd);

constexpr qreal kBasePoints = 9;
constexpr qreal kCellPaddingMm = 1.2;
constexpr qreal kMmPerInch = 25.4;

QFont Font(const QFont& base, qreal points, bool bold, bool italic = false)
{
    QFont font = base;
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

} // namespace

ReportLayout::ReportLayout(QPaintDevice& device, const QRectF& body)
    : device_(device), body_(body), base_(QStringLiteral("DejaVu Sans"))
{
    base_.setPointSizeF(kBasePoints);
    // A spacing the eye cannot see turns ligatures off: "fi" stays two
    // letters, so the text is found and copied from the PDF as it reads.
    base_.setLetterSpacing(QFont::AbsoluteSpacing, 0.01);
    NewPage();
}

qreal ReportLayout::Mm(qreal millimetres) const
{
    // Converts with the vertical dots per inch for both axes; example: at 1200 dpi, Mm(25.4) is
    // 1200 units and Mm(1) about 47.2.
    return millimetres * device_.logicalDpiY() / kMmPerInch;
}

// Measures twice. A word-wrapped pass finds whether some word is wider than the column, then the
// height is taken with the chosen wrap mode. flags hands that same mode back, so drawing wraps as
// measured. Empty text counts as one blank line, and the result is never below one line.
qreal ReportLayout::TextHeight(const QFont& font, qreal width, const QString& text,
                               int* flags) const
{
    const QFontMetricsF metrics(font, &device_);
    int wrap = Qt::TextWordWrap;
    // A word wider than the column (a path, a long number) breaks anywhere.
    const QRectF words =
        metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::AlignLeft | Qt::TextWordWrap, text);
    // Half a unit of slack keeps rounding in the measurement from forcing anywhere-wrapping.
    if (words.width() > width + 0.5)
        wrap = Qt::TextWrapAnywhere;
    if (flags)
        *flags = Qt::AlignLeft | Qt::AlignTop | wrap;
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::AlignLeft | wrap,
                                               text.isEmpty() ? QStringLiteral(" ") : text);
    return std::max(bounds.height(), metrics.height());
}

void ReportLayout::NewPage()
{
    pages_.append(QVector<Op>());
    y_ = body_.top();
    pageEmpty_ = true;
}

// Never breaks on an empty page, so a piece taller than the body goes on one page instead of
// opening pages without end.
void ReportLayout::Reserve(qreal height)
{
    if (!pageEmpty_ && !Fits(height))
        NewPage();
}

void ReportLayout::AddText(const QRectF& rect, const QString& text, const QFont& font, int flags,
                           const QColor& color)
{
    Op op;
    op.kind = Op::Kind::Text;
    op.rect = rect;
    op.text = text;
    op.font = font;
    op.flags = flags;
    op.color = color;
    pages_.last().append(op);
    // Only text marks a page as used; a page holding fills or lines alone still counts as empty
    // for Reserve and Heading.
    pageEmpty_ = false;
}

void ReportLayout::AddFill(const QRectF& rect, const QColor& color)
{
    Op op;
    op.kind = Op::Kind::Fill;
    op.rect = rect;
    op.color = color;
    pages_.last().append(op);
}

void ReportLayout::AddLine(const QPointF& from, const QPointF& to, const QColor& color)
{
    Op op;
    op.kind = Op::Kind::Line;
    op.rect = QRectF(from, to);
    op.color = color;
    pages_.last().append(op);
}

void ReportLayout::Title(const QString& text)
{
    const QFont font = Font(base_, 17, true);
    int flags = 0;
    const qreal height = TextHeight(font, body_.width(), text, &flags);
    Reserve(height);
    AddText(QRectF(body_.left(), y_, body_.width(), height), text, font, flags, kAccent);
    y_ += height + Mm(1.5);
    AddLine({body_.left(), y_}, {body_.right(), y_}, kAccent);
    y_ += Mm(4);
}

void ReportLayout::Heading(const QString& text, int level, qreal following)
{
    const qreal points = level == 0 ? 13 : level == 1 ? 11 : 9.5;
    const QFont font = Font(base_, points, true, level >= 2);
    int flags = 0;
    const qreal height = TextHeight(font, body_.width(), text, &flags);
    const qreal before = level == 0 ? Mm(5) : level == 1 ? Mm(3.5) : Mm(2);
    // A heading never ends a page: it needs room for some of what follows.
    if (following < 0)
        following = QFontMetricsF(base_, &device_).height() * 3 + Mm(4);
    // Capped at what a fresh page holds after the heading. Example: a following of 300 mm on a 250
    // mm body asks only for the rest of a full page, so the heading moves to a new page with the
    // start of its content.
    following = std::min(following, body_.height() - before - height);
    if (!pageEmpty_ && !Fits(before + height + following))
        NewPage();
    if (!pageEmpty_)
        y_ += before;
    AddText(QRectF(body_.left(), y_, body_.width(), height), text, font, flags,
            level == 2 ? kText : kAccent);
    y_ += height + Mm(level == 0 ? 2 : 1.2);
    if (level == 0) {
        // The level-0 rule falls 1 mm above the new cursor, inside the 2 mm gap just added, and a
        // further 1 mm follows it.
        AddLine({body_.left(), y_ - Mm(1)}, {body_.right(), y_ - Mm(1)}, kRule);
        y_ += Mm(1);
    }
}

void ReportLayout::Paragraph(const QString& text, bool muted)
{
    // Line by line, so a long text continues on the next page.
    for (const QString& block : text.split(u'\n')) {
        // An empty block is laid out as a blank so that a blank line keeps its height.
        QTextLayout layout(block.isEmpty() ? QStringLiteral(" ") : block, base_, &device_);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        QVector<QPair<QString, qreal>> lines;
        // Lines are collected before endLayout and placed afterwards, each reserving its own
        // height, which lets a page break fall between any two lines.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(body_.width());
            lines.append({layout.text().mid(line.textStart(), line.textLength()), line.height()});
        }
        layout.endLayout();
        for (const auto& [line, height] : lines) {
            Reserve(height);
            AddText(QRectF(body_.left(), y_, body_.width(), height), line.trimmed(), base_,
                    Qt::AlignLeft | Qt::AlignTop, muted ? kMuted : kText);
            y_ += height;
        }
    }
    y_ += Mm(1.5);
}

void ReportLayout::KeyValues(const QVector<QPair<QString, QString>>& lines)
{
    const QFont captionFont = Font(base_, kBasePoints, true);
    qreal captionWidth = 0;
    for (const auto& [caption, value] : lines)
        captionWidth =
            std::max(captionWidth, QFontMetricsF(captionFont, &device_).horizontalAdvance(caption));
    // The caption column is the widest caption plus 4 mm, at most 40% of the body; example: on a
    // 180 mm body it never exceeds 72 mm. The caption is drawn 2 mm narrower to leave a gap.
    captionWidth = std::min(captionWidth + Mm(4), body_.width() * 0.4);
    const qreal valueWidth = body_.width() - captionWidth;
    for (const auto& [caption, value] : lines) {
        int captionFlags = 0;
        int valueFlags = 0;
        const qreal height =
            std::max(TextHeight(captionFont, captionWidth - Mm(2), caption, &captionFlags),
                     TextHeight(base_, valueWidth, value, &valueFlags)) +
            Mm(0.8);
        Reserve(height);
        AddText(QRectF(body_.left(), y_, captionWidth - Mm(2), height), caption, captionFont,
                captionFlags, kMuted);
        AddText(QRectF(body_.left() + captionWidth, y_, valueWidth, height), value, base_,
                valueFlags, kText);
        y_ += height;
    }
    y_ += Mm(2);
}

qreal ReportLayout::TableRowHeight(const QVector<qreal>& columnWidths, const QStringList& cells,
                                   const QFont& font) const
{
    qreal height = 0;
    const qreal padding = Mm(kCellPaddingMm);
    for (qsizetype c = 0; c < columnWidths.size(); ++c)
        height = std::max(height,
                          TextHeight(font, columnWidths[c] - 2 * padding, cells.value(c), nullptr));
    return height + 2 * padding;
}

void ReportLayout::TableRow(const QVector<qreal>& columnWidths, const QStringList& cells,
                            const QFont& font, const QColor& fill)
{
    const qreal padding = Mm(kCellPaddingMm);
    const qreal height = TableRowHeight(columnWidths, cells, font);
    if (fill.isValid())
        AddFill(QRectF(body_.left(), y_, body_.width(), height), fill);
    qreal x = body_.left();
    for (qsizetype c = 0; c < columnWidths.size(); ++c) {
        int flags = 0;
        // Called only for the flags, so each cell wraps the way its height was measured.
        TextHeight(font, columnWidths[c] - 2 * padding, cells.value(c), &flags);
        AddText(
            QRectF(x + padding, y_ + padding, columnWidths[c] - 2 * padding, height - 2 * padding),
            cells.value(c), font, flags, kText);
        x += columnWidths[c];
    }
    y_ += height;
    AddLine({body_.left(), y_}, {body_.right(), y_}, kRule);
}

QVector<qreal> ReportLayout::ColumnWidths(const QVector<qreal>& widths) const
{
    qreal total = 0;
    for (const qreal w : widths)
        total += w;
    QVector<qreal> columnWidths;
    for (const qreal w : widths)
        columnWidths.append(body_.width() * w / (total > 0 ? total : 1));
    return columnWidths;
}

QFont ReportLayout::HeaderFont() const
{
    return Font(base_, kBasePoints - 0.5, true);
}

qreal ReportLayout::TableHeight(const QStringList& header, const QVector<qreal>& widths,
                                const QVector<ReportTableRow>& rows, int firstRows) const
{
    const QVector<qreal> columnWidths = ColumnWidths(widths);
    qreal height = TableRowHeight(columnWidths, header, HeaderFont());
    for (qsizetype r = 0; r < rows.size() && r < firstRows; ++r)
        height += TableRowHeight(columnWidths, rows[r].cells, base_);
    return height;
}

void ReportLayout::Table(const QStringList& header, const QVector<qreal>& widths,
                         const QVector<ReportTableRow>& rows, bool keepTogether)
{
    const QVector<qreal> columnWidths = ColumnWidths(widths);
    const QFont headerFont = HeaderFont();
    const auto startOnPage = [&] {
        AddLine({body_.left(), y_}, {body_.right(), y_}, kRule);
        TableRow(columnWidths, header, headerFont, kHeaderFill);
    };
    // The header comes with at least the first row, or the whole table.
    Reserve(TableHeight(header, widths, rows, keepTogether ? int(rows.size()) : 1));
    startOnPage();
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const qreal height = TableRowHeight(columnWidths, rows[r].cells, base_);
        // A row that does not fit opens a page and repeats the header there; the row is placed
        // even if it is taller than the new page.
        if (!Fits(height)) {
            NewPage();
            startOnPage();
        }
        // Highlighting wins over the stripe on odd rows; the invalid QColor() leaves even rows
        // unfilled, as TableRow skips invalid fills.
        const QColor fill = rows[r].highlighted ? kHighlightFill
                            : r % 2 == 1        ? kStripeFill
                                                : QColor();
        TableRow(columnWidths, rows[r].cells, base_, fill);
    }
    y_ += Mm(3);
}

void ReportLayout::Space(qreal millimetres)
{
    // Moves the cursor without any page check; the next Reserve, Heading or Table decides whether
    // what follows still fits.
    y_ += Mm(millimetres);
}

void ReportLayout::Paint(QPainter& painter, int page, const QString& header,
                         const QString& footer) const
{
    if (page < 0 || page >= pages_.size())
        return;
    painter.save();
    for (const Op& op : pages_[page]) {
        switch (op.kind) {
        case Op::Kind::Fill:
            painter.fillRect(op.rect, op.color);
            break;
        case Op::Kind::Line:
            painter.setPen(QPen(op.color, Mm(0.2)));
            // QRectF(from, to) keeps from as topLeft and to as bottomRight, so the line runs from
            // the stored start to the stored end.
            painter.drawLine(op.rect.topLeft(), op.rect.bottomRight());
            break;
        case Op::Kind::Text:
            painter.setFont(op.font);
            painter.setPen(op.color);
            painter.drawText(op.rect, op.flags, op.text);
            break;
        }
    }
    const QFont small = Font(base_, 7.5, false);
    painter.setFont(small);
    painter.setPen(kMuted);
    const qreal line = QFontMetricsF(small, &device_).height();
    // The header line and rule sit above the body and the footer below it, so the page margins
    // must leave room outside body_.
    const QRectF headerRect(body_.left(), body_.top() - Mm(3) - line, body_.width(), line);
    painter.drawText(headerRect, Qt::AlignLeft | Qt::AlignBottom, header);
    painter.setPen(QPen(kRule, Mm(0.2)));
    painter.drawLine(QPointF(body_.left(), body_.top() - Mm(2)),
                     QPointF(body_.right(), body_.top() - Mm(2)));
    painter.setPen(kMuted);
    const QRectF footerRect(body_.left(), body_.bottom() + Mm(3), body_.width(), line);
    // The footer text takes %1 as the 1-based page and %2 as the page count; example: "%1 / %2" on
    // the second of five pages reads "2 / 5".
    painter.drawText(footerRect, Qt::AlignRight | Qt::AlignTop,
                     footer.arg(page + 1).arg(pages_.size()));
    painter.restore();
}
