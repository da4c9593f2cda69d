#pragma once

#include "range_tool_window.h"

namespace folivar::tools {

// "Update BRNs": rebuilds the derived data of every record in the BRN range.
// Text3 shows the record in hand; Cancel during a run stops it after that
// record, and Text1 then holds the one the run would have rebuilt next (after
// a failure, the one that failed).
class ToolUpdateBRNs : public RangeToolWindow {
    Q_OBJECT
public:
    explicit ToolUpdateBRNs(QWidget* parent = nullptr);

protected:
    void runOnce() override;
    void cancelRun() override { requestStop(); }
};

} // namespace folivar::tools
