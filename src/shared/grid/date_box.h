#pragma once

#include <QDate>
#include <QLineEdit>
#include <QVariant>

#include <functional>

class QAction;
class QCalendarWidget;

namespace folivar {

// The one editor of a date, in boxes, pickers and grid cells. It shows its
// date as the system writes dates ("17 Dec 2026") and takes a date typed as
// the librarian reads it ("20 Mar 2027", "20/03/2027", "2027-03-20"), into an
// empty box as into a filled one (a click on the date shown selects it whole,
// so typing replaces it). A box reads its text when Enter is pressed or the
// box is left; a grid cell's editor when the grid takes the cell. A text that
// is no date is said once, naming the box's caption, and the box shows its
// last date again. The button at its end (or Alt+Down, F4) opens a calendar
// on the box's date, or on today when the box is empty, inside the screen. An
// optional box may be empty, which gives Null, and Delete empties it; a box
// that must hold a date takes its last date back when emptied. Its user
// property is the value (a QDate or Null; a text that is no date as it
// stands, for the bound model to refuse).
class DateBox : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY dateChanged USER true)
public:
    enum class Emptiness { Allowed, Refused };
    enum class Reading { OnEnterOrLeave, WhenAsked };
    explicit DateBox(QWidget* parent = nullptr, Emptiness emptiness = Emptiness::Allowed,
                     Reading reading = Reading::OnEnterOrLeave);

    // How a date box writes a date.
    static QString shown(const QDate& date);
    // What the box says of a text that is no date.
    static QString notADate(const QString& caption, const QString& typed);

    // The name its refusal gives the box: the caption set, else the text of
    // the label whose buddy it is.
    QString caption() const;
    void setCaption(const QString& caption) { caption_ = caption; }
    // In place of its own message, a window may tell a refused text its own
    // way; the date it gives is the one the box shows then.
    void setRefusal(std::function<QDate()> refusal) { refusal_ = std::move(refusal); }

    // The date of the text now in the box when it reads as one, else the
    // last date the box held; invalid when empty.
    QDate date() const;
    // An invalid date empties an optional box and is ignored by one that
    // must hold a date.
    void setDate(const QDate& date);
    // Shows no date, as when the box was made, whether or not it may be
    // emptied by the librarian: for a window that empties it between records.
    void clearDate() { store(QDate()); }
    bool isEmpty() const { return !date().isValid(); }
    // Whether the text now in the box reads as a date (an empty one does not).
    bool readsAsDate() const;
    QVariant value() const;
    void setValue(const QVariant& value);
    // Reads the text now in the box: false when it was refused (said, unless
    // being said already, and the last date shown again).
    bool takeTypedText();

    // Opens the calendar by the box; the calendar, while it is open.
    void openCalendar();
    QCalendarWidget* calendar() const;

signals:
    void dateChanged(const QDate& date);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void store(const QDate& date);

    Emptiness emptiness_;
    Reading reading_;
    QString caption_;
    std::function<QDate()> refusal_;
    QDate date_;
    QAction* calendarButton_ = nullptr;
    QWidget* popup_ = nullptr;
    bool telling_ = false;
};

} // namespace folivar
