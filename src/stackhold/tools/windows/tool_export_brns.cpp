/*
 * Exports a range of records to the working folder and keeps a list of that folder's text files on
 * show. The range, the buttons and the guard against a second run come from RangeToolWindow; the
 * export loop reports each record and asks whether to go on through hooks. The hidden staging
 * commands share the folder, the file list and the same guard.
 */
#include "tool_export_brns.h"

#include "stackhold/tools/export_run.h"
#include "stackhold/tools/staged_file_tools.h"
#include "stackhold/tools/staged_phases.h"

#include "shared/program_values.h"
#include "shared/text_helpers.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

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
    connectStagingCommands();
}

void ToolExportBRNs::connectStagingCommands()
{
    stagingButton(4)->setText(QStringLiteral("#* File2"));
    stagingButton(6)->setText(QStringLiteral("Import"));
    // The command is captured by value, because the click comes long after this function's locals
    // are gone.
    const auto on = [this](int number, const std::function<void()>& command) {
        connect(stagingButton(number), &QPushButton::clicked, this, [this, command] { runGuarded(command); });
    };
    on(4, [this] { runStagingPhase1(g().gDB, selectedFile(), stagedHooks()); });
    on(6, [this] { runStagingPhase2(g().gDB, stagedHooks()); });
    on(3, [this] { runOnePassImport(g().gDB, selectedFile(), folder_, stagedHooks()); });
    on(5, [this] {
        runLineFeedStrip(selectedFile(), folder_, stagedHooks());
        // Lists the folder again after the run, so files it has added there can be selected.
        listTextFiles();
    });
    on(7, [this] { runCompleteRowsImport(g().gDB, stagedHooks()); });
}

// The list holds bare file names, so the folder is joined on here. With no selection the commands
// receive an empty path.
QString ToolExportBRNs::selectedFile() const
{
    const QListWidgetItem* item = files_->currentItem();
    return item ? QDir(folder_).filePath(item->text()) : QString();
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
    // Text1 moves only when the run was stopped and names a record to resume at; after a completed
    // run the starting number stays as padded.
    if (outcome.stopped && !outcome.resumeAt.isEmpty())
        text1_->setText(outcome.resumeAt);
    listTextFiles();
}

} // namespace folivar::tools
