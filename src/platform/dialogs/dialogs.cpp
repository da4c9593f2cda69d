/*
 * Passes the program's message, input and file boxes to the one installed Responder, and answers
 * them itself when there is none: a message takes its default button, an input or file box counts
 * as cancelled. The public calls settle the title and pack their arguments into a Message or Input
 * for ask. The responder and the program title are shared by all callers without a lock.
 */
#include "dialogs.h"

#include <QList>

namespace folivar::dialogs {

namespace {
// Not owned: whoever installs a responder keeps it alive, and installs another or nullptr before
// destroying it.
Responder* current = nullptr;
QString title;

// The order matters, as defaultAnswer takes the first entry when no usable default is named.
QList<Answer> answersOf(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return {Answer::Ok};
    case Buttons::OkCancel: return {Answer::Ok, Answer::Cancel};
    case Buttons::AbortRetryIgnore: return {Answer::Abort, Answer::Retry, Answer::Ignore};
    case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::YesNo: return {Answer::Yes, Answer::No};
    case Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
    }
    return {Answer::Ok};
}

QString titleOrProgram(const QString& boxTitle)
{
    // This test comes first because NoTitle is not empty and would otherwise be shown as a title.
    if (boxTitle == NoTitle)
        return QString();
    return boxTitle.isEmpty() ? programTitle() : boxTitle;
}

// With no responder installed (a batch run), every box takes its default button.
Answer ask(const Message& box)
{
    return current ? current->message(box) : defaultAnswer(box);
}

std::optional<QString> ask(const Input& box)
{
    return current ? current->input(box) : std::nullopt;
}
} // namespace

const QString NoTitle = QStringLiteral("\x01(no title)");

bool offers(Buttons buttons, Answer answer)
{
    return answersOf(buttons).contains(answer);
}

Answer defaultAnswer(const Message& box)
{
    // A default the box lacks is ignored: YesNo with Cancel as its default gives Yes.
    if (box.defaultButton && offers(box.buttons, *box.defaultButton))
        return *box.defaultButton;
    return answersOf(box.buttons).front();
}

Answer msgBox(const QString& text, Buttons buttons, Icon icon, const QString& boxTitle)
{
    return ask(Message{text, buttons, icon, titleOrProgram(boxTitle), std::nullopt});
}

Answer msgBox(const QString& text, Buttons buttons, Icon icon, Answer defaultButton, const QString& boxTitle)
{
    return ask(Message{text, buttons, icon, titleOrProgram(boxTitle), defaultButton});
}

std::optional<QString> askInput(const QString& prompt, const QString& boxTitle, const QString& defaultText)
{
    return ask(Input{prompt, titleOrProgram(boxTitle), defaultText, false});
}

std::optional<QString> askPassword(const QString& prompt, const QString& boxTitle)
{
    return ask(Input{prompt, titleOrProgram(boxTitle), QString(), true});
}

QString inputBox(const QString& prompt, const QString& boxTitle, const QString& defaultText)
{
    // A cancel and an empty answer become the same here; askInput keeps them apart.
    return askInput(prompt, boxTitle, defaultText).value_or(QString());
}

QString chooseFile(const FileChoice& box)
{
    return current ? current->file(box) : QString();
}

QString programTitle()
{
    return title;
}

void setProgramTitle(const QString& newTitle)
{
    title = newTitle;
}

void setResponder(Responder* responder)
{
    current = responder;
}

Responder* responder()
{
    return current;
}

} // namespace folivar::dialogs
