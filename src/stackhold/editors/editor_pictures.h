#pragma once

#include <QIcon>
#include <QPixmap>

namespace folivar::editors {

// The link icon Picture4 beside a linked row: two chain links, `size`
// pixels square.
QPixmap linkPicture(int size);

// The classic tree's image list: 1 a loaded record, 2 a loaded record
// selected or open, 3 the root of the loaded records, 4 the root of the
// areas and an area or tag, 5 an area or tag selected.
QIcon treeImage(int image);

} // namespace folivar::editors
