#pragma once

#include "platform/db/database.h"

#include <QComboBox>
#include <QList>
#include <QVariant>
#include <QVariantList>

#include <utility>

namespace folivar {

// A list that shows descriptions and holds codes: the list of a code table
// (stock status, member type, location …) in a stock, member or parameter
// window. Its value, the `code` property, is the code of the entry chosen,
// and it is the property a QDataWidgetMapper reads and writes. A code that
// the list lacks is shown as itself, so a row read and stored again keeps
// it; no value chooses no entry.
class CodeComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QVariant code READ code WRITE setCode NOTIFY codeChanged USER true)
public:
    explicit CodeComboBox(QWidget* parent = nullptr);

    // Fills the list from a statement whose first column is the code and
    // whose second, when there is one, the description shown (a code without
    // a description is shown as itself). Keeps the code chosen. Throws
    // DbError when the statement cannot be read.
    void fill(const db::Database& db, const QString& sql, const QVariantList& values = {});
    // Fills the list from pairs of a code and its description, shown the
    // same way. Keeps the code chosen.
    void setEntries(const QList<std::pair<QString, QString>>& entries);

    QVariant code() const;
    // Chooses the entry of the code, compared without regard to letter case
    // as the database compares codes.
    void setCode(const QVariant& code);

signals:
    void codeChanged(const QVariant& code);
};

} // namespace folivar
