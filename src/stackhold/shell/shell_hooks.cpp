/*
 * Keeps one shared set of callbacks and forwards each call to the matching one, so callers need
 * not know the part that does the work. The callbacks must be assigned through hooks() before use;
 * until then a call ends in a message box.
 */
#include "shell_hooks.h"

#include "platform/dialogs/dialogs.h"

namespace folivar::shell {

namespace {
void notAvailable(const QString& what)
{
    dialogs::msgBox(what + QStringLiteral(" is not available in this version of Stackhold."), dialogs::Buttons::Ok,
                    dialogs::Icon::Information);
}
} // namespace

ShellHooks& hooks()
{
    // Built on the first call and shared from then on; the returned reference lets an assignment
    // reach later callers.
    static ShellHooks wired;
    return wired;
}

void ShowReportHook(const QString& templatePath, const QString& formula, bool print)
{
    // Calling an empty std::function throws, so the test comes first.
    if (hooks().showReport)
        hooks().showReport(templatePath, formula, print);
    else
        notAvailable(QStringLiteral("The report viewer"));
}

void CatalogueSearchHook()
{
    if (hooks().catalogueSearch)
        hooks().catalogueSearch();
    else
        notAvailable(QStringLiteral("The catalogue search"));
}

void MenuReportHook(int page, int position)
{
    if (hooks().menuReport)
        hooks().menuReport(page, position);
    else
        notAvailable(QStringLiteral("This report"));
}

} // namespace folivar::shell
