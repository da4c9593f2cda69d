#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace folivar::search {

// One node of the result tree: its key (unique in the tree; the first letter
// tells its kind), the text shown, the tag the details show, its pictures
// (indexes into the record-type pictures) and whether it is shown open.
struct ResultNode {
    QString key;
    QString text;
    QString tag;
    int image = 0;
    int selectedImage = 0;
    bool expanded = false;
    int index = 0;  // place in the order the nodes were added, from 1
    ResultNode* parent = nullptr;
    std::vector<ResultNode*> children;
};

// The hits of a search and their details as a tree: first-level nodes kept
// in the order of their texts when the tree is sorted, children in the
// order they were added. A model, so that a tree view shows it as it grows.
class ResultTree final : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role { KeyRole = Qt::UserRole + 1, TagRole };
    using PictureSource = std::function<QIcon(int picture)>;

    explicit ResultTree(QObject* parent = nullptr);
    ~ResultTree() override;

    void setPictureSource(PictureSource source);

    // Removes every node.
    void clear();
    void setSorted(bool sorted) { sorted_ = sorted; }

    // Adds a node as the last child of `parent` (nullptr: at the first level,
    // in its place by text when the tree is sorted). Returns nullptr and adds
    // nothing when the key is taken.
    ResultNode* add(ResultNode* parent, const QString& key, const QString& text, int image, int selectedImage);

    // A node that groups others below it: added with one picture and shown
    // open or closed when its key is new, left as it is otherwise. Returns the
    // node with that key.
    ResultNode* addGroup(ResultNode* parent, const QString& key, const QString& text, int picture, bool open);

    ResultNode* find(const QString& key) const;
    // The node added as the index-th (from 1); nullptr when there is none.
    ResultNode* node(int index) const;
    int nodeCount() const { return int(nodes_.size()); }
    const std::vector<ResultNode*>& firstLevel() const { return roots_; }

    ResultNode* selected() const { return selected_; }
    void select(ResultNode* node);
    void setExpanded(ResultNode* node, bool expanded);

    QModelIndex indexOf(const ResultNode* node) const;
    ResultNode* nodeAt(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

signals:
    // The tree's selected node changed (nullptr: none).
    void selectionChanged(folivar::search::ResultNode* node);
    // A node is to be shown open or closed.
    void expansionChanged(const QModelIndex& index, bool expanded);

private:
    const std::vector<ResultNode*>& siblingsOf(const ResultNode* node) const;
    QIcon pictureOf(const ResultNode& node) const;

    std::vector<std::unique_ptr<ResultNode>> nodes_;
    std::vector<ResultNode*> roots_;
    QHash<QString, ResultNode*> byKey_;
    ResultNode* selected_ = nullptr;
    bool sorted_ = false;
    PictureSource pictures_;
    mutable QHash<quint64, QIcon> icons_;
};

} // namespace folivar::search
