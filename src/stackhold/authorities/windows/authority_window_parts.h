#pragma once

#include "platform/db/database.h"

#include <QIcon>
#include <QString>

class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

namespace folivar::authorities {

// The top panel both authority windows share: the type box "ARN Types", the
// number box "ARN" (Enter loads) and the read-only heading box "Description".
struct AuthorityBoxes {
    QWidget* panel = nullptr;    // Picture2
    QComboBox* types = nullptr;  // DBCombo1: shows the names, yields the codes
    QLineEdit* number = nullptr; // Text1(0), 8 characters
    QLineEdit* heading = nullptr; // Text2
};
AuthorityBoxes makeAuthorityBoxes(QWidget* window, const db::Database& db);

// The type code the type box has selected; "" when none.
QString selectedTypeOf(const QComboBox* types);
// Selects the type with that code (any case); keeps the selection for an
// unknown one.
void selectType(QComboBox* types, const QString& code);

// The bottom panel Picture3 with its buttons added left to right.
QWidget* makeButtonPanel(QWidget* window);
QPushButton* addButton(QWidget* panel, const QString& caption, const QString& objectName);

// The hidden pop-up menu mnuPopup ("Find ...", a separator, "New ..." and
// "Delete" disabled); opened by the right mouse button over the panels.
QMenu* makePopupMenu(QWidget* window, const QList<QWidget*>& panels);

// The picture of the delete-all command: a grid struck through with a red
// cross.
QIcon struckGridIcon();

// The hourglass over the program while a command runs.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace folivar::authorities
