#pragma once

#include "report_template.h"

#include "platform/db/database.h"

#include <QVariant>

#include <vector>

namespace folivar::report {

// One row of a report: a value per field, typed by the field (QString, qint64
// or double, Money, bool, QDate, QDateTime; Null stays an empty QVariant).
using ReportRow = std::vector<QVariant>;

// The SELECT the template and the compiled formula make: the fields in their
// order, the tables and joins, the condition, and the sort (the groups' keys
// first). Only bound values, never formula text, go into it.
QString reportQuery(const ReportTemplate& t, const CompiledFilter& filter);

// Runs the query; throws ReportError (kind Database) with the engine's text.
std::vector<ReportRow> fetchRows(const db::Database& db, const ReportTemplate& t, const CompiledFilter& filter);

// The GLOBAL row's columns by upper-cased name (empty when there is no row).
QHash<QString, QVariant> readGlobalRow(const db::Database& db);

} // namespace folivar::report
