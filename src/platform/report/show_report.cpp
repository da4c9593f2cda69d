/*
 * Hands a report request to the viewer form, shows it and optionally prints it.
 */
#include "show_report.h"

#include "report_form.h"

#include "platform/dialogs/dialogs.h"

namespace folivar::report {

void LaunchReport(const ReportLaunch& launch, bool print)
{
    if (launch.templatePath.trimmed().isEmpty()) {
        dialogs::msgBox(QStringLiteral("No report template is named for this entry."));
        return;
    }
    ReportForm* viewer = ReportForm::load();
    viewer->setCaption(launch.caption);
    viewer->setFormula(launch.formula);
    viewer->setTemplatePath(launch.templatePath);
    viewer->showViewer();
    // lastRunSucceeded() is asked after showViewer(), so a report that did not run leads to no
    // print dialog.
    if (print && viewer->lastRunSucceeded())
        viewer->printPages();
}

void ShowReport(const QString& templatePath, const QString& formula, bool printFlag)
{
    LaunchReport({templatePath, templatePath, formula}, printFlag);
}

} // namespace folivar::report
