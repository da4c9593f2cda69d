#pragma once

#include "sql.h"

#include <map>
#include <QStringList>

#include <memory>

namespace folivar::db {

// Inserts many rows of one table with one statement, so that a bulk writer
// on the server pays one round trip for them: a statement for each number
// of rows is prepared once and kept (at most `mostRows` rows a statement;
// more are sent in several). Rows are inserted in the order given.
class MultiRowInsert {
public:
    // `head` is "INSERT INTO table (columns) VALUES", `row` one row's
    // "(?, ...)".
    MultiRowInsert(const Database& db, const QString& head, const QString& row, int mostRows)
        : db_(db), head_(head), row_(row), mostRows_(mostRows)
    {
    }

    void insert(const QList<QVariantList>& rows)
    {
        for (qsizetype first = 0; first < rows.size(); first += mostRows_) {
            const int count = int(qMin<qsizetype>(mostRows_, rows.size() - first));
            QVariantList values;
            for (qsizetype i = first; i < first + count; ++i)
                values += rows[i];
            statement(count).run(values);
        }
    }

private:
    Statement& statement(int rows)
    {
        std::unique_ptr<Statement>& kept = statements_[rows];
        if (!kept)
            kept = std::make_unique<Statement>(db_, head_ + u' ' + QStringList(rows, row_).join(QStringLiteral(", ")));
        return *kept;
    }

    Database db_;
    QString head_;
    QString row_;
    int mostRows_;
    std::map<int, std::unique_ptr<Statement>> statements_;
};

} // namespace folivar::db
