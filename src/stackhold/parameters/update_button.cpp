/*
 * Gives a grid window a button that runs an insert and then reloads the grid, under the wait
 * cursor.
 */
#include "update_button.h"

#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"
#include "shared/program_values.h"
#include "stackhold/shell/grid_window.h"

#include <QApplication>
#include <QPushButton>

namespace folivar::parameters {

void addUpdateButton(shell::GridWindow& window, const QString& insertIntoSelect)
{
    QPushButton* button = window.addPanelButton(QStringLiteral("&Update"), QStringLiteral("SSCommand1"));
    // The statement is captured by value because the click comes long after this call. With the
    // window as context the connection ends when the window does.
    QObject::connect(button, &QPushButton::clicked, &window, [&window, insertIntoSelect] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            db::execute(g().gDB, g().gDB.dialect().insertIgnoring(insertIntoSelect));
            window.refresh();
        } catch (const db::DbError& e) {
            dialogs::msgBox(e.text());
        }
        QApplication::restoreOverrideCursor();
    });
}

} // namespace folivar::parameters
