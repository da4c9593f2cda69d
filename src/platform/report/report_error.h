#pragma once

#include <QString>

#include <exception>

namespace folivar::report {

// Why a report could not be produced. The viewer turns each kind into the
// system's own message: a template that cannot be opened, a selection formula
// the engine refuses, a failure of the database while reading the rows, or a
// file that cannot be written.
class ReportError : public std::exception {
public:
    enum class Kind { Template, Formula, Database, Output };

    ReportError(Kind kind, QString text) : kind_(kind), text_(std::move(text)), bytes_(text_.toUtf8()) {}

    Kind kind() const { return kind_; }
    const QString& text() const { return text_; }
    const char* what() const noexcept override { return bytes_.constData(); }

private:
    Kind kind_;
    QString text_;
    QByteArray bytes_;
};

} // namespace folivar::report
