/*
 * Turns tab-separated text into one INSERT per data row. The first line that is neither empty nor
 * a comment gives the columns and the statement text; each later one is converted field by field
 * according to its column's type and bound to that statement. Rows are sent as they are read and
 * no transaction is opened here, so when a line is refused the rows before it have already been
 * executed.
 */
#include "seed_table.h"

#include "platform/db/money.h"
#include "platform/db/sql.h"

#include <QDate>
#include <QStringList>

namespace folivar {

namespace {

struct SeedColumn {
    QString name;
    QChar type;
};

db::DbError malformed(const QString& table, int line, const QString& why)
{
    return db::DbError(db::ErrorClass::Other, QStringLiteral("Seed table %1, line %2: %3").arg(table).arg(line).arg(why));
}

QVariant seedValue(const QString& text, QChar type, bool* ok)
{
    *ok = true;
    // Tested before the type, so Null fits a column of any type; an empty field in a text column
    // stays an empty text.
    if (text == QLatin1String("\\N"))
        return QVariant();
    switch (type.unicode()) {
    case 't':
        return text;
    case 'b':
        *ok = text == QLatin1String("true") || text == QLatin1String("false");
        return text == QLatin1String("true");
    case 'i':
        return text.toLongLong(ok);
    case 'm': {
        const auto money = Money::parse(text);
        *ok = money.has_value();
        return QVariant::fromValue(money.value_or(Money()));
    }
    case 'd': {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        *ok = date.isValid();
        return date;
    }
    default:
        *ok = false;
        return {};
    }
}

} // namespace

void loadSeedTable(const db::Database& db, const QString& table, const QString& tsv)
{
    QList<SeedColumn> columns;
    QString insert;
    const QStringList lines = tsv.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Skipped lines still advance i, so the line number in an error matches the one an editor
        // shows.
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u'\t');
        if (columns.isEmpty()) {
            QStringList names;
            for (const QString& field : fields) {
                const QStringList parts = field.split(u':');
                if (parts.size() != 2 || parts[1].size() != 1)
                    throw malformed(table, i + 1, QStringLiteral("bad column \"%1\"").arg(field));
                columns.append({parts[0], parts[1][0]});
                names.append(parts[0]);
            }
            // Names cannot be bound, so they become part of the statement: columns A and B of
            // table T give "INSERT INTO T (A, B) VALUES (?, ?)".
            insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(table, names.join(QStringLiteral(", ")),
                              QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
            continue;
        }
        // The split keeps empty fields, so a row ending in a tab has one more, empty, field at its
        // end.
        if (fields.size() != columns.size())
            throw malformed(table, i + 1, QStringLiteral("%1 fields for %2 columns").arg(fields.size()).arg(columns.size()));
        QVariantList values;
        for (int c = 0; c < columns.size(); ++c) {
            bool ok = false;
            values.append(seedValue(fields[c], columns[c].type, &ok));
            if (!ok)
                throw malformed(table, i + 1, QStringLiteral("\"%1\" is no value for %2").arg(fields[c], columns[c].name));
        }
        db::execute(db, insert, values);
    }
}

} // namespace folivar
