#include "date_box.h"

#include "platform/clock/clock.h"
#include "platform/clock/date_text.h"
#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"
#include "shared/column_fit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace folivar {

namespace {

// Whether the text reads as a date; an empty text reads as none.
std::optional<QDate> readText(const QString& text)
{
    if (text.trimmed().isEmpty())
        return QDate();
    const QDate date = parseTypedDate(text);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

DateBox::DateBox(QWidget* parent, Emptiness emptiness)
    : QLineEdit(parent), emptiness_(emptiness)
{
    calendarButton_ = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    calendarButton_->setObjectName(QStringLiteral("calendarButton"));
    calendarButton_->setToolTip(QStringLiteral("Calendar"));
    connect(calendarButton_, &QAction::triggered, this, &DateBox::openCalendar);
    connect(this, &QLineEdit::editingFinished, this, &DateBox::takeTypedText);
    if (emptiness_ == Emptiness::Allowed)
        setToolTip(QStringLiteral("Delete empties the date"));
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("30 Sep 2026")) + 3 * fontMetrics().height());
}

QString DateBox::shown(const QDate& date)
{
    return dateText(date);
}

QDate DateBox::date() const
{
    const std::optional<QDate> typed = readText(text());
    if (!typed || (!typed->isValid() && emptiness_ == Emptiness::Refused))
        return date_;
    return *typed;
}

bool DateBox::readsAsDate() const
{
    const std::optional<QDate> typed = readText(text());
    return typed && typed->isValid();
}

void DateBox::setDate(const QDate& date)
{
    if (!date.isValid() && emptiness_ == Emptiness::Refused) {
        setText(shown(date_));
        return;
    }
    store(date);
}

QVariant DateBox::value() const
{
    // A text that is no date is handed on as it stands, so that whatever the
    // box is bound to refuses it and the save stops, rather than storing the
    // last date in its place.
    if (!text().trimmed().isEmpty() && !readText(text()))
        return text().trimmed();
    const QDate current = date();
    return current.isValid() ? QVariant(current) : QVariant();
}

void DateBox::setValue(const QVariant& value)
{
    setDate(value.isNull() ? QDate() : db::readDate(value));
}

void DateBox::store(const QDate& date)
{
    setText(shown(date));
    if (date == date_)
        return;
    date_ = date;
    emit dateChanged(date_);
}

void DateBox::takeTypedText()
{
    const std::optional<QDate> typed = readText(text());
    if (typed) {
        setDate(*typed);
        return;
    }
    if (telling_)
        return;
    telling_ = true;
    dialogs::msgBox(QStringLiteral("\"%1\" is not a date.\rType it as %2, %3 or %4.")
                        .arg(text().trimmed(), QStringLiteral("20 Mar 2027"), QStringLiteral("20/03/2027"),
                             QStringLiteral("2027-03-20")),
                    dialogs::Buttons::Ok, dialogs::Icon::Exclamation);
    telling_ = false;
    setFocus();
}

void DateBox::openCalendar()
{
    if (!popup_) {
        popup_ = new QWidget(this, Qt::Popup);
        auto* layout = new QVBoxLayout(popup_);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* calendar = new QCalendarWidget(popup_);
        calendar->setObjectName(QStringLiteral("calendar"));
        calendar->setGridVisible(true);
        layout->addWidget(calendar);
        connect(calendar, &QCalendarWidget::clicked, this, [this](const QDate& picked) {
            popup_->hide();
            setDate(picked);
            setFocus();
        });
        connect(calendar, &QCalendarWidget::activated, calendar, &QCalendarWidget::clicked);
    }
    const QDate current = date();
    const QDate shownDay = current.isValid() ? current : clock().today();
    QCalendarWidget* picker = calendar();
    picker->setSelectedDate(shownDay);
    picker->setCurrentPage(shownDay.year(), shownDay.month());
    popup_->adjustSize();
    popup_->move(mapToGlobal(QPoint(0, height())));
    popup_->show();
    picker->setFocus();
}

QCalendarWidget* DateBox::calendar() const
{
    return popup_ ? popup_->findChild<QCalendarWidget*>() : nullptr;
}

void DateBox::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    // A click on the date as the box shows it selects all of it, so what is
    // typed next replaces it; once the text is being edited a click places
    // the cursor.
    if (!isModified() && !hasSelectedText())
        selectAll();
}

void DateBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && emptiness_ == Emptiness::Allowed) {
        setDate(QDate());
        return;
    }
    if ((event->key() == Qt::Key_Down && event->modifiers() & Qt::AltModifier) || event->key() == Qt::Key_F4) {
        openCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace folivar
