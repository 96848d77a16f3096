/*
 * Matches tree rows against a typed search and the changed-only switch. Query words and row texts
 * both go through Folded, so case and diacritics are ignored. A row matches when each word is a
 * substring of its display text, its parameter's Name or its title. filterAcceptsRow tests the row
 * and then its ancestors, and recursive filtering keeps the ancestors of every accepted row.
 * SourceRowOf unwraps stacked proxies down to the ParamTreeModel.
 */
#include "ui/editor/ParamTreeFilter.h"

#include "model/TParametr.h"
#include "ui/editor/ParamMarkup.h"
#include "ui/editor/ParamTreeModel.h"

namespace {

// Letters folded for searching: lower case, accents dropped, and the
// Polish "ł", which has no decomposition, as "l".
QString Folded(const QString& text)
{
    // Lower-cased first, then decomposed: "ą" becomes "a" plus a combining mark, which the loop
    // drops.
    const QString decomposed = text.toLower().normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        // "ł" has no decomposition, so it is mapped by hand: "Kotłownia" folds to "kotlownia".
        folded += c == u'ł' ? u'l' : c;
    }
    return folded;
}

} // namespace

QStringList SearchWords(const QString& query)
{
    QStringList words;
    // Only spaces split; runs of spaces give no empty words, and a word that folds to nothing is
    // dropped.
    for (const QString& word : query.split(u' ', Qt::SkipEmptyParts)) {
        const QString folded = Folded(word.trimmed());
        if (!folded.isEmpty())
            words << folded;
    }
    return words;
}

bool MatchesWords(const QStringList& words, const QStringList& texts)
{
    // Texts are folded once per call. Different words may match different texts, and an empty word
    // list matches every row.
    QStringList folded;
    for (const QString& text : texts)
        folded << Folded(text);
    for (const QString& word : words) {
        const bool found =
            std::any_of(folded.cbegin(), folded.cend(),
                        [&word](const QString& text) { return text.contains(word); });
        if (!found)
            return false;
    }
    return true;
}

QStringList SearchTextsOf(const QString& plainText, const TParametr* parameter)
{
    QStringList texts{plainText};
    if (parameter)
        texts << parameter->Name << parameter->title;
    return texts;
}

ParamTreeFilter::ParamTreeFilter(QObject* parent) : QSortFilterProxyModel(parent)
{
    // Recursive filtering keeps a parent when any child is accepted; dynamic filtering re-runs the
    // filter when the model's rows change.
    setRecursiveFilteringEnabled(true);
    setDynamicSortFilter(true);
}

void ParamTreeFilter::SetQuery(const QString& query)
{
    // An unchanged query does not re-run the filter.
    if (query == query_)
        return;
    query_ = query;
    words_ = SearchWords(query);
    invalidateFilter();
}

void ParamTreeFilter::SetChangedOnly(bool changedOnly)
{
    if (changedOnly == changedOnly_)
        return;
    changedOnly_ = changedOnly;
    invalidateFilter();
}

bool ParamTreeFilter::Matches(const QModelIndex& sourceIndex) const
{
    const auto* tree = qobject_cast<const ParamTreeModel*>(sourceModel());
    return MatchesWords(words_, SearchTextsOf(sourceIndex.data(Qt::DisplayRole).toString(),
                                              tree ? tree->Parameter(sourceIndex) : nullptr));
}

bool ParamTreeFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    // The changed test applies to the row itself; an unchanged group row still stays when one of
    // its children is accepted.
    if (changedOnly_ &&
        !ParamMarkup::IsMarkedChanged(index.data(ParamTreeModel::MarkupRole).toString()))
        return false;
    if (words_.isEmpty())
        return true;
    // A match on any ancestor accepts the row, so searching a group's name shows all of its
    // members.
    for (QModelIndex row = index; row.isValid(); row = row.parent()) {
        if (Matches(row))
            return true;
    }
    return false;
}

SourceRow SourceRowOf(const QModelIndex& index)
{
    QModelIndex source = index;
    // Each proxy level is mapped in turn, so a filter over a filter also reaches the tree model.
    while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(source.model()))
        source = proxy->mapToSource(source);
    auto* model = qobject_cast<ParamTreeModel*>(const_cast<QAbstractItemModel*>(source.model()));
    if (!model)
        return {};
    return {model, source};
}
