/*
 * Turns reports into SQL on the REPORTS table and its records back into reports. Statements name
 * the columns in one fixed order, so values are matched by position both in reading and in
 * writing. Changing and deleting share one routine, which finds the records by all their values,
 * deletes them and inserts again those that should remain. Adding is a plain insert, which copying
 * and that routine use as well.
 */
#include "general_reports_table.h"

#include "platform/db/sql.h"

#include <algorithm>

namespace folivar::shell {

namespace {

// The width in characters to which copyCaption cuts a caption.
constexpr int CaptionWidth = 50;

QString allColumns()
{
    return userReportColumns().join(QStringLiteral(", "));
}

// The condition that finds a row by its values; a column without a value is
// found by IS NULL, since no value equals NULL.
QString matching(const UserReport& report, QVariantList& values)
{
    // A report without a Condition gives "Category = ? AND Caption = ? AND Condition IS NULL AND
    // Report = ?" and three values. The values must stay in the order of the question marks.
    QStringList parts;
    for (int c = 0; c < UserReportColumnCount; ++c) {
        if (report[c].isNull()) {
            parts.append(userReportColumns()[c] + QStringLiteral(" IS NULL"));
        } else {
            parts.append(userReportColumns()[c] + QStringLiteral(" = ?"));
            values.append(report[c]);
        }
    }
    return parts.join(QStringLiteral(" AND "));
}

UserReport fromRecord(const QSqlRecord& record)
{
    // Values become text and NULL becomes a null QVariant, so that reports can be compared with
    // each other and NULL stays distinct from an empty text.
    UserReport report;
    for (int c = 0; c < UserReportColumnCount; ++c)
        report[c] = record.isNull(c) ? QVariant() : QVariant(record.value(c).toString());
    return report;
}

// Takes away one row with the values of `report` and puts `replacement`, if
// any, in its place, in one transaction. Texts compare without regard to
// letter case, so several rows may answer to the values: all of them go and
// all but one come back as they were, the one taken being the one written
// exactly so when there is one.
void replaceOne(const db::Database& db, const UserReport& report, const std::optional<UserReport>& replacement)
{
    QVariantList values;
    const QString where = matching(report, values);
    // Opened before the read, so that reading, deleting and inserting again belong to one
    // transaction.
    db::Transaction tx(db);
    std::vector<UserReport> found;
    for (const QSqlRecord& record : db::rows(db, QStringLiteral("SELECT %1 FROM REPORTS WHERE ").arg(allColumns()) + where, values))
        found.push_back(fromRecord(record));
    if (found.empty())
        throw db::DbError(db::ErrorClass::Other,
                          QStringLiteral("The report has been changed or deleted on another workstation."));
    // This comparison respects letter case, unlike the one in the database. If STOCK and Stock are
    // both found and Stock is wanted, Stock leaves the list; the DELETE then removes both and the
    // loop writes STOCK back.
    const auto exact = std::find(found.begin(), found.end(), report);
    found.erase(exact != found.end() ? exact : found.begin());
    db::execute(db, QStringLiteral("DELETE FROM REPORTS WHERE ") + where, values);
    for (const UserReport& kept : found)
        addUserReport(db, kept);
    if (replacement)
        addUserReport(db, *replacement);
    // Commits only once the kept rows and the replacement are in; an exception before this point
    // skips it.
    tx.commit();
}

} // namespace

const QStringList& userReportColumns()
{
    // The order must match UserReportColumn, whose values index this list and each report.
    static const QStringList names{QStringLiteral("Category"), QStringLiteral("Caption"), QStringLiteral("Condition"),
                                   QStringLiteral("Report")};
    return names;
}

std::vector<UserReport> readUserReports(const db::Database& db, const UserReportSelection& selection)
{
    QString sql = QStringLiteral("SELECT %1 FROM REPORTS").arg(allColumns());
    QVariantList values;
    // A chosen category takes precedence: selection.order is then not looked at and the rows come
    // by caption.
    if (selection.category) {
        if (selection.category->isEmpty()) {
            // Rows with NULL and rows with an empty text both count as having no category, and an
            // equality test alone would miss the NULL ones.
            sql += QStringLiteral(" WHERE Category IS NULL OR Category = ''");
        } else {
            sql += QStringLiteral(" WHERE Category = ?");
            values.append(*selection.category);
        }
        sql += QStringLiteral(" ORDER BY Caption");
    } else {
        switch (selection.order) {
        case UserReportSelection::Order::CategoryAndCaption:
            sql += QStringLiteral(" ORDER BY Category, Caption");
            break;
        case UserReportSelection::Order::Caption:
            sql += QStringLiteral(" ORDER BY Caption");
            break;
        case UserReportSelection::Order::Condition:
            sql += QStringLiteral(" ORDER BY Condition");
            break;
        }
    }
    std::vector<UserReport> result;
    for (const QSqlRecord& record : db::rows(db, sql, values))
        result.push_back(fromRecord(record));
    return result;
}

QStringList userReportCategories(const db::Database& db)
{
    QStringList categories;
    for (const QSqlRecord& record :
         db::rows(db, QStringLiteral("SELECT Category FROM REPORTS GROUP BY Category ORDER BY Category"))) {
        const QString category = record.value(0).toString();
        // NULL and an empty text can form two groups in the result, yet both read as "", so the
        // second is dropped here.
        if (!categories.contains(category))
            categories.append(category);
    }
    return categories;
}

void addUserReport(const db::Database& db, const UserReport& report)
{
    // The four question marks have to agree with UserReportColumnCount, as every column is bound
    // in order.
    db::execute(db, QStringLiteral("INSERT INTO REPORTS (%1) VALUES (?, ?, ?, ?)").arg(allColumns()),
                QVariantList(report.begin(), report.end()));
}

void changeUserReport(const db::Database& db, const UserReport& before, const UserReport& after)
{
    replaceOne(db, before, after);
}

void deleteUserReport(const db::Database& db, const UserReport& report)
{
    replaceOne(db, report, std::nullopt);
}

QString copyCaption(const QString& caption)
{
    // The prefix takes 8 of the 50 characters, leaving 42: a caption of 45 characters loses its
    // last 3.
    return (QStringLiteral("Copy of ") + caption).left(CaptionWidth);
}

void copyUserReport(const db::Database& db, const UserReport& report)
{
    UserReport copy = report;
    // A report without a caption gets "Copy of " alone, so the copy's caption is never null.
    copy[ReportCaption] = copyCaption(report[ReportCaption].toString());
    addUserReport(db, copy);
}

} // namespace folivar::shell
