/*
 * Lays a styled rich-text manual out on A4 PDF pages at 300 dots per inch and paints it page by
 * page. The constructor of Pages styles the document, paginates it at the height of the content
 * rectangle, then changes page-break policies until headings, lead-in sentences, code boxes and
 * short paragraph ends stay together, and only then collects the headings. write() paints a title
 * page, enough contents pages for all headings, and each text page by translating the painter so
 * that page's slice of the document lands in the content rectangle. Every page number comes from a
 * block's top divided by the content height.
 */
#include "ManualPdf.h"

#include "ManualDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QScreen>
#include <QSet>
#include <QSvgRenderer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <cmath>

namespace {

constexpr int kDotsPerInch = 300;
// About 11.81 device pixels per millimetre, so Mm(24) is about 283.5 pixels.
constexpr qreal kPixelsPerMillimetre = kDotsPerInch / 25.4;
// A4 with room for the running header and the page number.
constexpr qreal kLeftMm = 24;
constexpr qreal kRightMm = 22;
constexpr qreal kTopMm = 26;
constexpr qreal kBottomMm = 24;
const QString kFont = QStringLiteral("DejaVu Sans");
const QColor kInk(0x22, 0x22, 0x22);
const QColor kMuted(0x6a, 0x72, 0x80);
const QColor kAccent(0x30, 0x53, 0x90);

// Correct only because WriteManualPdf sets the writer's resolution to kDotsPerInch before any of
// these values are measured.
qreal Mm(qreal millimetres)
{
    return millimetres * kPixelsPerMillimetre;
}

QFont FontOf(qreal points, bool bold = false)
{
    QFont font(kFont);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// All painting is in the writer's device pixels. The constructor must finish its layout and break
// changes before write(), because the contents and header page numbers are read from the final
// layout.
class Pages
{
public:
    Pages(QTextDocument& document, QPdfWriter& writer) : document_(document), writer_(writer)
    {
        // With zero writer margins this is the whole A4 sheet, about 2480 pixels wide; the content
        // width is then about 2480 − 46 × 11.81 ≈ 1937.
        page_ = QRectF(0, 0, writer.width(), writer.height());
        content_ = page_.adjusted(Mm(kLeftMm), Mm(kTopMm), -Mm(kRightMm), -Mm(kBottomMm));
        // Makes the layout measure fonts at the writer's resolution, so block rectangles share
        // content_'s units.
        document.documentLayout()->setPaintDevice(&writer);
        // The layout scales spacing from screen pixels to the device itself.
        StyleManual(document, QGuiApplication::primaryScreen()->logicalDotsPerInchY() / 72.0);
        // The layout breaks pages at content_'s height, the same height pageOf divides by.
        document.setPageSize(content_.size());
        keepTogether();
        // Headings keep only block numbers; each position is looked up again when it is painted.
        headings_ = Headings(document);
    }

    bool write(const ManualTexts& texts)
    {
        QPainter painter;
        if (!painter.begin(&writer_))
            return false;
        // Counted before painting because every footer prints the total. Example: 45 headings at
        // 30 per page give 2 contents pages, so firstTextPage is 3, and 20 text pages make 23 in
        // all.
        const int contentsPages = contentsPageCount();
        const int textPages = document_.pageCount();
        const int firstTextPage = 1 + contentsPages; // 0: title page
        const int total = firstTextPage + textPages;

        // The title uses the writer's first page, so it needs no newPage; the contents and the
        // loop below start each of their pages with one.
        paintTitle(painter, texts);
        paintContents(painter, texts, firstTextPage, total);
        for (int page = 0; page < textPages; ++page) {
            writer_.newPage();
            paintRunningHeader(painter, texts, chapterOn(page));
            // Zero-based index plus one: with firstTextPage 3, text page 0 is printed as page 4.
            paintFooter(painter, texts, firstTextPage + page + 1, total);
            painter.save();
            // Shifts document y = page × height up to content_.top(); the clip rectangle below
            // then paints only that page's slice.
            painter.translate(content_.left(), content_.top() - page * content_.height());
            document_.drawContents(
                &painter, QRectF(0, page * content_.height(), content_.width(), content_.height()));
            // Restored so the next page's header and footer are painted in page coordinates.
            painter.restore();
        }
        // False from begin() or end() is what WriteManualPdf reports as a file that cannot be
        // written.
        return painter.end();
    }

private:
    // A line the layout moved to the next page may start a hair above the
    // page's edge (floating point), so half a pixel counts as the next page.
    int pageOf(qreal y) const { return int(std::floor((y + 0.5) / content_.height())); }

    // Rectangle in document coordinates; its top passed to pageOf gives the block's zero-based
    // text page.
    QRectF blockRect(int blockNumber) const
    {
        return document_.documentLayout()->blockBoundingRect(
            document_.findBlockByNumber(blockNumber));
    }

    // A heading or a lead-in sentence whose first lines of text fall on the
    // next page moves there too, and so do a code box that would be cut in
    // two and a paragraph that would leave one line alone. Each move can
    // shift later pages, so the walk starts again until nothing moves.
    void keepTogether()
    {
        // Each round makes at most one change, so a round is needed for every move. After 100
        // rounds the layout is kept as it stands.
        for (int round = 0; round < 100; ++round) {
            // A changed page break is laid out lazily: blocks after it can be
            // left with no lines at all, measured as zero high and never
            // painted. Each round measures a layout made anew.
            document_.markContentsDirty(0, document_.characterCount());
            // Short-circuit order: lead-ins are checked first, then code boxes, then lonely lines,
            // and only the first that changes something runs.
            if (!moveLeadInEndingAPage() && !moveCutCodeBox() && !moveLonelyLine())
                return;
        }
    }

    bool moveLeadInEndingAPage()
    {
        QAbstractTextDocumentLayout* layout = document_.documentLayout();
        for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
            QTextBlockFormat format = block.blockFormat();
            const QTextBlock next = block.next();
            // a heading, or a sentence that leads into a list, a table or a box
            const bool leadIn = format.headingLevel() > 0 ||
                                (block.text().endsWith(u':') && !QTextCursor(block).currentTable());
            // Blocks that are not lead-ins, the last block, and blocks already forced to a page
            // start are skipped.
            if (!leadIn || !next.isValid() ||
                format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                continue;
            const QRectF heading = layout->blockBoundingRect(block);
            const QRectF text = layout->blockBoundingRect(next);
            // Up to three lines of the following block must share the heading's page. Example:
            // content height 3000, heading top 2900, next block's top 2950 and three lines of 50
            // reach 3099, which is page 1 against page 0, so the heading moves.
            const qreal lines = std::min(text.height(), 3 * lineSpacing());
            // The −1 keeps a bottom edge lying exactly on a page boundary on the earlier page.
            if (pageOf(heading.top()) != pageOf(text.top() + lines - 1)) {
                breakBefore(block);
                // what follows, if it was moved on its own, now moves with it
                removeAddedBreak(next);
                // Returns after a single change so the next round measures the new layout.
                return true;
            }
        }
        return false;
    }

    // A code box cut by a page end moves to the next page, and so does the
    // sentence that introduces it (one ending in ":") when the two would
    // be on different pages.
    bool moveCutCodeBox()
    {
        QAbstractTextDocumentLayout* layout = document_.documentLayout();
        // Only frames directly under the root frame are checked, and only those carrying
        // kCodeBoxProperty.
        for (QTextFrame* frame : document_.rootFrame()->childFrames()) {
            QTextFrameFormat format = frame->frameFormat();
            if (!format.boolProperty(kCodeBoxProperty))
                continue;
            const QRectF box = layout->frameBoundingRect(frame);
            // the text before the box, past the empty block the box sits in
            QTextBlock intro = document_.findBlock(frame->firstPosition()).previous();
            // Steps back over blocks holding only whitespace.
            while (intro.isValid() && intro.text().trimmed().isEmpty())
                intro = intro.previous();
            QTextBlockFormat introFormat = intro.blockFormat();
            // Moving the intro is tried first, because the box then follows it onto the new page.
            if (intro.isValid() && intro.text().endsWith(u':') &&
                !(introFormat.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) &&
                pageOf(layout->blockBoundingRect(intro).top()) != pageOf(box.bottom() - 1)) {
                breakBefore(intro);
                // A box forced to a page start in an earlier round would otherwise begin yet
                // another page after its intro, so its own break is dropped.
                if (movedBoxes_.remove(frame)) {
                    format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
                    frame->setFrameFormat(format);
                }
                return true;
            }
            // Only a box shorter than a page is moved; a taller one is cut wherever it starts.
            if (!(format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) &&
                box.height() < content_.height() && pageOf(box.top()) != pageOf(box.bottom() - 1)) {
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                frame->setFrameFormat(format);
                // Remembered so that a later move of its intro can take the break back.
                movedBoxes_.insert(frame);
                return true;
            }
        }
        return false;
    }

    // A paragraph that would leave one line alone at the foot or the head
    // of a page moves whole to the next page.
    bool moveLonelyLine()
    {
        QAbstractTextDocumentLayout* layout = document_.documentLayout();
        for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
            QTextBlockFormat format = block.blockFormat();
            const QTextLayout* lines = block.layout();
            // Skips blocks without a layout, single-line blocks, table cells, and blocks already
            // forced to a page start.
            if (!lines || lines->lineCount() < 2 || QTextCursor(block).currentTable() ||
                format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                continue;
            const qreal top = layout->blockBoundingRect(block).top();
            // Line y positions are relative to the block, so the block's top is added to them.
            const int first = pageOf(top + lines->lineAt(0).y());
            const int last = pageOf(top + lines->lineAt(lines->lineCount() - 1).y());
            if (first == last)
                continue;
            int onFirstPage = 0;
            for (int i = 0; i < lines->lineCount(); ++i)
                onFirstPage += pageOf(top + lines->lineAt(i).y()) == first ? 1 : 0;
            // Example: of 5 lines, a split of 1 and 4 or of 4 and 1 moves the paragraph, while 2
            // and 3 stays. Lines past the first page all count as the rest.
            if (onFirstPage == 1 || lines->lineCount() - onFirstPage == 1) {
                breakBefore(block);
                return true;
            }
        }
        return false;
    }

    // The format is set through a cursor so the document registers the change. Block numbers stay
    // valid because only formats change here, never text.
    void breakBefore(const QTextBlock& block)
    {
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(block).setBlockFormat(format);
        movedBlocks_.insert(block.blockNumber());
    }

    // Only the breaks added here: a chapter's own break stays.
    void removeAddedBreak(const QTextBlock& block)
    {
        // A block missing from movedBlocks_ keeps its policy.
        if (!movedBlocks_.remove(block.blockNumber()))
            return;
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        QTextCursor(block).setBlockFormat(format);
    }

    // Line spacing of the document's default font, in the writer's device pixels.
    qreal lineSpacing() const
    {
        return QFontMetricsF(document_.defaultFont(), &writer_).lineSpacing();
    }

    qreal contentsLineHeight() const
    {
        // A contents row is 1.6 times the height of the 10.5-point font.
        return QFontMetricsF(FontOf(10.5), &writer_).height() * 1.6;
    }

    int contentsLinesPerPage() const
    {
        // Space under the contents title, 2.5 times its font height; paintContents reserves the
        // same amount.
        const qreal titleSpace = QFontMetricsF(FontOf(20, true), &writer_).height() * 2.5;
        // At least one row per page, so the division and modulo that use it never divide by zero.
        return std::max(1, int((content_.height() - titleSpace) / contentsLineHeight()));
    }

    int contentsPageCount() const
    {
        const int perPage = contentsLinesPerPage();
        // Rounds up and never returns less than one: 45 headings at 30 per page give (45 + 29) /
        // 30 = 2.
        return std::max(1, int((headings_.size() + perPage - 1) / perPage));
    }

    // The last level-1 heading, in headings_ order, that starts on or before the page; empty
    // before the first chapter.
    QString chapterOn(int page) const
    {
        QString chapter;
        for (const ManualHeading& heading : headings_) {
            if (heading.level == 1 && pageOf(blockRect(heading.blockNumber).top()) <= page)
                chapter = heading.text;
        }
        return chapter;
    }

    // Accent bands 8 mm high run across the top and bottom. The icon is a centred 38 mm square at
    // 70 mm from the top; without a valid icon the text starts at 70 mm.
    void paintTitle(QPainter& painter, const ManualTexts& texts)
    {
        const qreal width = page_.width();
        painter.fillRect(QRectF(0, 0, width, Mm(8)), kAccent);
        qreal y = Mm(70);
        if (!texts.iconFile.isEmpty()) {
            QSvgRenderer icon(texts.iconFile);
            if (icon.isValid()) {
                const qreal side = Mm(38);
                icon.render(&painter, QRectF((width - side) / 2, y, side, side));
                y += side + Mm(14);
            }
        }
        // Each call draws one centred line and moves the shared y past it plus the gap.
        auto centred = [&](const QString& text, const QFont& font, const QColor& colour,
                           qreal gapAfter) {
            painter.setFont(font);
            painter.setPen(colour);
            const qreal height = QFontMetricsF(font, &writer_).height();
            painter.drawText(QRectF(0, y, width, height), Qt::AlignHCenter | Qt::AlignTop, text);
            y += height + gapAfter;
        };
        centred(texts.programName, FontOf(30, true), kAccent, Mm(6));
        centred(texts.subtitle, FontOf(18), kInk, Mm(4));
        centred(texts.version, FontOf(12), kMuted, 0);
        painter.fillRect(QRectF(0, page_.height() - Mm(8), width, Mm(8)), kAccent);
    }

    // Headings fill perPage rows a page, and a new page begins at each multiple of perPage.
    void paintContents(QPainter& painter, const ManualTexts& texts, int firstTextPage, int total)
    {
        const int perPage = contentsLinesPerPage();
        for (qsizetype i = 0; i < headings_.size(); ++i) {
            const int line = int(i % perPage);
            if (line == 0) {
                writer_.newPage();
                // The title is page 1, so the first contents page prints 2.
                paintFooter(painter, texts, 2 + int(i / perPage), total);
                painter.setFont(FontOf(20, true));
                painter.setPen(kAccent);
                painter.drawText(
                    QRectF(content_.left(), content_.top(), content_.width(), content_.height()),
                    Qt::AlignLeft | Qt::AlignTop, texts.contents);
            }
            const ManualHeading& heading = headings_[i];
            const qreal titleSpace = QFontMetricsF(FontOf(20, true), &writer_).height() * 2.5;
            const QRectF row(content_.left(),
                             content_.top() + titleSpace + line * contentsLineHeight(),
                             content_.width(), contentsLineHeight());
            const QFont font = FontOf(heading.level == 1 ? 10.5 : 10, heading.level == 1);
            painter.setFont(font);
            painter.setPen(heading.level == 1 ? kInk : kMuted);
            const qreal indent = heading.level == 1 ? 0 : Mm(7);
            // The heading's text page plus firstTextPage, plus one to give a one-based number.
            const QString number =
                QString::number(firstTextPage + pageOf(blockRect(heading.blockNumber).top()) + 1);
            const QFontMetricsF metrics(font, &writer_);
            const qreal numberWidth = metrics.horizontalAdvance(number);
            const qreal titleWidth = metrics.horizontalAdvance(heading.text);
            painter.drawText(row.adjusted(indent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             heading.text);
            painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, number);
            // dot leaders between the title and its page
            const qreal dotsFrom = row.left() + indent + titleWidth + Mm(2);
            const qreal dotsTo = row.right() - numberWidth - Mm(2);
            const qreal dot = metrics.horizontalAdvance(QStringLiteral(". "));
            painter.setPen(kMuted);
            // Dots are placed from the number leftwards, so the last dot sits the same gap before
            // every number; a title too wide to leave room gets none.
            for (qreal x = dotsTo - dot; x > dotsFrom; x -= dot)
                painter.drawText(QRectF(x, row.top(), dot, row.height()),
                                 Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("."));
        }
    }

    void paintRunningHeader(QPainter& painter, const ManualTexts& texts, const QString& chapter)
    {
        const QFont font = FontOf(8);
        painter.setFont(font);
        painter.setPen(kMuted);
        const qreal height = QFontMetricsF(font, &writer_).height();
        // Sits 9 mm above the content area.
        const QRectF line(content_.left(), Mm(kTopMm) - Mm(9), content_.width(), height);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                         texts.programName + QStringLiteral(" \u00b7 ") + texts.subtitle);
        painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, chapter);
        painter.setPen(QPen(kAccent, Mm(0.25)));
        // A rule 1.5 mm under the header text.
        painter.drawLine(QPointF(content_.left(), line.bottom() + Mm(1.5)),
                         QPointF(content_.right(), line.bottom() + Mm(1.5)));
    }

    void paintFooter(QPainter& painter, const ManualTexts& texts, int number, int total)
    {
        const QFont font = FontOf(8);
        painter.setFont(font);
        painter.setPen(kMuted);
        const qreal height = QFontMetricsF(font, &writer_).height();
        // Sits 9 mm below the content area.
        const QRectF line(content_.left(), page_.height() - Mm(kBottomMm) + Mm(9), content_.width(),
                          height);
        painter.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter,
                         texts.pageFooter.arg(number).arg(total));
    }

    QTextDocument& document_;
    QPdfWriter& writer_;
    QRectF page_;
    QRectF content_;
    QList<ManualHeading> headings_;
    // The page breaks added to keep things together.
    QSet<int> movedBlocks_;
    // Code boxes given a forced break by moveCutCodeBox; the pointers refer to the document's own
    // frames.
    QSet<QTextFrame*> movedBoxes_;
};

} // namespace

// Zero writer margins leave every margin to Pages. The resolution is set before Pages reads the
// page size.
bool WriteManualPdf(QTextDocument& document, const ManualTexts& texts, const QString& pdfFile,
                    QString& error)
{
    QPdfWriter writer(pdfFile);
    writer.setResolution(kDotsPerInch);
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setTitle(texts.programName + QStringLiteral(" \u2013 ") + texts.subtitle);
    writer.setCreator(texts.programName);
    // The caller's document itself is restyled and repaginated here.
    Pages pages(document, writer);
    if (!pages.write(texts)) {
        error = pdfFile + QStringLiteral(": cannot be written");
        return false;
    }
    return true;
}
