/*
 * Rebuilds the records between the two padded numbers, with hooks that show the current one and
 * carry the stop request.
 */
#include "tool_update_brns.h"

#include "stackhold/tools/record_rebuild.h"

#include "shared/program_values.h"
#include "shared/text_helpers.h"

#include <QLineEdit>

namespace folivar::tools {

ToolUpdateBRNs::ToolUpdateBRNs(QWidget* parent) : RangeToolWindow(QStringLiteral("Update BRNs"), parent)
{
    setObjectName(QStringLiteral("ToolUpdateBRNs"));
}

void ToolUpdateBRNs::runOnce()
{
    text1_->setText(PadNumber(text1_->text()));
    text2_->setText(PadNumber(text2_->text()));
    text3_->show();
    RebuildHooks hooks;
    hooks.showCurrent = [this](const QString& brn) { text3_->setText(brn); };
    hooks.running = [this] { return !stopRequested(); };
    const RebuildOutcome outcome = runRecordRebuild(g().gDB, text1_->text(), text2_->text(), hooks);
    // The resume number alone decides, without asking whether the run was stopped, because a
    // failure also leaves one.
    if (!outcome.resumeAt.isEmpty())
        text1_->setText(outcome.resumeAt);
}

} // namespace folivar::tools
