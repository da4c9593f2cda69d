#pragma once

#include <QString>

namespace folivar::report {

// The name a report's PDF takes in the working folder: the report's title
// with every character a file name cannot hold (separators, wildcards,
// quotes, control characters) made "_", and ".pdf"; "Report.pdf" for a
// title with nothing left to show.
QString pdfFileName(const QString& title);

} // namespace folivar::report
