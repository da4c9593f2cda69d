#include "dialogs.h"

namespace folivar::dialogs {

namespace {
Responder* current = nullptr;
QString title;

// With no responder installed (a batch run), every box takes its first button.
Answer firstButton(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel: return Answer::Ok;
    case Buttons::AbortRetryIgnore: return Answer::Abort;
    case Buttons::YesNoCancel:
    case Buttons::YesNo: return Answer::Yes;
    case Buttons::RetryCancel: return Answer::Retry;
    }
    return Answer::Ok;
}
} // namespace

Answer msgBox(const QString& text, Buttons buttons, Icon icon, const QString& boxTitle)
{
    const Message box{text, buttons, icon, boxTitle.isEmpty() ? programTitle() : boxTitle};
    return current ? current->message(box) : firstButton(buttons);
}

std::optional<QString> askInput(const QString& prompt, const QString& boxTitle, const QString& defaultText)
{
    const Input box{prompt, boxTitle.isEmpty() ? programTitle() : boxTitle, defaultText};
    return current ? current->input(box) : std::nullopt;
}

QString inputBox(const QString& prompt, const QString& boxTitle, const QString& defaultText)
{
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
