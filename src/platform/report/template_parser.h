#pragma once

#include "report_template.h"
#include "schema_catalogue.h"

namespace folivar::report {

// The first line of every template; a file without it is not one of ours.
inline constexpr char TemplateSignature[] = "folivar-report 1";

// Reads the text of a template (the format is described in docs/architecture.md,
// "Reports"). Every table and column is checked against the schema; throws
// ReportError (kind Template) naming the line of the first fault.
ReportTemplate parseTemplate(const QString& text, const SchemaCatalogue& schema = SchemaCatalogue::instance());

} // namespace folivar::report
