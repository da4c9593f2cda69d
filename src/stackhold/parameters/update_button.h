#pragma once

#include <QString>

namespace folivar::shell {
class GridWindow;
}

namespace folivar::parameters {

// The "&Update" button of a code-table window: inserts the codes in use that
// the table lacks ("INTO table (...) SELECT ..." run as an insert that skips
// existing keys) and shows the grid again. A failure shows the engine's text.
void addUpdateButton(shell::GridWindow& window, const QString& insertIntoSelect);

} // namespace folivar::parameters
