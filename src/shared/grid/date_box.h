#pragma once

#include <QDate>
#include <QLineEdit>
#include <QVariant>

class QAction;
class QCalendarWidget;

namespace folivar {

// A date box. It shows its date as the system writes dates ("17 Dec 2026")
// and takes a date typed as the librarian reads it ("20 Mar 2027",
// "20/03/2027", "2027-03-20"), into an empty box as into a filled one (a
// click on the date shown selects it whole, so typing replaces it): the text
// is read when Enter is pressed or the box is left. A text that is no
// date is said so and stays in the box, which keeps its last date. The
// button at its end (or Alt+Down) opens a calendar on the box's date, or on
// today when the box is empty. An optional box may be empty, which gives
// Null, and Delete empties it; a box that must hold a date takes its last
// date back when emptied. Its user property is the value (a QDate or Null;
// a text that is no date as it stands, for the bound model to refuse).
class DateBox : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY dateChanged USER true)
public:
    enum class Emptiness { Allowed, Refused };
    explicit DateBox(QWidget* parent = nullptr, Emptiness emptiness = Emptiness::Allowed);

    // How a date box writes a date.
    static QString shown(const QDate& date);

    // The date of the text now in the box when it reads as one, else the
    // last date the box held; invalid when empty.
    QDate date() const;
    // An invalid date empties an optional box and is ignored by one that
    // must hold a date.
    void setDate(const QDate& date);
    bool isEmpty() const { return !date().isValid(); }
    // Whether the text now in the box reads as a date (an empty one does not).
    bool readsAsDate() const;
    QVariant value() const;
    void setValue(const QVariant& value);

    // Opens the calendar under the box; the calendar, while it is open.
    void openCalendar();
    QCalendarWidget* calendar() const;

signals:
    void dateChanged(const QDate& date);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void takeTypedText();
    void store(const QDate& date);

    Emptiness emptiness_;
    QDate date_;
    QAction* calendarButton_ = nullptr;
    QWidget* popup_ = nullptr;
    bool telling_ = false;
};

} // namespace folivar
