// The editor's search and "Tylko zmienione" (changed only): a filter between
// the tree's model and its view. A row is kept when it matches every word
// of the search (its shown text, its parameter's name and title, its value),
// or when a row above it matches (searching a group's name shows the group);
// with "changed only" it must also be marked changed (red). The rows above
// a kept row stay, so every match is seen inside its group and channel.
//
// The markup strings stay the model: the filter only reads them, and edits
// go to the tree model behind it (SourceRow).
#pragma once

#include <QSortFilterProxyModel>
#include <QStringList>

class ParamTreeModel;
class TParametr;

// The words of a search: split at blanks, compared without regard to case
// or Polish diacritics ("kotlownia" finds "Kotłownia").
QStringList SearchWords(const QString& query);
// Whether every word occurs in one of the texts.
bool MatchesWords(const QStringList& words, const QStringList& texts);
// The texts a row is searched by: its plain text, and its parameter's Name
// and title when it has one.
QStringList SearchTextsOf(const QString& plainText, const TParametr* parameter);

class ParamTreeFilter : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ParamTreeFilter(QObject* parent = nullptr);

    void SetQuery(const QString& query);
    void SetChangedOnly(bool changedOnly);
    QString Query() const { return query_; }
    bool ChangedOnly() const { return changedOnly_; }
    bool Active() const { return !words_.isEmpty() || changedOnly_; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    bool Matches(const QModelIndex& sourceIndex) const;

    QString query_;
    QStringList words_;
    bool changedOnly_ = false;
};

// The tree model behind an index of the tree or of a filter over it, and
// the index in that model; both empty for an index of another model.
struct SourceRow
{
    ParamTreeModel* model = nullptr;
    QModelIndex index;
};
SourceRow SourceRowOf(const QModelIndex& index);
