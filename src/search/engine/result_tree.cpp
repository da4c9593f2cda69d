/*
 * Stores the nodes of the result tree and presents them as a one-column item model. One vector
 * owns the nodes in the order they were added, while the first-level list, the child lists and the
 * key hash hold plain pointers to them, so such a pointer is good until clear. Nodes enter through
 * add, which keeps these structures in step between the row insertion calls. Views read them back
 * through index, parent and data, with the node's address carried in each model index.
 */
#include "result_tree.h"

#include <algorithm>

namespace folivar::search {

ResultTree::ResultTree(QObject* parent) : QAbstractItemModel(parent) {}

ResultTree::~ResultTree() = default;

void ResultTree::setPictureSource(PictureSource source)
{
    pictures_ = std::move(source);
    // The cached icons came from the former source, and pictureOf would go on returning them.
    icons_.clear();
}

void ResultTree::clear()
{
    // Every node pointer dangles once nodes_ is emptied, those inside model indexes included. The
    // reset makes views drop their indexes, and selected_ is nulled before anyone is told.
    beginResetModel();
    roots_.clear();
    byKey_.clear();
    nodes_.clear();
    selected_ = nullptr;
    endResetModel();
    emit selectionChanged(nullptr);
}

ResultNode* ResultTree::add(ResultNode* parent, const QString& key, const QString& text, int image, int selectedImage)
{
    if (byKey_.contains(key))
        return nullptr;
    auto owned = std::make_unique<ResultNode>();
    ResultNode* node = owned.get();
    node->key = key;
    node->text = text;
    node->image = image;
    node->selectedImage = selectedImage;
    // Taken before the node joins nodes_, so the first node gets 1 and node(1) finds it in slot 0.
    node->index = int(nodes_.size()) + 1;
    node->parent = parent;

    std::vector<ResultNode*>& siblings = parent ? parent->children : roots_;
    auto place = siblings.end();
    // An upper bound places a new text after those equal to it, so hits with the same text stay in
    // the order they were added: with "Ada", "ada" and "Bo" present, "ADA" goes to row 2. The
    // binary search needs the list in order already, and setSorted does not rearrange it, so
    // sorting is to be chosen before the first node is added.
    if (!parent && sorted_)
        place = std::upper_bound(siblings.begin(), siblings.end(), text, [](const QString& t, const ResultNode* n) {
            return QString::compare(t, n->text, Qt::CaseInsensitive) < 0;
        });
    // The row is worked out first because beginInsertRows must be called before the list changes,
    // and the insertion then invalidates the iterator.
    const int row = int(place - siblings.begin());
    beginInsertRows(indexOf(parent), row, row);
    siblings.insert(place, node);
    byKey_.insert(key, node);
    nodes_.push_back(std::move(owned));
    endInsertRows();
    return node;
}

ResultNode* ResultTree::addGroup(ResultNode* parent, const QString& key, const QString& text, int picture, bool open)
{
    ResultNode* group = add(parent, key, text, picture, picture);
    // A null result means the key is taken; the node that has it keeps its parent, text and open
    // state.
    if (!group)
        return find(key);
    setExpanded(group, open);
    return group;
}

ResultNode* ResultTree::find(const QString& key) const
{
    return byKey_.value(key, nullptr);
}

ResultNode* ResultTree::node(int index) const
{
    if (index < 1 || index > int(nodes_.size()))
        return nullptr;
    return nodes_[std::size_t(index - 1)].get();
}

void ResultTree::select(ResultNode* node)
{
    selected_ = node;
    // Sent even when the same node is selected again.
    emit selectionChanged(node);
}

void ResultTree::setExpanded(ResultNode* node, bool expanded)
{
    if (!node)
        return;
    node->expanded = expanded;
    emit expansionChanged(indexOf(node), expanded);
}

const std::vector<ResultNode*>& ResultTree::siblingsOf(const ResultNode* node) const
{
    return node->parent ? node->parent->children : roots_;
}

QModelIndex ResultTree::indexOf(const ResultNode* node) const
{
    if (!node)
        return {};
    const auto& siblings = siblingsOf(node);
    // The row is not stored in the node but searched for among its siblings, so insertions in the
    // middle need no renumbering; the cost grows with the number of siblings.
    const auto found = std::find(siblings.begin(), siblings.end(), node);
    return createIndex(int(found - siblings.begin()), 0, const_cast<ResultNode*>(node));
}

ResultNode* ResultTree::nodeAt(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<ResultNode*>(index.internalPointer()) : nullptr;
}

QModelIndex ResultTree::index(int row, int column, const QModelIndex& parent) const
{
    const auto& siblings = parent.isValid() ? nodeAt(parent)->children : roots_;
    if (column != 0 || row < 0 || row >= int(siblings.size()))
        return {};
    return createIndex(row, 0, siblings[std::size_t(row)]);
}

QModelIndex ResultTree::parent(const QModelIndex& child) const
{
    const ResultNode* node = nodeAt(child);
    return node ? indexOf(node->parent) : QModelIndex();
}

int ResultTree::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    return int(parent.isValid() ? nodeAt(parent)->children.size() : roots_.size());
}

int ResultTree::columnCount(const QModelIndex&) const
{
    return 1;
}

QIcon ResultTree::pictureOf(const ResultNode& node) const
{
    if (!pictures_)
        return {};
    // Both picture numbers are packed into one cache key: image 3 with selected image 5 gives 3 *
    // 2^32 + 5. Narrowing to 32 bits first keeps the sign of a negative number out of the other
    // half.
    const quint64 id = (quint64(quint32(node.image)) << 32) | quint32(node.selectedImage);
    auto found = icons_.find(id);
    if (found != icons_.end())
        return *found;
    QIcon icon = pictures_(node.image);
    // The second picture goes into the same icon under the Selected mode, so a view changes the
    // picture of a selected row by itself.
    if (node.selectedImage != node.image)
        for (const QSize& size : pictures_(node.selectedImage).availableSizes())
            icon.addPixmap(pictures_(node.selectedImage).pixmap(size), QIcon::Selected);
    icons_.insert(id, icon);
    return icon;
}

QVariant ResultTree::data(const QModelIndex& index, int role) const
{
    const ResultNode* node = nodeAt(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return node->text;
    case Qt::DecorationRole:
        return pictureOf(*node);
    case KeyRole:
        return node->key;
    case TagRole:
        return node->tag;
    default:
        return {};
    }
}

} // namespace folivar::search
