#include "tool_import_brns.h"

#include "stackhold/tools/import_run.h"

#include "shared/program_values.h"

#include <QLineEdit>

namespace folivar::tools {

ToolImportBRNs::ToolImportBRNs(QWidget* parent) : RangeToolWindow(QStringLiteral("Import BRNs"), parent)
{
    setObjectName(QStringLiteral("ToolImportBRNs"));
}

void ToolImportBRNs::runOnce()
{
    ImportHooks hooks;
    hooks.showBrn = [this](const QString& brn) { text1_->setText(brn); };
    hooks.stopRequested = [this] { return stopRequested(); };
    runMarcImport(g().gDB, hooks);
}

} // namespace folivar::tools
