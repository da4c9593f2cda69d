#pragma once

#include "range_tool_window.h"

namespace folivar::tools {

// "Import BRNs": imports a chosen exchange file as new records, showing
// each new BRN in Text1. Cancel closes the window; during a run that stops
// the run after the record in hand.
class ToolImportBRNs : public RangeToolWindow {
    Q_OBJECT
public:
    explicit ToolImportBRNs(QWidget* parent = nullptr);

protected:
    void runOnce() override;
    void cancelRun() override { close(); }
};

} // namespace folivar::tools
