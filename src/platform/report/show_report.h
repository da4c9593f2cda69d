#pragma once

#include <QString>

namespace folivar::report {

// What every report launcher hands the viewer: the caption, the template
// path (below the folder that holds reports/) and the selection formula.
struct ReportLaunch {
    QString caption;
    QString templatePath;
    QString formula;
};

// Loads the program's viewer, sets its caption, formula and template, and
// shows it modeless; a viewer that is open already runs the new report at
// once. With `print`, the print dialog follows once the report is shown.
// A launch that names no template says so and opens nothing.
void LaunchReport(const ReportLaunch& launch, bool print = false);

// The shared launcher: the viewer captioned with the template's path. The
// toolbar's Print passes true (the report is shown, then the print dialog
// opens); every other caller passes false.
void ShowReport(const QString& templatePath, const QString& formula, bool printFlag);

} // namespace folivar::report
