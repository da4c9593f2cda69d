/*
 * Gives the authority tests their data and scripted answers. SetUp fills the database and installs
 * the search engine before a test runs, TearDown takes back what would outlive the fixture, and
 * the other functions write or read rows directly, past the code under test.
 */
#include "authority_test.h"

#include "../../search/search_fixture.h"

#include "platform/db/sql.h"
#include "shared/marc_tables.h"

#include <QSqlRecord>

namespace folivar::test {

authorities::NewAuthority FakeNewAuthority::port()
{
    // Captures this, so the object must outlive the port. The answers and db are read at the call,
    // which lets a port be made before SetUp fills in db.
    return [this](const QString&) {
        typesAsked.append(g().gCurrentARNType);
        const QString number = answers.isEmpty() ? QString() : answers.takeFirst();
        if (!number.isEmpty())
            db::execute(*db, QStringLiteral("INSERT INTO AUTHORITIES (ARNType, ARN, ARNValue) VALUES (?, ?, '{}')"),
                        {g().gCurrentARNType, number});
        g().gCreatedARN = number;
        return number;
    };
}

void AuthorityLogicTest::SetUp()
{
    g().gDB = db;
    addSearchFixture(db);
    newAuthority.db = &db;
    ResetMARCTables();
    setSearchEngine(&engine);
}

void AuthorityLogicTest::TearDown()
{
    // The engine is a fixture member, so its address must not stay installed once it is gone.
    setSearchEngine(nullptr);
    ResetMARCTables();
}

QStringList AuthorityLogicTest::rowsOf(const QString& sql, const QVariantList& values) const
{
    QStringList out;
    for (const QSqlRecord& row : db::rows(db, sql, values)) {
        QStringList cells;
        for (int i = 0; i < row.count(); ++i)
            cells.append(row.isNull(i) ? QStringLiteral("-") : row.value(i).toString());
        out.append(cells.join(QLatin1Char('|')));
    }
    return out;
}

void AuthorityLogicTest::addAuthority(const QString& type, const QString& arn, const QList<QPair<QString, QVariant>>& subfields)
{
    db::execute(db, QStringLiteral("INSERT INTO AUTHORITIES (ARNType, ARN, ARNValue) VALUES (?, ?, '')"), {type, arn});
    for (const auto& [item, value] : subfields)
        db::execute(db, QStringLiteral("INSERT INTO AUTHORITYMARC (ARNType, ARN, Item, ItemLevel, ARNValue) VALUES (?, ?, ?, '0', ?)"),
                    {type, arn, item, value});
}

} // namespace folivar::test
