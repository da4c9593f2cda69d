/*
 * Makes chosen writes fail by putting a trigger on the table that raises an error before the row
 * is changed, and takes it away again. Both directions work out the same name from kind and table,
 * so nothing has to be remembered between the calls, and one refusal at a time fits each pair.
 */
#include "refuse_statements.h"

#include "platform/db/sql.h"

namespace folivar::test {

namespace {

QString event(Statement kind)
{
    switch (kind) {
    case Statement::Insert: return QStringLiteral("INSERT");
    case Statement::Update: return QStringLiteral("UPDATE");
    case Statement::Delete: return QStringLiteral("DELETE");
    }
    return {};
}

// One trigger (and on the server one function) per table and kind.
QString triggerName(Statement kind, const QString& table)
{
    // For example, inserts into STOCK give refuse_insert_stock.
    return QStringLiteral("refuse_%1_%2").arg(event(kind).toLower(), table.toLower());
}

} // namespace

void refuseStatements(const db::Database& db, Statement kind, const QString& table, const QString& condition)
{
    const QString name = triggerName(kind, table);
    const QString text = QString::fromLatin1(RefusedText);
    if (db.engine() == db::Engine::SQLite) {
        const QString when = condition.isEmpty() ? QString() : QStringLiteral(" WHEN ") + condition;
        db::execute(db, QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3%4 BEGIN SELECT RAISE(ABORT, '%5'); END")
                            .arg(name, event(kind), table, when, text));
        return;
    }
    // PostgreSQL requires the parentheses around a WHEN condition.
    const QString when = condition.isEmpty() ? QString() : QStringLiteral(" WHEN (%1)").arg(condition);
    // The function comes first because the trigger refers to it.
    db::execute(db, QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql "
                                   "AS $$ BEGIN RAISE EXCEPTION '%2'; END $$")
                        .arg(name, text));
    // FOR EACH ROW lets the condition read OLD and NEW; a statement that touches no row therefore
    // passes.
    db::execute(db, QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW%4 EXECUTE FUNCTION %1()")
                        .arg(name, event(kind), table, when));
}

void allowStatements(const db::Database& db, Statement kind, const QString& table)
{
    const QString name = triggerName(kind, table);
    if (db.engine() == db::Engine::SQLite) {
        db::execute(db, QStringLiteral("DROP TRIGGER %1").arg(name));
        return;
    }
    // The trigger depends on the function, so it has to be dropped first.
    db::execute(db, QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table));
    db::execute(db, QStringLiteral("DROP FUNCTION %1()").arg(name));
}

} // namespace folivar::test
