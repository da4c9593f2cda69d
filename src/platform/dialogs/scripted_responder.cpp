/*
 * Replies to boxes from a queue of prepared steps. Test calls append to script_; message(),
 * input() and file() log the box in asked_ and take the front step if it is of their own kind. A
 * step of another kind stays where it is and the box gets its fallback reply.
 */
#include "scripted_responder.h"

namespace folivar::dialogs {

ScriptedResponder::ScriptedResponder() : previous_(responder())
{
    // previous_ was read before this call, so responders stack. They must go in the reverse order
    // of their making, or one puts back a pointer to another already destroyed.
    setResponder(this);
}

ScriptedResponder::~ScriptedResponder()
{
    setResponder(previous_);
}

ScriptedResponder& ScriptedResponder::answer(Answer answer)
{
    script_.emplace_back(answer);
    return *this;
}

ScriptedResponder& ScriptedResponder::type(const QString& text)
{
    script_.emplace_back(Typed{false, text});
    return *this;
}

ScriptedResponder& ScriptedResponder::cancelInput()
{
    // Differs from typing nothing: type("") makes input() return an empty string, this makes it
    // return nullopt.
    script_.emplace_back(Typed{true, {}});
    return *this;
}

ScriptedResponder& ScriptedResponder::pickFile(const QString& path)
{
    script_.emplace_back(Picked{path});
    return *this;
}

Answer ScriptedResponder::message(const Message& box)
{
    asked_.append({Asked::Kind::Message, box, {}, {}});
    // With type("A") and then answer(No) queued, a message box asked first gets its default
    // answer; the next input box takes "A", and the message box after that No.
    if (!script_.empty() && std::holds_alternative<Answer>(script_.front())) {
        const Answer a = std::get<Answer>(script_.front());
        script_.pop_front();
        return a;
    }
    return defaultAnswer(box);
}

std::optional<QString> ScriptedResponder::input(const Input& box)
{
    asked_.append({Asked::Kind::Input, {}, box, {}});
    if (!script_.empty() && std::holds_alternative<Typed>(script_.front())) {
        const Typed typed = std::get<Typed>(script_.front());
        script_.pop_front();
        if (typed.cancelled)
            return std::nullopt;
        return typed.text;
    }
    return std::nullopt;
}

QString ScriptedResponder::file(const FileChoice& box)
{
    asked_.append({Asked::Kind::File, {}, {}, box});
    if (!script_.empty() && std::holds_alternative<Picked>(script_.front())) {
        const QString path = std::get<Picked>(script_.front()).path;
        script_.pop_front();
        return path;
    }
    return {};
}

QList<Message> ScriptedResponder::messages() const
{
    QList<Message> result;
    for (const Asked& a : asked_)
        if (a.kind == Asked::Kind::Message)
            result.append(a.message);
    return result;
}

QStringList ScriptedResponder::messageTexts() const
{
    QStringList result;
    for (const Message& m : messages())
        result.append(m.text);
    return result;
}

Message ScriptedResponder::lastMessage() const
{
    const QList<Message> all = messages();
    return all.isEmpty() ? Message{} : all.last();
}

} // namespace folivar::dialogs
