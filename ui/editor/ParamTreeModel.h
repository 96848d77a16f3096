// The parameter editor's tree as an item model: every row holds its markup
// (ParamMarkup) and refers to the parameter it edits (a parameter-table
// entry, a channel's data entry, or nothing for group rows). Values are
// never copied: the markup shows them and the parameter holds them.
//
// Values are found by their key, one hash look-up, so a change replaces one
// value text without walking the tree. UpdateValue is the tree's value
// entry used by every editor (in-place and popup): it stores the text and
// announces ParamChanged with the old and new text.
#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QString>

#include <functional>
#include <vector>

class TParametr;

class ParamTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Role {
        MarkupRole = Qt::UserRole + 1, // the row's markup
        ValueKeyRole,                  // key of the row's value link, empty without one
    };

    explicit ParamTreeModel(QObject* parent = nullptr);

    // --- building (ParamInit) ----------------------------------------------
    // Between BeginBuild and EndBuild the tree is emptied and rows are added
    // without a signal per row; views see one reset.
    void BeginBuild();
    // Adds a row under `parentRow` (-1: top level); returns the new row's id.
    int AddRow(int parentRow, const QString& markup, TParametr* parameter);
    void EndBuild();

    // --- values by key -------------------------------------------------------
    QModelIndex IndexOfKey(const QString& key) const;
    QString ValueText(const QString& key) const;
    // Replaces the value text shown under key; false when no row has it.
    bool SetValueText(const QString& key, const QString& text);
    // An editor's result: stores it and announces ParamChanged.
    void UpdateValue(const QString& key, const QString& text);

    // --- rows -----------------------------------------------------------------
    TParametr* Parameter(const QModelIndex& index) const;
    QString Markup(const QModelIndex& index) const;
    void MarkChanged(const QModelIndex& index);
    // Every row whose parameter passes the test turns grey again.
    void MarkSent(const std::function<bool(const TParametr*)>& sent);
    // Every row whose parameter passes the test turns red.
    void MarkChangedWhere(const std::function<bool(const TParametr*)>& changed);
    // Every row in tree order (depth first).
    void ForEachRow(const std::function<void(const QModelIndex&)>& visit) const;
    int RowCount() const { return int(nodes_.size()); }

    // --- QAbstractItemModel ----------------------------------------------------
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void ParamChanged(const QModelIndex& node, const QString& key, const QString& oldText,
                      const QString& newText);

private:
    struct Node
    {
        QString markup;
        TParametr* parameter = nullptr;
        int parent = -1;
        int row = 0; // position under its parent
        std::vector<int> children;
    };

    const Node* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOfNode(int id) const;
    void setMarkup(int id, const QString& markup);
    void visit(const std::vector<int>& ids, const std::function<void(const QModelIndex&)>& f) const;

    std::vector<Node> nodes_;
    std::vector<int> topLevel_;
    QHash<QString, int> byKey_;
};
