#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace folivar {

// What a loan-rule calculation hands back: its value, or an error text when a
// rule value it needs is missing or the calendar cannot give an answer. Notes
// are the calendar reads that failed on the way (one text each, in place of a
// database engine's text); the value stands despite them, and the caller
// reports each note.
template <typename T>
class RuleResult {
public:
    static RuleResult success(T value, QStringList notes = {})
    {
        RuleResult r;
        r.value_ = std::move(value);
        r.notes_ = std::move(notes);
        return r;
    }
    static RuleResult failure(QString error)
    {
        RuleResult r;
        r.error_ = std::move(error);
        return r;
    }

    bool ok() const { return value_.has_value(); }
    // Only when ok().
    const T& value() const { return *value_; }
    const QString& error() const { return error_; }
    const QStringList& notes() const { return notes_; }

private:
    std::optional<T> value_;
    QString error_;
    QStringList notes_;
};

} // namespace folivar
