#pragma once

#include <QString>

namespace folivar::report {

// The reports folder: "reports" beside the program, found in the program's
// own folder or the nearest of its parents that holds one (the build puts
// the programs in build/bin, beside a link to the repository's reports/).
// An empty text when there is none.
QString reportsFolder();

// Puts another reports folder in place of the one beside the program (tests
// and benchmarks); an empty text goes back to the search.
void setReportsFolder(const QString& folder);

// The template a caller names ("reports\I&RByMember.rpt", relative to the
// folder that holds the reports folder), found without regard to letter case
// or to "\" versus "/". Only a file inside the reports folder is given:
// anything else — a missing file, a path that leads out of the folder (by
// "..", an absolute path or a link), a folder — throws ReportError (kind
// Template) saying why.
QString locateTemplate(const QString& reportsRoot, const QString& systemPath);

// Reads a located template's text; throws ReportError (kind Template).
QString readTemplateText(const QString& file);

} // namespace folivar::report
