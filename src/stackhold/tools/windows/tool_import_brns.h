#pragma once

#include "range_tool_window.h"

namespace folivar::tools {

// "Import BRNs": imports a chosen exchange file as new records, showing
// each new BRN in Text1. Cancel closes the window; during a run that stops
// the run after the record in hand. The hidden Command4 cuts a block file
// chosen in the file box into the staging table; the hidden Command6 imports
// the staged rows.
class ToolImportBRNs : public RangeToolWindow {
    Q_OBJECT
public:
    explicit ToolImportBRNs(QWidget* parent = nullptr);

protected:
    void runOnce() override;
    void cancelRun() override { close(); }
};

} // namespace folivar::tools
