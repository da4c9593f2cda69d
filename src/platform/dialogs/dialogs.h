#pragma once

#include <QString>

#include <optional>

namespace folivar::dialogs {

enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Answer { Ok, Cancel, Abort, Retry, Ignore, Yes, No };

struct Message {
    QString text;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    QString title;  // empty: the program's own title
    // The button that Enter presses; none named (or one the box lacks): the
    // first button.
    std::optional<Answer> defaultButton;
};

struct Input {
    QString prompt;
    QString title;
    QString defaultText;
    bool hidden = false;  // the typed text is not shown (a password)
};

struct FileChoice {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    QString title;
    QString directory;
    QString filter;
};

// Whoever answers the program's message, input and file boxes: the user
// through real dialogs, or a test script.
class Responder {
public:
    virtual ~Responder() = default;
    virtual Answer message(const Message& box) = 0;
    // nullopt when the box was cancelled.
    virtual std::optional<QString> input(const Input& box) = 0;
    // The chosen file; empty when cancelled.
    virtual QString file(const FileChoice& box) = 0;
};

// Whether a box with these buttons has the one that gives this answer.
bool offers(Buttons buttons, Answer answer);
// The answer of a box's default button.
Answer defaultAnswer(const Message& box);

// Named as a box's title, asks for an empty title bar; an empty title gives
// the program's title.
extern const QString NoTitle;

// Every window and procedure asks through these.
Answer msgBox(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
              const QString& title = {});
// The same with a default button other than the first ("No default").
Answer msgBox(const QString& text, Buttons buttons, Icon icon, Answer defaultButton, const QString& title = {});
// The typed text; an empty text when cancelled, as the system's input box gives.
QString inputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {});
// The same, telling a cancel apart from an empty answer.
std::optional<QString> askInput(const QString& prompt, const QString& title = {}, const QString& defaultText = {});
// The same with hidden entry, for a password.
std::optional<QString> askPassword(const QString& prompt, const QString& title = {});
QString chooseFile(const FileChoice& box);

// The program's title, shown on boxes that name none.
QString programTitle();
void setProgramTitle(const QString& title);

// Installs the responder (the program's widgets, or a test's script).
void setResponder(Responder* responder);
Responder* responder();

} // namespace folivar::dialogs
