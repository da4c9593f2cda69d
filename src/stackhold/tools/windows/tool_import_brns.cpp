/*
 * Imports records through runMarcImport, which shows each number in Text1 and learns of a stop
 * request through its hooks. The range in the boxes is not passed on.
 */
#include "tool_import_brns.h"

#include "stackhold/tools/import_run.h"
#include "stackhold/tools/staged_phases.h"

#include "platform/dialogs/dialogs.h"

#include "shared/program_values.h"

#include <QLineEdit>
#include <QPushButton>

namespace folivar::tools {

ToolImportBRNs::ToolImportBRNs(QWidget* parent) : RangeToolWindow(QStringLiteral("Import BRNs"), parent)
{
    setObjectName(QStringLiteral("ToolImportBRNs"));
    connect(stagingButton(4), &QPushButton::clicked, this, [this] {
        // The file box opens inside the guarded run, so Ok starts nothing while the user is still
        // choosing.
        runGuarded([this] {
            runStagingPhase1(g().gDB, dialogs::chooseFile(dialogs::FileChoice{}), stagedHooks());
        });
    });
    connect(stagingButton(6), &QPushButton::clicked, this,
            [this] { runGuarded([this] { runStagingPhase2(g().gDB, stagedHooks()); }); });
}

void ToolImportBRNs::runOnce()
{
    ImportHooks hooks;
    hooks.showBrn = [this](const QString& brn) { text1_->setText(brn); };
    hooks.stopRequested = [this] { return stopRequested(); };
    runMarcImport(g().gDB, hooks);
}

} // namespace folivar::tools
