#pragma once

#include "report_document.h"
#include "report_rows.h"

#include <QDateTime>
#include <QHash>

namespace folivar::report {

// Lays the rows out on A4 pages as the template says: a page header with the
// library's name (GLOBAL.CompanyName), the title and the date printed, column
// headings, the groups with their headers, rows and footers, totals, charts
// or a sheet of labels, and "Page n of N" at the foot (a letter has the
// library's letterhead instead and no page numbers).
ReportDocument layoutReport(const ReportTemplate& t, const std::vector<ReportRow>& rows,
                            const QHash<QString, QVariant>& global, const QDateTime& printedAt);

} // namespace folivar::report
