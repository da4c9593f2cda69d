#pragma once

#include "range_tool_window.h"

#include <QDir>

class QListWidget;

namespace folivar::tools {

// "Export BRNs": writes the records of the BRN range to "USMARC.TXT" in the
// working folder. Text3 shows the record being exported; Cancel during a run
// stops it after that record and Text1 then holds the first one not written.
// File1 lists the working folder's "*.txt" files; the hidden staging
// commands read the file selected there.
class ToolExportBRNs : public RangeToolWindow {
    Q_OBJECT
public:
    explicit ToolExportBRNs(const QString& workingFolder = QDir::currentPath(), QWidget* parent = nullptr);

protected:
    void runOnce() override;
    void cancelRun() override { requestStop(); }

private:
    void listTextFiles();
    // The file selected in File1; empty when none is.
    QString selectedFile() const;
    void connectStagingCommands();

    QString folder_;
    QListWidget* files_;
};

} // namespace folivar::tools
