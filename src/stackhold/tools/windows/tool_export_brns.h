#pragma once

#include "range_tool_window.h"

#include <QDir>

class QListWidget;

namespace folivar::tools {

// "Export BRNs": writes the records of the BRN range to "USMARC.TXT" in the
// working folder. Text3 shows the record being exported; Cancel during a run
// stops it after that record and Text1 then holds the first one not written.
// File1 lists the working folder's "*.txt" files.
class ToolExportBRNs : public RangeToolWindow {
    Q_OBJECT
public:
    explicit ToolExportBRNs(const QString& workingFolder = QDir::currentPath(), QWidget* parent = nullptr);

protected:
    void runOnce() override;
    void cancelRun() override { requestStop(); }

private:
    void listTextFiles();

    QString folder_;
    QListWidget* files_;
};

} // namespace folivar::tools
