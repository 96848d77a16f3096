/*
 * Keeps the parameter tree as one flat vector of nodes, where each node's id is its position in
 * that vector. Each model index carries its node id as internalId, and each node stores its parent
 * id and its row, so index() and parent() work without searching the tree. Rows are built inside a
 * single model reset: BeginBuild, then AddRow for each row with parents before children, then
 * EndBuild. During the build, byKey_ records each row that has a value link, so later value
 * changes reach their row by one hash look-up. Every markup change goes through setMarkup, which
 * emits dataChanged for that row only when the text actually differs.
 */
#include "ui/editor/ParamTreeModel.h"

#include "ui/editor/ParamMarkup.h"

namespace {

// The row as plain text, for accessibility and for tools reading the view.
QString PlainText(const QString& markup)
{
    // Drops everything between '<' and '>' and keeps the rest, then unescapes and collapses
    // whitespace. For example, "<b>Gain</b>  = <i>5</i>" becomes "Gain = 5". Unescaping comes
    // after the tag scan, so an escaped angle bracket in the text is never taken for a tag.
    QString text;
    text.reserve(markup.size());
    bool inTag = false;
    for (const QChar c : markup) {
        if (c == u'<')
            inTag = true;
        else if (c == u'>')
            inTag = false;
        else if (!inTag)
            text += c;
    }
    return ParamMarkup::Unescape(text).simplified();
}

} // namespace

ParamTreeModel::ParamTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

void ParamTreeModel::BeginBuild()
{
    // The reset begins before the vectors are cleared, so views drop their indexes before the ids
    // become meaningless. The matching endResetModel is in EndBuild, so AddRow belongs between the
    // two calls.
    beginResetModel();
    nodes_.clear();
    topLevel_.clear();
    byKey_.clear();
}

int ParamTreeModel::AddRow(int parentRow, const QString& markup, TParametr* parameter)
{
    // The new id is the node's position in nodes_. parentRow must be an id returned earlier by
    // AddRow in the same build, because it indexes nodes_ directly.
    const int id = int(nodes_.size());
    std::vector<int>& siblings =
        parentRow < 0 ? topLevel_ : nodes_[std::size_t(parentRow)].children;
    Node node;
    node.markup = markup;
    node.parameter = parameter;
    node.parent = parentRow;
    // The row is the number of siblings added before this one, so a parent's third child gets row
    // 2. This is the row that index() and parent() report.
    node.row = int(siblings.size());
    siblings.push_back(id);
    nodes_.push_back(std::move(node));
    // Only rows whose markup has a value link can be reached by key. QHash::insert replaces an
    // existing entry, so if a key repeats, the last row added with it wins.
    if (const auto link = ParamMarkup::FindValueLink(markup))
        byKey_.insert(link->key, id);
    return id;
}

void ParamTreeModel::EndBuild()
{
    endResetModel();
}

QModelIndex ParamTreeModel::IndexOfKey(const QString& key) const
{
    const auto found = byKey_.constFind(key);
    return found == byKey_.cend() ? QModelIndex() : indexOfNode(*found);
}

QString ParamTreeModel::ValueText(const QString& key) const
{
    const auto found = byKey_.constFind(key);
    if (found == byKey_.cend())
        return {};
    // The value is not stored on its own; it is parsed again from the row's markup on each call.
    const auto link = ParamMarkup::FindValueLink(nodes_[std::size_t(*found)].markup);
    return link ? link->value : QString();
}

bool ParamTreeModel::SetValueText(const QString& key, const QString& text)
{
    const auto found = byKey_.constFind(key);
    if (found == byKey_.cend())
        return false;
    const int id = *found;
    // This returns true even when the new text equals the old one; in that case setMarkup emits
    // nothing.
    setMarkup(id, ParamMarkup::WithValue(nodes_[std::size_t(id)].markup, text));
    return true;
}

void ParamTreeModel::UpdateValue(const QString& key, const QString& text)
{
    const QModelIndex node = IndexOfKey(key);
    if (!node.isValid())
        return;
    // The old text is read before it is replaced, so the signal carries both texts. The signal is
    // emitted whenever the key exists, even if the text is unchanged.
    const QString oldText = ValueText(key);
    SetValueText(key, text);
    emit ParamChanged(node, key, oldText, text);
}

TParametr* ParamTreeModel::Parameter(const QModelIndex& index) const
{
    const Node* node = nodeOf(index);
    return node ? node->parameter : nullptr;
}

QString ParamTreeModel::Markup(const QModelIndex& index) const
{
    const Node* node = nodeOf(index);
    return node ? node->markup : QString();
}

void ParamTreeModel::MarkChanged(const QModelIndex& index)
{
    // internalId is the node id, because index() and indexOfNode() put it there.
    if (const Node* node = nodeOf(index))
        setMarkup(int(index.internalId()), ParamMarkup::MarkedChanged(node->markup));
}

void ParamTreeModel::MarkSent(const std::function<bool(const TParametr*)>& sent)
{
    for (std::size_t id = 0; id < nodes_.size(); ++id) {
        if (ParamMarkup::IsMarkedChanged(nodes_[id].markup) && sent(nodes_[id].parameter))
            setMarkup(int(id), ParamMarkup::MarkedSent(nodes_[id].markup));
    }
}

void ParamTreeModel::MarkChangedWhere(const std::function<bool(const TParametr*)>& changed)
{
    for (std::size_t id = 0; id < nodes_.size(); ++id) {
        // Rows without a parameter are skipped before the test runs, so the test never receives
        // null.
        if (nodes_[id].parameter && changed(nodes_[id].parameter))
            setMarkup(int(id), ParamMarkup::MarkedChanged(nodes_[id].markup));
    }
}

void ParamTreeModel::ForEachRow(const std::function<void(const QModelIndex&)>& f) const
{
    visit(topLevel_, f);
}

void ParamTreeModel::visit(const std::vector<int>& ids,
                           const std::function<void(const QModelIndex&)>& f) const
{
    // This is a pre-order walk: each row, then its whole subtree, then the next sibling. The
    // recursion depth equals the tree's depth.
    for (const int id : ids) {
        f(indexOfNode(id));
        visit(nodes_[std::size_t(id)].children, f);
    }
}

void ParamTreeModel::setMarkup(int id, const QString& markup)
{
    Node& node = nodes_[std::size_t(id)];
    // Markup that is already equal returns early, so repeated marks cause no repaint.
    if (node.markup == markup)
        return;
    node.markup = markup;
    const QModelIndex index = indexOfNode(id);
    emit dataChanged(index, index);
}

const ParamTreeModel::Node* ParamTreeModel::nodeOf(const QModelIndex& index) const
{
    // Rejects indexes from other models, such as the filter proxy, and ids past the end of nodes_.
    if (!index.isValid() || index.model() != this || index.internalId() >= nodes_.size())
        return nullptr;
    return &nodes_[std::size_t(index.internalId())];
}

QModelIndex ParamTreeModel::indexOfNode(int id) const
{
    return createIndex(nodes_[std::size_t(id)].row, 0, quintptr(id));
}

QModelIndex ParamTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    const std::vector<int>* siblings = &topLevel_;
    if (parent.isValid()) {
        const Node* node = nodeOf(parent);
        if (!node)
            return {};
        siblings = &node->children;
    }
    if (row >= int(siblings->size()))
        return {};
    return createIndex(row, 0, quintptr((*siblings)[std::size_t(row)]));
}

QModelIndex ParamTreeModel::parent(const QModelIndex& child) const
{
    const Node* node = nodeOf(child);
    // Top-level rows have parent -1, so they map to the invalid root index.
    if (!node || node->parent < 0)
        return {};
    return indexOfNode(node->parent);
}

int ParamTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(topLevel_.size());
    if (parent.column() != 0)
        return 0;
    const Node* node = nodeOf(parent);
    return node ? int(node->children.size()) : 0;
}

int ParamTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant ParamTreeModel::data(const QModelIndex& index, int role) const
{
    const Node* node = nodeOf(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return PlainText(node->markup);
    case MarkupRole:
        return node->markup;
    case ValueKeyRole: {
        const auto link = ParamMarkup::FindValueLink(node->markup);
        return link ? link->key : QString();
    }
    default:
        return {};
    }
}

Qt::ItemFlags ParamTreeModel::flags(const QModelIndex& index) const
{
    const Node* node = nodeOf(index);
    if (!node)
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The editable flag follows the markup. ItemNeverHasChildren lets views leave out the expand
    // decoration on leaves.
    if (ParamMarkup::IsEditable(node->markup))
        f |= Qt::ItemIsEditable;
    if (node->children.empty())
        f |= Qt::ItemNeverHasChildren;
    return f;
}
