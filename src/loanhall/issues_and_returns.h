#pragma once

#include "desk/loan_actions.h"
#include "desk/loan_check.h"
#include "shared/grid/grid_layout.h"

#include <QPointer>
#include <QSqlRecord>
#include <QWidget>

#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QStatusBar;
class QTableView;
class QTextEdit;

namespace folivar {
class DateBox;
}

namespace folivar::bespeaks {
class Bespeaks;
}

namespace folivar::loanhall {

// "Issues and Returns", the circulation desk: the member half (member box and
// details, photograph), the item half (StockFrame), the member's loans, the
// button row and the status strip. Closing it closes the database and ends
// the program. The checks and actions are the desk's own code (desk/); the
// window applies what they decide to its boxes and buttons.
class IssuesandReturns : public QWidget {
    Q_OBJECT
public:
    explicit IssuesandReturns(const DeskTables& tables, QWidget* parent = nullptr);

    // Called when the window unloads, after the database is closed.
    std::function<void()> endProgram;
    // Shows a window of the desk (Bespeaks) as a child of the main window,
    // or brings it forward when it is one already.
    std::function<void(QWidget*)> openChild;

    QLineEdit* memberNumber() const { return memberNumber_; }
    // The member on the desk (the row the look-up found), when there is one.
    const std::optional<QSqlRecord>& member() const { return member_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildMemberBand();
    QWidget* buildButtonRow();
    QWidget* buildStatusStrip();
    void showClock();
    void connectButtons();
    QPushButton* button(const char* name) const;
    QLineEdit* detail(int index) const;
    void setStatus(const QString& text, const char* colour);

    // The member half.
    void memberGotFocus();
    void memberEnter();
    bool lookupMember(QString& text);
    void quickReturn(const QString& text);
    void showCurrentLoans();
    // Reads the member's loans again wherever the list is shown.
    void refreshLoans();
    void setMember(const std::optional<QSqlRecord>& member);
    void enableMemberButtons(bool enabled);
    void findMember();
    void nextMember();
    void openCatalogue();
    void openBespeaks();
    // Fines and Member: hand the member over and open the window once; an
    // open one comes forward as it is.
    void openSideWindow(QPointer<QWidget>& open, const std::function<QWidget*()>& make);
    void copyHistory();

    // The item half.
    void accGotFocus();
    void accEnter();
    void checkItem(const StockItem& item, bool recompute);
    void applyCheck(const LoanCheck& check);
    void disarm();
    // Empties the title, barcode and the two date pickers.
    void clearCopyBoxes();

    // The actions. After each, the desk is ready for the next scan with the
    // copy's boxes emptied (a renewed copy shows its new loan); a copy
    // another desk changed meanwhile is checked again.
    void afterAction(LoanWrite outcome, const StockItem& item);
    void issueClicked();
    void returnClicked();
    void renewClicked();
    void renewAllClicked();

    const DeskTables& tables_;
    std::optional<QSqlRecord> member_;
    std::optional<LoanCheck> armed_;

    QLineEdit* memberNumber_ = nullptr;
    QFrame* memberFrame_ = nullptr;
    QLineEdit* accNumber_ = nullptr;
    QLineEdit* barcode_ = nullptr;
    QTextEdit* title_ = nullptr;
    DateBox* returnDate_ = nullptr;
    DateBox* dueDate_ = nullptr;
    QLabel* status_ = nullptr;
    QStandardItemModel* loans_ = nullptr;
    QFrame* stockFrame_ = nullptr;
    QLabel* photo_ = nullptr;
    QTableView* grid_ = nullptr;
    GridLayout loansLayout_;
    QStatusBar* statusBar2_ = nullptr;
    QList<QLabel*> panels_;
    QPointer<QWidget> fines_;
    QPointer<QWidget> history_;
    QPointer<bespeaks::Bespeaks> bespeaks_;
};

} // namespace folivar::loanhall
