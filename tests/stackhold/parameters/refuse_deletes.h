#pragma once

#include "platform/db/sql.h"
#include "support/test_database.h"

namespace folivar::test {

// Makes every delete from a table fail in the database, with the text
// "refused by test", so a test sees what a failed delete leaves behind.
inline void refuseDeletesFrom(const TestDatabase& fixture, const QString& table)
{
    if (fixture.engine() == db::Engine::SQLite) {
        db::execute(fixture.db(), QStringLiteral("CREATE TRIGGER refuse_delete BEFORE DELETE ON %1 "
                                                 "BEGIN SELECT RAISE(ABORT, 'refused by test'); END")
                                      .arg(table));
        return;
    }
    db::execute(fixture.db(), QStringLiteral("CREATE OR REPLACE FUNCTION refuse_delete() RETURNS trigger "
                                             "LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'refused by test'; END $$"));
    db::execute(fixture.db(), QStringLiteral("CREATE TRIGGER refuse_delete BEFORE DELETE ON %1 FOR EACH ROW "
                                             "EXECUTE FUNCTION refuse_delete()")
                                  .arg(table));
}

} // namespace folivar::test
