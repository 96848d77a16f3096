/*
 * Reads a Markdown manual into a QTextDocument and restyles it for print. ReadManual parses the
 * file in the GitHub dialect with the body font as the default. StyleManual first sets each
 * block's spacing and each heading's look, then styles every table, and last moves each run of
 * code lines into a shaded one-cell table. Headings then lists the chapter and section headings
 * with their block numbers. StyleManual stores the device scale in a file-wide variable that
 * Pixels reads, so every spacing value follows the scale of the latest StyleManual call.
 */
#include "ManualDocument.h"

#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

namespace {

const QString kBodyFont = QStringLiteral("DejaVu Sans");
const QString kCodeFont = QStringLiteral("DejaVu Sans Mono");
constexpr qreal kBodyPoints = 10;
const QColor kHeadingColour(0x1f, 0x3a, 0x66);
const QColor kRuleColour(0xb8, 0xc2, 0xd0);
const QColor kTableHeaderGround(0xe6, 0xec, 0xf4);
const QColor kCodeGround(0xf2, 0xf4, 0xf7);

// Size and spacing in points. Pixels converts the spacing for the device.
struct HeadingStyle
{
    qreal points;
    qreal spaceAbove; // in points
    qreal spaceBelow;
};

// Levels 1 and 2 have their own styles. Every deeper level shares the smallest one.
HeadingStyle StyleOfLevel(int level)
{
    switch (level) {
    case 1:
        return {20, 0, 12};
    case 2:
        return {14, 16, 6};
    default:
        return {11.5, 12, 4};
    }
}

// Margins, padding and spacing are in the paint device's pixels.
qreal pixelsPerPoint = 1;

// With 4 pixels per point, the 6-point paragraph gap becomes 24 pixels.
qreal Pixels(qreal points)
{
    return points * pixelsPerPoint;
}

// Lines of a code block (Markdown's fenced or indented code).
bool IsCode(const QTextBlock& block)
{
    // Any block with non-breakable lines counts as code, whatever produced it.
    return block.blockFormat().nonBreakableLines();
}

// Each run of code lines moves into a one-cell table, which gives it a
// shaded box with room around the text (a block's own background has none).
void BoxCodeBlocks(QTextDocument& document)
{
    // Adjacent code blocks join one run, so code blocks 4, 5, 6 and 9 give the runs (4,6) and
    // (9,9).
    QList<std::pair<int, int>> runs; // first and last block number
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!IsCode(block))
            continue;
        if (!runs.isEmpty() && runs.last().second + 1 == block.blockNumber())
            runs.last().second = block.blockNumber();
        else
            runs.append({block.blockNumber(), block.blockNumber()});
    }
    QTextCharFormat code;
    code.setFontFamilies({kCodeFont});
    code.setFontPointSize(kBodyPoints - 1);
    QTextBlockFormat line;
    line.setNonBreakableLines(true);
    QTextTableFormat box;
    box.setBorder(0);
    box.setCellPadding(Pixels(5));
    box.setCellSpacing(0);
    box.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    box.setBottomMargin(Pixels(8));
    box.setProperty(kCodeBoxProperty, true);
    // from the last run back, so the block numbers of the earlier ones hold
    for (auto run = runs.crbegin(); run != runs.crend(); ++run) {
        const QTextBlock first = document.findBlockByNumber(run->first);
        const QTextBlock last = document.findBlockByNumber(run->second);
        QTextCursor cursor(first);
        // A block's length includes its separator, so -1 stops the selection before the last
        // block's separator.
        cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
        // selectedText joins the blocks with U+2029, so splitting on it gives the lines back one
        // per block.
        const QStringList lines = cursor.selectedText().split(QChar::ParagraphSeparator);
        cursor.removeSelectedText();
        // The block left behind loses the non-breakable flag, so it is no longer taken for code.
        cursor.setBlockFormat(QTextBlockFormat());
        QTextTable* table = cursor.insertTable(1, 1, box);
        // the cell is shaded, not the table: a table's ground would also
        // cover the room left at the foot of a page when the box moves on
        QTextCharFormat ground;
        ground.setBackground(kCodeGround);
        table->cellAt(0, 0).setFormat(ground);
        QTextCursor cell = table->cellAt(0, 0).firstCursorPosition();
        // The first line fills the cell's existing block, and each later line gets a new block.
        // Every line keeps the non-breakable format, so the boxed lines still count as code.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                cell.insertBlock(line);
            else
                cell.setBlockFormat(line);
            cell.insertText(lines[i], code);
        }
    }
}

// Headings get spacing, size, bold and colour. Code blocks are left for BoxCodeBlocks. Every other
// block gets a bottom margin and a line height chosen by whether it sits in a table or a list.
void StyleBlock(QTextBlock block)
{
    QTextCursor cursor(block);
    QTextBlockFormat format = block.blockFormat();
    const int level = format.headingLevel();
    if (level > 0) {
        const HeadingStyle style = StyleOfLevel(level);
        format.setTopMargin(Pixels(style.spaceAbove));
        format.setBottomMargin(Pixels(style.spaceBelow));
        // Block 0 gets no page break, since nothing comes before it.
        if (level == 1 && block.blockNumber() > 0)
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.setBlockFormat(format);
        QTextCharFormat characters;
        characters.setFontPointSize(style.points);
        characters.setFontWeight(QFont::Bold);
        characters.setForeground(kHeadingColour);
        cursor.select(QTextCursor::BlockUnderCursor);
        cursor.movePosition(QTextCursor::StartOfBlock);
        // Moving the cursor clears any selection, and the anchor then spans the block's text from
        // start to end. mergeCharFormat adds size, weight and colour while keeping the rest of the
        // text's format.
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(characters);
        return;
    }
    if (IsCode(block))
        return; // boxed later
    // paragraphs apart, list items (but the last) and table cells close together
    const bool inTable = cursor.currentTable() != nullptr;
    const QTextList* list = block.textList();
    // Item numbers start at 0. In a three-item list, items 0 and 1 get 2.5 points below, and item
    // 2 gets the 6-point paragraph gap before the next block.
    const bool inList = list && list->itemNumber(block) + 1 < list->count();
    format.setTopMargin(0);
    format.setBottomMargin(Pixels(inTable ? 0 : inList ? 2.5 : 6));
    // The values are percentages of the normal line height.
    format.setLineHeight(inTable ? 110 : 118, QTextBlockFormat::ProportionalHeight);
    cursor.setBlockFormat(format);
}

// Gives a table full width, single collapsed rules and cell padding, and marks its first row as
// the header row with a shaded ground in each cell.
void StyleTable(QTextTable& table)
{
    QTextTableFormat format = table.format();
    format.setBorder(1);
    format.setBorderBrush(kRuleColour);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellPadding(Pixels(3.5));
    format.setCellSpacing(0);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setTopMargin(Pixels(2));
    format.setBottomMargin(Pixels(10));
    format.setHeaderRowCount(1);
    table.setFormat(format);
    for (int column = 0; column < table.columns(); ++column) {
        QTextTableCell cell = table.cellAt(0, column);
        QTextCharFormat ground = cell.format();
        ground.setBackground(kTableHeaderGround);
        cell.setFormat(ground);
    }
}

// Walks nested frames depth first, so tables inside other frames are styled too.
void StyleFrames(QTextFrame* frame)
{
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child))
            StyleTable(*table);
        StyleFrames(child);
    }
}

} // namespace

std::unique_ptr<QTextDocument> ReadManual(const QString& markdownFile, QString& error)
{
    QFile file(markdownFile);
    if (!file.open(QIODevice::ReadOnly)) {
        error = markdownFile + QStringLiteral(": ") + file.errorString();
        return nullptr;
    }
    auto document = std::make_unique<QTextDocument>();
    QFont font(kBodyFont);
    font.setPointSizeF(kBodyPoints);
    document->setDefaultFont(font);
    // The whole file is decoded as UTF-8. Text left unstyled keeps the default font set above.
    document->setMarkdown(QString::fromUtf8(file.readAll()), QTextDocument::MarkdownDialectGitHub);
    return document;
}

void StyleManual(QTextDocument& document, qreal devicePixelsPerPoint)
{
    // File-wide, so it applies to every Pixels call until StyleManual is called again.
    pixelsPerPoint = devicePixelsPerPoint;
    document.setDocumentMargin(0);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        StyleBlock(block);
    StyleFrames(document.rootFrame());
    // Boxing runs after StyleFrames, so the code boxes keep their borderless format instead of
    // getting rules and a header row.
    BoxCodeBlocks(document);
}

// Returns only levels 1 and 2, in document order. Block numbers refer to the document as it stands
// when this is called.
QList<ManualHeading> Headings(const QTextDocument& document)
{
    QList<ManualHeading> headings;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level == 1 || level == 2)
            headings.append({level, block.text(), block.blockNumber()});
    }
    return headings;
}
