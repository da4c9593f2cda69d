#pragma once

#include "stackhold/shell/grid_window.h"

#include <QList>
#include <QPair>

class QAction;
class QMenu;

namespace folivar::parameters {

// The loan privileges: one row for every pair of member type and publication
// type, completed with the library's default loan rules each time the window
// opens. The pairs follow the two code tables, so rows are changed but never
// added or deleted here. The pop-up menu shows the rows of one member type or
// one publication type; a header sort keeps that filter.
class MaintPrivileges : public shell::GridWindow {
    Q_OBJECT
public:
    explicit MaintPrivileges(QWidget* parent = nullptr);

    // "Select All": every row, ordered by member type.
    void selectAll();
    // The rows of the member type or publication type at that 0-based place
    // of its sub-menu.
    void selectMember(int index);
    void selectPublication(int index);

    // A code and its description, in the order the code table gives them.
    using Codes = QList<QPair<QString, QString>>;

private:
    struct Loaded {
        Codes members;
        Codes publications;
    };
    MaintPrivileges(Loaded loaded, QWidget* parent);
    // The steps before the rows are read: the menus' codes and the completion.
    static Loaded load();

    shell::GridStatement statement(const QString& orderBy) const;
    void showFiltered(const shell::GridStatement& s);
    QMenu* addCodeMenu(const QString& title, const QString& name, const Codes& codes, void (MaintPrivileges::*select)(int));

    Codes members_;
    Codes publications_;
    int memberFilter_ = 0;       // 1-based place of the member type shown; 0: none
    int publicationFilter_ = 0;  // the same for the publication type
    QAction* selectAll_ = nullptr;
};

} // namespace folivar::parameters
