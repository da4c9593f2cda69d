/*
 * Runs reports for a viewer and turns each ReportError into the message to show. run() sets the
 * open template that filter() then reuses, and both replace the document only on success.
 */
#include "report_session.h"

#include "report_error.h"
#include "report_runner.h"
#include "template_locator.h"

namespace folivar::report {

namespace {

ReportFailure databaseFailure(const ReportError& e)
{
    return {QStringLiteral("There was an error accessing the database \n") + e.text(), true};
}

} // namespace

ReportSession::ReportSession() = default;
ReportSession::~ReportSession() = default;

std::optional<ReportFailure> ReportSession::run(const db::Database& db, const QString& templatePath, const QString& formula)
{
    try {
        // Assigned only once the template has opened, so a failure keeps the earlier one open.
        open_ = openTemplate(reportsFolder(), templatePath);
    } catch (const ReportError& e) {
        return ReportFailure{QStringLiteral("The Report file ") + templatePath + QStringLiteral(" cannot be found. ") + e.text()};
    }
    try {
        // The new document is complete before the pointer changes, and a holder of the old one
        // keeps it alive.
        document_ = std::make_shared<const ReportDocument>(produceReport(db, *open_, formula));
    } catch (const ReportError& e) {
        // Every kind other than Formula is reported as a database failure.
        if (e.kind() == ReportError::Kind::Formula)
            return ReportFailure{QStringLiteral("Bad Filter Criteria : ") + formula + QStringLiteral("\r\n") + e.text()};
        return databaseFailure(e);
    }
    return std::nullopt;
}

std::optional<ReportFailure> ReportSession::filter(const db::Database& db, const QString& formula)
{
    if (!open_)
        return ReportFailure{QStringLiteral("No report is open to filter.")};
    try {
        document_ = std::make_shared<const ReportDocument>(produceReport(db, *open_, formula));
    } catch (const ReportError& e) {
        return ReportFailure{e.text()};
    }
    return std::nullopt;
}

} // namespace folivar::report
