/*
 * Hands out consecutive numbers by letting a single UPDATE with RETURNING both move a counter and
 * report its earlier value, so no other connection can come between reading and writing. Single
 * numbers go through advance(); NumberRun reads the counter once, counts in memory and writes it
 * back in store().
 */
#include "counters.h"

#include "sql.h"

namespace folivar::db {

QString counterColumn(Counter counter)
{
    switch (counter) {
    case Counter::NextBRN: return QStringLiteral("nextbrn");
    case Counter::NextARN: return QStringLiteral("NextARN");
    case Counter::NextAccNo: return QStringLiteral("NextAccNo");
    case Counter::NextMemberNo: return QStringLiteral("NextMemberNo");
    case Counter::NextRecpNo: return QStringLiteral("NextRecpNo");
    }
    return {};
}

namespace {

qint64 valueBefore(const Database& db, const QString& sql, const QVariantList& values, const QString& what)
{
    const QVariant before = scalar(db, sql, values);
    // Without this check toLongLong() would turn a missing value into 0, which looks like a real
    // number.
    if (!before.isValid() || before.isNull())
        throw DbError(ErrorClass::Other, QStringLiteral("The counter %1 has no value.").arg(what));
    return before.toLongLong();
}

qint64 advance(const Database& db, const QString& sql, const QVariantList& values, const QString& what)
{
    Transaction tx(db);
    const qint64 before = valueBefore(db, sql, values, what);
    tx.commit();
    return before;
}

// RETURNING sees the updated row: a counter at 7 becomes 8 and 8 - 1 gives 7. Null + 1 stays Null,
// which valueBefore refuses, unless COALESCE makes it 0; then 1 is stored and 0 returned.
QString advanceCounter(Counter counter, EmptyCounter empty)
{
    const QString column = counterColumn(counter);
    const QString current = empty == EmptyCounter::CountsAsZero ? QStringLiteral("COALESCE(%1, 0)").arg(column) : column;
    return QStringLiteral("UPDATE GLOBAL SET %1 = %2 + 1 RETURNING %1 - 1").arg(column, current);
}

} // namespace

qint64 takeNextNumber(const Database& db, Counter counter, EmptyCounter empty)
{
    return advance(db, advanceCounter(counter, empty), {}, counterColumn(counter));
}

qint64 NumberRun::take()
{
    if (!read_) {
        const QString column = counterColumn(counter_);
        // Setting the column to itself changes no value but takes the write lock, which a plain
        // SELECT would not.
        next_ = valueBefore(db_, QStringLiteral("UPDATE GLOBAL SET %1 = %1 RETURNING %1").arg(column), {}, column);
        read_ = true;
    }
    return next_++;
}

void NumberRun::store()
{
    // next_ is the first unused number: after 7, 8 and 9 were taken, 10 is stored. If none was
    // taken, the counter is left alone.
    if (read_)
        execute(db_, QStringLiteral("UPDATE GLOBAL SET %1 = ?").arg(counterColumn(counter_)), {next_});
    read_ = false;
}

qint64 takeNextDocNumber(const Database& db, const QString& trxType)
{
    return advance(db,
                   QStringLiteral("UPDATE RMTRXTYPES SET DocNumber = DocNumber + 1 WHERE TrxType = ? "
                                  "RETURNING DocNumber - 1"),
                   {trxType}, trxType);
}

} // namespace folivar::db
