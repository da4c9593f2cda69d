/*
 * Joins the steps of a report: a template is found, read and parsed, a formula is compiled against
 * its columns and run, and the rows are laid out. Nothing is caught here, so errors reach the
 * caller.
 */
#include "report_runner.h"

#include "report_layout.h"
#include "template_locator.h"
#include "template_parser.h"

#include "platform/clock/clock.h"

namespace folivar::report {

ReportTemplate openTemplate(const QString& reportsRoot, const QString& systemPath)
{
    return parseTemplate(readTemplateText(locateTemplate(reportsRoot, systemPath)));
}

std::vector<ReportRow> selectRows(const db::Database& db, const ReportTemplate& t, const QString& formula)
{
    const CompiledFilter filter = compileFormula(formula, t.conditionFields(), clock().today());
    return fetchRows(db, t, filter);
}

ReportDocument produceReport(const db::Database& db, const ReportTemplate& t, const QString& formula)
{
    // A refused formula throws here, before GLOBAL is read.
    const std::vector<ReportRow> rows = selectRows(db, t, formula);
    return layoutReport(t, rows, readGlobalRow(db), clock().now());
}

} // namespace folivar::report
