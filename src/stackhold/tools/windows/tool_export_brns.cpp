#include "tool_export_brns.h"

#include "stackhold/tools/export_run.h"

#include "shared/program_values.h"
#include "shared/text_helpers.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>

namespace folivar::tools {

ToolExportBRNs::ToolExportBRNs(const QString& workingFolder, QWidget* parent)
    : RangeToolWindow(QStringLiteral("Export BRNs"), parent), folder_(workingFolder)
{
    setObjectName(QStringLiteral("ToolExportBRNs"));
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    files_ = new QListWidget(this);
    files_->setObjectName(QStringLiteral("File1"));
    lower_->addWidget(line);
    lower_->addWidget(files_);
    listTextFiles();
}

void ToolExportBRNs::listTextFiles()
{
    files_->clear();
    files_->addItems(QDir(folder_).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void ToolExportBRNs::runOnce()
{
    text1_->setText(PadNumber(text1_->text()));
    text2_->setText(PadNumber(text2_->text()));
    text3_->show();
    ExportHooks hooks;
    hooks.showCurrent = [this](const QString& brn) { text3_->setText(brn); };
    hooks.running = [this] { return !stopRequested(); };
    const ExportOutcome outcome = runMarcExport(g().gDB, folder_, text1_->text(), text2_->text(), hooks);
    if (outcome.stopped && !outcome.resumeAt.isEmpty())
        text1_->setText(outcome.resumeAt);
    listTextFiles();
}

} // namespace folivar::tools
