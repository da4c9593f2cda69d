#pragma once

#include "shared/marc_tables.h"

#include <QList>
#include <QString>

namespace folivar::editors {

// One node of the classic editor's tree, as the window adds it.
struct TreeNode {
    QString key;
    QString text;
    QString parentKey; // empty: a root
    int image = 0;     // 1 to 5, see the window's image list
    int selectedImage = 0;

    bool operator==(const TreeNode&) const = default;
};

inline constexpr char LoadedRootKey[] = "IBRN";
inline constexpr char AreasRootKey[] = "IMARCAreas";

// The tree as the window builds it once: the roots "Loaded BRNS" and
// "MARC Areas", then for each row of the area table in its order the area's
// node (key "A" + area code, text the code and the description of the
// area's first row) and the tag's node under it (key "M" + tag). A key met
// again adds nothing, so an area keeps its first row's description and a
// tag listed under two areas shows under the first.
QList<TreeNode> classicTreeNodes(const QList<MarcAreaEntry>& areas);

// The node of a record loaded into the window, under "Loaded BRNS".
TreeNode loadedRecordNode(const QString& brn);

} // namespace folivar::editors
