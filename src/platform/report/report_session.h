#pragma once

#include "report_document.h"
#include "report_template.h"

#include "platform/db/database.h"

#include <memory>
#include <optional>

namespace folivar::report {

// A failure as the viewer shows it: the text of a plain box, or of a box
// with the critical icon.
struct ReportFailure {
    QString text;
    bool critical = false;
};

// What the report viewer does, without the window: it runs a template with a
// selection formula and keeps the open report, which the Filter button
// filters anew. Failures come back as the system's messages:
// - "The Report file " + the template path + " cannot be found." followed
//   directly by the reason, when the template cannot be opened;
// - "Bad Filter Criteria : " + the formula, when the formula is refused;
// - "There was an error accessing the database ", a line break and the
//   engine's text (critical icon), when the rows cannot be read;
// - from filter(), the reason alone.
class ReportSession {
public:
    ReportSession();
    ~ReportSession();

    // One run: opens the template anew (it becomes the open report even when
    // the formula is then refused), applies the formula and lays the report
    // out. The shown document stays as it was when the run fails.
    std::optional<ReportFailure> run(const db::Database& db, const QString& templatePath, const QString& formula);

    // Applies a formula to the open report without opening the template again.
    std::optional<ReportFailure> filter(const db::Database& db, const QString& formula);

    std::shared_ptr<const ReportDocument> document() const { return document_; }
    bool hasOpenReport() const { return open_.has_value(); }

private:
    std::optional<ReportTemplate> open_;
    std::shared_ptr<const ReportDocument> document_;
};

} // namespace folivar::report
