/*
 * Paints each row of the parameter tree by turning its markup into a QTextDocument, and edits a
 * row's value link in place. Layout is the one place that prepares a row's document: images, font,
 * colour swap, "?" for an empty value, link colouring and width. A fresh document is laid out on
 * every call, so paint, sizeHint, AnchorAt and ValueRect all share one geometry. createEditor
 * picks a widget by the link's class, and setEditorData fills it from the link's value.
 * setModelData sends the result by the link's key to the tree model behind any filter.
 */
#include "ui/editor/ParamTreeDelegate.h"

#include "model/TParametr.h"
#include "ui/editor/ParamTreeFilter.h"
#include "ui/editor/ParamTreeIcons.h"
#include "ui/editor/ParamTreeModel.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Gap between the cell's left edge and the text; sizeHint adds it on both sides.
constexpr int kTextIndent = 4;
// The editor is at least this wide; it starts further left when the value sits near the row's
// right edge.
constexpr int kMinimumEditorWidth = 140;
// Longest name and unit a channel keeps.
constexpr int kChannelNameLength = 16;
constexpr int kChannelUnitLength = 4;
// Drawn in place of the markup's no-editor colour.
const QString kReadableNoEditorColour = QStringLiteral("#7d93ab");

// A link takes the colour of the text around it, as the tree draws it.
void ColourLinksLikeTheirRow(QTextDocument& document)
{
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Reset for each block. It holds the last explicit foreground among the block's plain
        // fragments, so a link takes the colour of the text before it. A link with no coloured
        // text before it keeps the document's link colour.
        QBrush rowColour;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isAnchor()) {
                if (format.hasProperty(QTextFormat::ForegroundBrush))
                    rowColour = format.foreground();
                continue;
            }
            if (rowColour.style() == Qt::NoBrush)
                continue;
            // Selects exactly the link fragment and merges only a foreground, so the anchor's href
            // stays intact.
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            QTextCharFormat colour;
            colour.setForeground(rowColour);
            cursor.mergeCharFormat(colour);
        }
    }
}

// x of the first link character in the document, -1 without a link.
qreal LinkX(const QTextDocument& document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isAnchor())
                continue;
            // Position inside the block; the block layout's own offset is added to the line's x,
            // which gives the x in document coordinates.
            const int position = fragment.position() - block.position();
            const QTextLine line = block.layout()->lineForTextPosition(position);
            if (!line.isValid())
                return -1;
            return block.layout()->position().x() + line.cursorToX(position);
        }
    }
    return -1;
}

// The row's parameter, also when the view shows the tree through its filter.
const TParametr* ParameterOf(const QModelIndex& index)
{
    // SourceRowOf maps through any filters; without a ParamTreeModel behind the index the result
    // is nullptr.
    const SourceRow row = SourceRowOf(index);
    return row.model ? row.model->Parameter(row.index) : nullptr;
}

} // namespace

ParamTreeDelegate::ParamTreeDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
    // Drawn once, at the application's device pixel ratio when the delegate is made, and shared by
    // every row's document.
    for (int i = 0; i < ParamMarkup::kRowImageCount; ++i)
        images_[std::size_t(i)] = ParamTreeIcon(ParamMarkup::RowImage(i), qApp->devicePixelRatio());
}

QPointF ParamTreeDelegate::Layout(QTextDocument& document, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    // Registered before setHtml, so the markup's img sources "idx:0" to "idx:3" find their images.
    for (int i = 0; i < ParamMarkup::kRowImageCount; ++i)
        document.addResource(QTextDocument::ImageResource,
                             QUrl(ParamMarkup::ImageSource(ParamMarkup::RowImage(i))),
                             images_[std::size_t(i)]);
    document.setDefaultFont(option.font);
    document.setDocumentMargin(0);
    QString markup = index.data(ParamTreeModel::MarkupRole).toString();
    // Only the drawn copy is changed; the model's string keeps the no-editor colour that
    // IsEditable looks for.
    markup.replace(ParamMarkup::kNoEditorColour, kReadableNoEditorColour);
    // An empty value is drawn as "?", which also leaves something to click.
    if (const auto link = ParamMarkup::FindValueLink(markup); link && link->value.isEmpty())
        markup = ParamMarkup::WithValue(markup, QStringLiteral("?"));
    document.setHtml(markup);
    ColourLinksLikeTheirRow(document);
    const qreal width = option.rect.width() - kTextIndent;
    // A width of 0 or less, which sizeHint passes, becomes -1, meaning no wrapping, so idealWidth
    // is the one-line width.
    document.setTextWidth(width > 0 ? width : -1);
    const qreal height = document.size().height();
    // Centred vertically: a 32 px cell and a 20 px document give the text a top offset of 6.
    return {qreal(option.rect.left() + kTextIndent),
            option.rect.top() + (option.rect.height() - height) / 2};
}

void ParamTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    // The style draws background, selection and focus with the text cleared, so the item's display
    // text is not drawn under the document.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    QTextDocument document;
    const QPointF topLeft = Layout(document, option, index);
    painter->save();
    painter->translate(topLeft);
    // Coordinates are already translated, so the clip is a cell-sized rectangle from the
    // document's corner.
    painter->setClipRect(QRectF(0, 0, option.rect.width(), option.rect.height()));
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = option.palette;
    context.palette.setColor(QPalette::Text, option.palette.color(QPalette::Text));
    document.documentLayout()->draw(painter, context);
    painter->restore();
}

QSize ParamTreeDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    QTextDocument document;
    QStyleOptionViewItem unbounded = option;
    // Width 0 makes Layout lay the text out unwrapped. The height is always kRowHeight, whatever
    // the document's height.
    unbounded.rect.setWidth(0);
    Layout(document, unbounded, index);
    return {int(document.idealWidth()) + kTextIndent * 2, kRowHeight};
}

QString ParamTreeDelegate::AnchorAt(const QStyleOptionViewItem& option, const QModelIndex& index,
                                    const QPoint& pos) const
{
    QTextDocument document;
    const QPointF topLeft = Layout(document, option, index);
    // anchorAt takes document coordinates, so the point is shifted by Layout's corner; the href it
    // returns is the value key.
    return document.documentLayout()->anchorAt(QPointF(pos) - topLeft);
}

QRect ParamTreeDelegate::ValueRect(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    QTextDocument document;
    const QPointF topLeft = Layout(document, option, index);
    const qreal x = LinkX(document);
    // Example: a row from x 0 and 400 px wide, with its value at 300, gives 298. This is capped at
    // right 399 minus 140, which is 259, so the editor starts at 259. Without a link the editor
    // spans the whole row.
    int left = x < 0 ? option.rect.left() : int(topLeft.x() + x) - 2;
    left = std::min(left, option.rect.right() - kMinimumEditorWidth);
    QRect rect = option.rect.adjusted(0, 2, 0, -2);
    rect.setLeft(std::max(left, option.rect.left()));
    return rect;
}

QWidget* ParamTreeDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                         const QModelIndex& index) const
{
    const QString markup = index.data(ParamTreeModel::MarkupRole).toString();
    const auto link = ParamMarkup::FindValueLink(markup);
    // A row without a link, or one drawn in the no-editor colour, gets no editor; a "CUSTOM" link
    // gets none either, since neither branch below matches it.
    if (!link || !ParamMarkup::IsEditable(markup))
        return nullptr;
    QWidget* editor = nullptr;
    if (link->cls == QLatin1String("MENU")) {
        auto* list = new QComboBox(parent);
        list->addItems(ParamMarkup::MenuItems(link->props));
        // A choice picked from the list is the edit; no Enter needed after it.
        auto* self = const_cast<ParamTreeDelegate*>(this);
        connect(list, &QComboBox::activated, self, [self, list] {
            emit self->commitData(list);
            emit self->closeEditor(list, QAbstractItemDelegate::NoHint);
        });
        editor = list;
    } else if (link->cls == QLatin1String("EDIT")) {
        auto* line = new QLineEdit(parent);
        // "NAME" and "UNIT" limit channel names and units. A "string" value is limited to its
        // parameter's size when that is positive; other values are unlimited.
        if (link->props == QLatin1String("NAME"))
            line->setMaxLength(kChannelNameLength);
        else if (link->props == QLatin1String("UNIT"))
            line->setMaxLength(kChannelUnitLength);
        else if (const TParametr* p = ParameterOf(index);
                 link->props == QLatin1String("string") && p && p->size > 0)
            line->setMaxLength(p->size);
        editor = line;
    }
    if (editor) {
        editor->setObjectName(QStringLiteral("ParamValueEditor"));
        editor->setAccessibleName(index.data(Qt::AccessibleTextRole).toString());
        // Filled background keeps the painted row text from showing through the editor.
        editor->setAutoFillBackground(true);
    }
    return editor;
}

void ParamTreeDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const auto link = ParamMarkup::FindValueLink(index.data(ParamTreeModel::MarkupRole).toString());
    if (!link)
        return;
    if (auto* list = qobject_cast<QComboBox*>(editor))
        list->setCurrentIndex(list->findText(link->value));
    else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(link->value);
        // Selected so that typing replaces the whole value.
        line->selectAll();
    }
}

void ParamTreeDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const
{
    Q_UNUSED(model); // the view's model may be the filter: values go to the tree model
    // The value is sent by the link's key to the tree model found behind any filter.
    ParamTreeModel* tree = SourceRowOf(index).model;
    const auto link = ParamMarkup::FindValueLink(index.data(ParamTreeModel::MarkupRole).toString());
    if (!tree || !link)
        return;
    if (auto* list = qobject_cast<QComboBox*>(editor))
        tree->UpdateValue(link->key, list->currentText());
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        tree->UpdateValue(link->key, line->text());
}

void ParamTreeDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const
{
    // The same rectangle as ValueRect, so the editor covers the value part of the row.
    editor->setGeometry(ValueRect(option, index));
}
