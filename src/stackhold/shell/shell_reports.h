#pragma once

namespace folivar::shell {

// Runs the report of a menu entry: its caption, template and selection
// formula, with the dates of the moment, in the report viewer; the two stock
// entries bring the stock-take dates up to date first. An entry that runs no
// report does nothing. The frame calls it through hooks().menuReport.
void menuReportLauncher(int page, int position);

// Registers the windows of the menu's report hub: "GeneralReports" and
// "Possessions".
void registerReportWindows();

} // namespace folivar::shell
