/*
 * Passes a range of shelf marks to the sort key update, reusing the BRN range window with new
 * labels and limits. Marks go through as typed, without padding.
 */
#include "tool_update_shelf.h"

#include "stackhold/tools/copy_updates.h"

#include "shared/program_values.h"

#include <QLabel>
#include <QLineEdit>

namespace folivar::tools {

ToolUpdateShelf::ToolUpdateShelf(QWidget* parent) : RangeToolWindow(QStringLiteral("Update Shelf"), parent)
{
    setObjectName(QStringLiteral("ToolUpdateShelf"));
    // The base constructor has already made the labels, found here by their object names.
    findChild<QLabel*>(QStringLiteral("Label1"))->setText(QStringLiteral("Starting Shelf"));
    findChild<QLabel*>(QStringLiteral("Label2"))->setText(QStringLiteral("Ending Shelf"));
    text1_->setText(QStringLiteral("0"));
    text2_->setText(QStringLiteral("ZZZ"));
}

void ToolUpdateShelf::runOnce()
{
    runShelfOrderUpdate(g().gDB, text1_->text(), text2_->text(), [this](const QString& shelf) { text1_->setText(shelf); });
}

} // namespace folivar::tools
