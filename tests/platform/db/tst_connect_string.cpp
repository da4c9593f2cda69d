#include "platform/db/connect_string.h"

#include <gtest/gtest.h>

using namespace folivar::db;

TEST(ConnectString, TakesEachValueUpToTheNextSemicolon)
{
    const ConnectValues v = parseConnectString(QStringLiteral("DSN=a;UID=b;PWD=c;DATABASE=d"));
    EXPECT_EQ(v.dsn, QStringLiteral("a"));
    EXPECT_EQ(v.uid, QStringLiteral("b"));
    EXPECT_EQ(v.pwd, QStringLiteral("c"));
    EXPECT_EQ(v.databaseName, QStringLiteral("d"));
}

TEST(ConnectString, FollowsTheSystemsRules)
{
    const struct {
        const char* connect;
        const char* key;
        const char* value;
    } cases[] = {
        {"ODBC;DSN=lib;UID=x", "DSN=", "lib"},       // not the first pair
        {"DSN=lib", "DSN=", "lib"},                  // runs to the end
        {"DSN=;UID=x", "DSN=", ""},                  // empty value
        {"UID=x", "PWD=", ""},                       // absent key
        {"dsn=lib;UID=x", "DSN=", ""},               // keys in capitals only
        {"PWD=a=b;UID=x", "PWD=", "a=b"},            // "=" inside a value
        {"DSN=a;DSN=b", "DSN=", "a"},                // the first occurrence wins
        {"SERVER=db.example.org;PORT=5433", "PORT=", "5433"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(connectValue(QString::fromLatin1(c.connect), QString::fromLatin1(c.key)), QString::fromLatin1(c.value))
            << c.connect << " " << c.key;
}

TEST(ConnectString, NamesAServiceOrAHost)
{
    const ServerAddress service = serverAddress(parseConnectString(QStringLiteral("DSN=folivar;UID=u;PWD=p;DATABASE=lib")));
    EXPECT_EQ(service.service, QStringLiteral("folivar"));
    EXPECT_TRUE(service.host.isEmpty());
    EXPECT_EQ(service.port, -1);
    EXPECT_EQ(service.user, QStringLiteral("u"));
    EXPECT_EQ(service.password, QStringLiteral("p"));
    EXPECT_EQ(service.database, QStringLiteral("lib"));

    const ServerAddress host = serverAddress(parseConnectString(QStringLiteral("UID=u;DATABASE=lib;SERVER=10.0.0.5;PORT=5433")));
    EXPECT_EQ(host.host, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(host.port, 5433);
    EXPECT_TRUE(host.service.isEmpty());
}
