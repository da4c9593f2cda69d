#pragma once

#include "interest_book.h"

#include "shared/grid/grid_layout.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTableView;

namespace folivar {
class cSearchEngine;
class DateBox;
class EditableGridModel;
}

namespace folivar::members {

// "Interests": members' interests in authority headings, registered, listed
// and deleted, with the report of new titles by interest and the e-mail
// reminders.
class Interests : public QWidget {
    Q_OBJECT
public:
    explicit Interests(cSearchEngine& engine, QWidget* parent = nullptr);

    // The member box's key handler; acts on 13 (Enter) alone.
    void Text2_KeyPress(int keyAscii);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showList(InterestList form);
    void rereadList();
    void headingEntry();
    void findHeading();
    void findMember();
    void registerHeading();
    void deleteMemberInterests();
    void showReport();
    void sendReminders();
    bool confirmDelete();

    cSearchEngine& engine_;
    QLineEdit* member_;
    QLineEdit* memberName_;
    QLineEdit* arn_;
    QLineEdit* type_;
    QLineEdit* heading_;
    QPushButton* register_;
    DateBox* start_;
    DateBox* end_;
    QTableView* grid_;
    EditableGridModel* model_;
    GridLayout layout_;
    InterestList list_ = InterestList::All;
};

} // namespace folivar::members
