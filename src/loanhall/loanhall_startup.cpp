/*
 * Brings the circulation desk up in one pass through run: it opens the data, tests it, reads the
 * desk's tables and only then builds the windows. A database error or a version mismatch shows a
 * message, closes the main database and returns false before any window exists. What was read
 * stays in tables_, from which the circulation window is built. Both windows end the program
 * through the endProgram held here, so this object must outlive them.
 */
#include "loanhall_startup.h"

#include "issues_and_returns.h"
#include "loanhall_main_window.h"

#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/report_form.h"
#include "shared/connection.h"
#include "shared/program_values.h"
#include "shared/schema_version.h"
#include "shared/settings.h"
#include "shared/text_helpers.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace folivar::loanhall {

LoanhallStartup::LoanhallStartup() : endProgram([] { QApplication::exit(0); }) {}

LoanhallStartup::~LoanhallStartup() = default;

bool LoanhallStartup::run(const QString& commandLine, const QString& workingFolder)
{
    try {
        OpenMainDatabase(commandLine, workingFolder, false, DirectConnection::Required);
        // No scan at the desk waits while the file's log is copied back.
        g().gDB.checkpointOffCommits();
        if (!g().gODBC)
            OpenPhotosDatabase(workingFolder);
        ReadGlobalRow();
        if (!readSchemaVersion(g().gDB).isCurrent()) {
            dialogs::msgBox(QStringLiteral("The Version of the program and database differ.  The Database version "
                                           "must be upgraded using the Stackhold"));
            g().gDB.close();
            return false;
        }
        tables_ = ReadDeskTables(g().gDB);
        report::setReportDatabase([] { return g().gDB; });
    } catch (const db::DbError& e) {
        dialogs::msgBox(e.text(), dialogs::Buttons::Ok, dialogs::Icon::Critical);
        g().gDB.close();
        return false;
    }
    if (!tables_.workingDays)
        dialogs::msgBox(QStringLiteral("Weekends have not been included in the days overdue! Please check parameters "
                                       "in Stackhold"),
                        dialogs::Buttons::Ok, dialogs::Icon::Exclamation);
    if (tables_.holidays.empty())
        dialogs::msgBox(QStringLiteral("Holidays have not been included in the days overdue! Check parameters in "
                                       "Stackhold!"),
                        dialogs::Buttons::Ok, dialogs::Icon::Exclamation);

    main_ = std::make_unique<MDIParent>();
    // The lambda looks up endProgram when it is called, so a replacement set after run still takes
    // effect.
    main_->endProgram = [this] { endProgram(); };
    main_->setWindowTitle(main_->windowTitle() + QStringLiteral(": ")
                          + TrimNull(GlobalValue(QStringLiteral("CompanyName"))));
    main_->showMaximized();
    main_->activateWindow();
    LoadSettings();
    SaveSettings();

    desk_ = new IssuesandReturns(tables_);
    desk_->endProgram = [this] { endProgram(); };
    desk_->openChild = [this](QWidget* child) {
        // Once added, a child has its sub-window as parent, so opening it again finds that frame
        // and adds no second one.
        auto* window = qobject_cast<QMdiSubWindow*>(child->parentWidget());
        if (!window) {
            // Read before addChild puts the child into a frame, because it is the frame that must
            // then be maximised.
            const bool maximised = child->windowState() & Qt::WindowMaximized;
            window = main_->addChild(child);
            if (maximised)
                window->showMaximized();
        }
        window->show();
        main_->area()->setActiveSubWindow(window);
    };
    // The circulation window gets no close box.
    QMdiSubWindow* sub = main_->addChild(desk_, false);
    sub->showMaximized();
    main_->area()->setActiveSubWindow(sub);
    desk_->memberNumber()->setFocus();
    return true;
}

} // namespace folivar::loanhall
