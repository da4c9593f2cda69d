#pragma once

#include <QString>

#include <functional>

namespace folivar::shell {

// What the frame hands on to other parts of the program. The program wires
// each to the part that does the work; an unwired one says so plainly.
struct ShellHooks {
    // Opens the report viewer on a template with its selection formula.
    std::function<void(const QString& templatePath, const QString& formula, bool print)> showReport;
    // A catalogue search from the toolbar, starting with a new request.
    std::function<void()> catalogueSearch;
    // Runs the report of a menu entry, known by its page and position.
    std::function<void(int page, int position)> menuReport;
};

ShellHooks& hooks();

// The hooks, each falling back to a notice when nothing is wired.
void ShowReportHook(const QString& templatePath, const QString& formula, bool print);
void CatalogueSearchHook();
void MenuReportHook(int page, int position);

} // namespace folivar::shell
