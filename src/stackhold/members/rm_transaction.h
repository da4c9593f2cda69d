#pragma once

#include "stackhold/shell/child_window.h"

#include "shared/editable_grid_model.h"
#include "shared/grid/grid_layout.h"

class QLineEdit;
class QListWidget;
class QMenu;
class QTableView;

namespace folivar {
class DateBox;
}

namespace folivar::members {

// "Members Transactions": one member's account. The member box takes a
// number or a barcode; the window lists the member's ledger rows and
// balance, posts a transaction by hand, renews the membership fee, rolls the
// account up and prints the statement. Every action uses the number the
// member box holds when it starts.
class RMTransaction : public shell::ChildWindow {
    Q_OBJECT
public:
    explicit RMTransaction(QWidget* parent = nullptr);

    void loadMemberAccount(const QString& text);
    void addTransaction();
    void renew();
    void rollUp();
    void printStatement();
    void findByName();
    void findFromBox();
    void deleteMember();
    // A header button: saves the fee dates, then lists in its order (0 is
    // the grid's left edge). Returns whether the save went through.
    bool headerClicked(int index);

    void activated() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString memberBox() const;
    bool memberShown(bool tell);
    void listRows(int order = 0);
    void showBalance();
    void readMember();
    // Writes the fee dates changed in their boxes; false when one was no
    // date (its box told it) or the write failed (in *error).
    bool saveFeeDates(QString* error);
    // The same, telling a failed write; false when it failed.
    bool saveFeeDatesOrTell();
    void showFound(const QString& memberNo);

    QLineEdit* member_ = nullptr;
    DateBox* feeDates_[3] = {};
    QDate feeDatesRead_[3];
    QWidget* panel_ = nullptr;
    QLineEdit* names_[3] = {};
    QListWidget* types_ = nullptr;
    QLineEdit* amount_ = nullptr;
    QLineEdit* description_ = nullptr;
    QLineEdit* balance_ = nullptr;
    QWidget* top_ = nullptr;
    QWidget* bottom_ = nullptr;
    QMenu* popup_ = nullptr;
    QTableView* grid_ = nullptr;
    EditableGridModel* model_ = nullptr;
    GridLayout layout_;
    QString loaded_;  // the member last loaded
};

} // namespace folivar::members
