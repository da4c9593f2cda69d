#include "widget_responder.h"

#include "focus_return.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace folivar::dialogs {

namespace {

// The width a frame needs to show its whole title: the title in a bold
// title-bar font, with room for the frame's icon and three buttons.
int titleRoom(const QString& title)
{
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    return QFontMetrics(titleFont).horizontalAdvance(title) + 140;
}

QMessageBox::StandardButtons standardButtons(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return QMessageBox::Ok;
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon messageIcon(Icon icon)
{
    switch (icon) {
    case Icon::None: return QMessageBox::NoIcon;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton standardButton(Answer answer)
{
    switch (answer) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Ignore: return QMessageBox::Ignore;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

Answer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Ignore: return Answer::Ignore;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Ok;
    }
}

// A short text would leave the box narrower than its title, which the
// window manager then cuts.
void makeRoomForTitle(QMessageBox& dialog)
{
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addItem(new QSpacerItem(titleRoom(dialog.windowTitle()), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

// An empty title would give the window the program's name, which the manager
// then cuts to the box's width; a blank leaves its title bar empty.
QString shownTitle(const QString& title)
{
    return title.isEmpty() ? QStringLiteral(" ") : title;
}

} // namespace

Answer WidgetResponder::message(const Message& box)
{
    // The system's texts break lines with a carriage return alone.
    QString text = box.text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    const FocusReturn keys;
    QMessageBox dialog(messageIcon(box.icon), shownTitle(box.title), text, standardButtons(box.buttons),
                       QApplication::activeWindow());
    dialog.setDefaultButton(standardButton(defaultAnswer(box)));
    makeRoomForTitle(dialog);
    const int pressed = dialog.exec();
    if (pressed == 0 || dialog.clickedButton() == nullptr)
        return box.buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    return answerOf(dialog.standardButton(dialog.clickedButton()));
}

std::optional<QString> WidgetResponder::input(const Input& box)
{
    const FocusReturn keys;
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(shownTitle(box.title));
    dialog.setLabelText(box.prompt);
    dialog.setTextEchoMode(box.hidden ? QLineEdit::Password : QLineEdit::Normal);
    dialog.setTextValue(box.defaultText);
    // The box's layout keeps it to its contents: the entry line makes it as
    // wide as its title needs.
    if (auto* entry = dialog.findChild<QLineEdit*>())
        entry->setMinimumWidth(titleRoom(box.title));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QString WidgetResponder::file(const FileChoice& box)
{
    const FocusReturn keys;
    if (box.kind == FileChoice::Kind::Save)
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), box.title, box.directory, box.filter);
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), box.title, box.directory, box.filter);
}

} // namespace folivar::dialogs
