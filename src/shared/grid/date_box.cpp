#include "date_box.h"

#include "platform/clock/clock.h"
#include "platform/clock/date_text.h"
#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"
#include "shared/column_fit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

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

// Where a pop-up of the given size opens by a box (`box`, in screen
// coordinates): below it, or above it when the screen ends first, and never
// past the screen's edges.
QPoint popupPlace(const QRect& box, const QSize& size, const QRect& screen)
{
    QPoint at(box.left(), box.bottom() + 1);
    if (at.y() + size.height() > screen.bottom() + 1 && box.top() - size.height() >= screen.top())
        at.setY(box.top() - size.height());
    at.setX(std::max(screen.left(), std::min(at.x(), screen.right() + 1 - size.width())));
    at.setY(std::max(screen.top(), std::min(at.y(), screen.bottom() + 1 - size.height())));
    return at;
}

} // namespace

DateBox::DateBox(QWidget* parent, Emptiness emptiness, Reading reading)
    : QLineEdit(parent), emptiness_(emptiness), reading_(reading)
{
    calendarButton_ = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    calendarButton_->setObjectName(QStringLiteral("calendarButton"));
    calendarButton_->setToolTip(QStringLiteral("Calendar"));
    connect(calendarButton_, &QAction::triggered, this, &DateBox::openCalendar);
    if (reading_ == Reading::OnEnterOrLeave)
        connect(this, &QLineEdit::editingFinished, this, &DateBox::takeTypedText);
    if (emptiness_ == Emptiness::Allowed)
        setToolTip(QStringLiteral("Delete empties the date"));
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("30 Sep 2026")) + 3 * fontMetrics().height());
    // As wide as a date where a row has room to spare; form rows still widen it.
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
}

QString DateBox::shown(const QDate& date)
{
    return dateText(date);
}

QString DateBox::notADate(const QString& caption, const QString& typed)
{
    const QString said = QStringLiteral("\"%1\" is not a date.\rType it as %2, %3 or %4.")
                             .arg(typed.trimmed(), QStringLiteral("20 Mar 2027"), QStringLiteral("20/03/2027"),
                                  QStringLiteral("2027-03-20"));
    return caption.isEmpty() ? said : caption + QStringLiteral(": ") + said;
}

QString DateBox::caption() const
{
    if (!caption_.isEmpty())
        return caption_;
    for (const QLabel* label : window()->findChildren<QLabel*>())
        if (label->buddy() == this) {
            QString text = label->text();
            text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
            text = text.trimmed();
            if (text.endsWith(u':'))
                text.chop(1);
            return text.trimmed();
        }
    return {};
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

bool DateBox::takeTypedText()
{
    const std::optional<QDate> typed = readText(text());
    if (typed) {
        setDate(*typed);
        return true;
    }
    // Leaving the box for the message reads it again: one message a text.
    if (telling_)
        return false;
    telling_ = true;
    QDate shownAfter = date_;
    if (refusal_)
        shownAfter = refusal_();
    else
        dialogs::msgBox(notADate(caption(), text()), dialogs::Buttons::Ok, dialogs::Icon::Exclamation);
    telling_ = false;
    setDate(shownAfter);
    if (reading_ == Reading::OnEnterOrLeave)
        setFocus();
    return false;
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
    // The calendar holds the focus as it opens, so that a grid cell's editor
    // stays open under it.
    picker->setFocus();
    popup_->adjustSize();
    const QRect box(mapToGlobal(QPoint(0, 0)), size());
    const QScreen* screen = QGuiApplication::screenAt(box.center());
    if (!screen)
        screen = this->screen();
    popup_->move(popupPlace(box, popup_->frameGeometry().size(), screen->availableGeometry()));
    popup_->show();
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
