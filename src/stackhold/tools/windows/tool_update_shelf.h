#pragma once

#include "range_tool_window.h"

namespace folivar::tools {

// "Update Shelf": stores the shelf sort key of every copy whose shelf mark
// lies in the range ("0" to "ZZZ" at first). Text1 shows each mark as it is
// stored, so a second Ok starts from the last one. Cancel does nothing while
// the run goes on.
class ToolUpdateShelf : public RangeToolWindow {
    Q_OBJECT
public:
    explicit ToolUpdateShelf(QWidget* parent = nullptr);

protected:
    void runOnce() override;
    void cancelRun() override {}
};

} // namespace folivar::tools
