#pragma once

#include "platform/db/database.h"

#include <QComboBox>

namespace folivar::shell {

// A drop-down list that shows the descriptions of a code table and holds
// the chosen row's code, for a form bound through a QDataWidgetMapper (its
// user property is the code). A code that no row has is shown as it is.
class CodeListBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString code READ code WRITE setCode USER true)
public:
    explicit CodeListBox(QWidget* parent = nullptr);

    // Fills the list with the code and description of each row of the
    // statement (its first two columns), in the statement's order. Throws
    // DbError.
    void load(const db::Database& db, const QString& sql);
    QString code() const;
    void setCode(const QString& code);
};

// A list of "Yes" and "No" that holds a flag of one letter, "Y" or "N": a
// word typed into it counts by its first letter, upper-cased; an empty text
// stays empty.
class YesNoListBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString flag READ flag WRITE setFlag USER true)
public:
    explicit YesNoListBox(QWidget* parent = nullptr);

    QString flag() const;
    void setFlag(const QString& flag);
};

} // namespace folivar::shell
