#pragma once

#include "dialogs.h"

#include <QList>
#include <QString>

#include <deque>
#include <optional>
#include <variant>

namespace folivar::dialogs {

// Answers the program's boxes from a script and records every box asked, so
// tests can drive a procedure and read back each text, icon, title, button
// set and default button, and whether an input box hid its entry. A message
// box without a scripted answer takes its default button (as Enter would);
// an input box without one is cancelled.
class ScriptedResponder final : public Responder {
public:
    struct Asked {
        enum class Kind { Message, Input, File } kind;
        Message message;
        Input input;
        FileChoice file;
    };

    ScriptedResponder();
    ~ScriptedResponder() override;  // puts the previous responder back

    ScriptedResponder& answer(Answer answer);
    ScriptedResponder& type(const QString& text);
    ScriptedResponder& cancelInput();
    ScriptedResponder& pickFile(const QString& path);

    Answer message(const Message& box) override;
    std::optional<QString> input(const Input& box) override;
    QString file(const FileChoice& box) override;

    const QList<Asked>& asked() const { return asked_; }
    QList<Message> messages() const;
    QStringList messageTexts() const;
    // The last message box asked; an empty Message when none was.
    Message lastMessage() const;
    int unusedAnswers() const { return int(script_.size()); }
    void clear() { asked_.clear(); }

private:
    struct Typed {
        bool cancelled;
        QString text;
    };
    struct Picked {
        QString path;
    };
    using Step = std::variant<Answer, Typed, Picked>;
    std::deque<Step> script_;
    QList<Asked> asked_;
    Responder* previous_;
};

} // namespace folivar::dialogs
