#pragma once

#include "report_document.h"
#include "report_rows.h"

namespace folivar::report {

// Opens the template a caller names below the reports folder
// ("reports\StockByShelf.rpt"); throws ReportError (kind Template).
ReportTemplate openTemplate(const QString& reportsRoot, const QString& systemPath);

// The rows a formula selects from a template, sorted as the report prints
// them; Today is the program's clock's date. Throws ReportError (kind
// Formula or Database).
std::vector<ReportRow> selectRows(const db::Database& db, const ReportTemplate& t, const QString& formula);

// Selects the rows and lays them out with the GLOBAL row and the clock's time.
ReportDocument produceReport(const db::Database& db, const ReportTemplate& t, const QString& formula);

} // namespace folivar::report
