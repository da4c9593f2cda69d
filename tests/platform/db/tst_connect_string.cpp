/*
 * Checks how a connect string is taken apart and turned into a server address. parseConnectString
 * collects the known values, connectValue looks up a single key, and serverAddress turns the
 * parsed values into either a named service or a host with a port. A port that cannot be used ends
 * in a DbError, whose text must not give away the rest of the string.
 */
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

TEST(ConnectString, ReadsKeysOnlyAtTheStartOfAnItem)
{
    // A key counts only at the start of an item, that is at the beginning of the string or after a
    // semicolon outside braces. In "PWD=xPORT=1" the whole rest is the password and there is no
    // port. Blanks round a key are dropped, while " lib" shows that a blank before a plain value
    // is kept.
    const struct {
        const char* connect;
        const char* key;
        const char* value;
    } cases[] = {
        {"ODBC;DSN=lib;UID=x", "DSN", "lib"},              // not the first pair
        {"DSN=lib", "DSN", "lib"},                         // runs to the end
        {"DSN=;UID=x", "DSN", ""},                         // empty value
        {"UID=x", "PWD", ""},                              // absent key
        {"dsn=lib;UID=x", "DSN", "lib"},                   // any letter case
        {" Dsn = lib;UID=x", "DSN", " lib"},               // spaces round the key
        {"PWD=a=b;UID=x", "PWD", "a=b"},                   // "=" inside a value
        {"DSN=a;DSN=b", "DSN", "a"},                       // the first item wins
        {"SERVER=db.example.org;PORT=5433", "PORT", "5433"},
        {"PWD=pa55SERVER=10.9.8.7", "SERVER", ""},         // a key inside a value is part of it
        {"PWD=pa55SERVER=10.9.8.7", "PWD", "pa55SERVER=10.9.8.7"},
        {"PWD=xPORT=1", "PORT", ""},
        {"UID=u;PWD=x;DSN=pw42", "DSN", "pw42"},
        {"PWD=xDSN=pw42;UID=u", "DSN", ""},
        {"PWD={a;b};UID=u", "PWD", "a;b"},                 // a braced value holds ";"
        {"PWD={a;b};UID=u", "UID", "u"},
        {"PWD={a}}b};UID=u", "PWD", "a}b"},                // "}}" is one brace
        {"PWD={a;b", "PWD", "a;b"},                        // an unclosed brace runs to the end
        {"PWD= {x};DSN=y", "PWD", "x"},
        {"XDSN=a;DSN=b", "DSN", "b"},
        {"=a;DSN=b", "DSN", "b"},
        {";;DSN=b;;", "DSN", "b"},
    };
    // An absent key and an empty value both compare equal to "", as QString treats null and empty
    // as equal here; the table cannot tell them apart.
    for (const auto& c : cases)
        EXPECT_EQ(connectValue(QString::fromLatin1(c.connect), QString::fromLatin1(c.key)), QString::fromLatin1(c.value))
            << c.connect << " " << c.key;
}

TEST(ConnectString, RefusesAPortOutsideTheRangeWithoutShowingThePassword)
{
    // Covers both sides of the range, a number too long for 32 bits, a sign, trailing letters and
    // no digits at all.
    for (const char* port : {"0", "65536", "99999999999", "-1", "5432x", "x"}) {
        try {
            serverAddress(parseConnectString(QStringLiteral("UID=u;PWD=s3cret;SERVER=h;PORT=") + QLatin1String(port)));
            ADD_FAILURE() << "accepted port " << port;
        } catch (const DbError& e) {
            // The whole text is compared, so it may quote the port as typed but nothing else from
            // the string, the password included.
            EXPECT_EQ(e.text(), QStringLiteral("The port %1 is not a port number from 1 to 65535.").arg(QLatin1String(port)));
        }
    }
    EXPECT_EQ(serverAddress(parseConnectString(QStringLiteral("PORT=65535"))).port, 65535);
    EXPECT_EQ(serverAddress(parseConnectString(QStringLiteral("PORT=1"))).port, 1);
    // An empty port is not an error. It gives -1, the same value as a string without any port.
    EXPECT_EQ(serverAddress(parseConnectString(QStringLiteral("PORT="))).port, -1);
}

TEST(ConnectString, NamesAServiceOrAHost)
{
    // A DSN becomes the service name, and host and port stay unset.
    const ServerAddress service = serverAddress(parseConnectString(QStringLiteral("DSN=folivar;UID=u;PWD=p;DATABASE=lib")));
    EXPECT_EQ(service.service, QStringLiteral("folivar"));
    EXPECT_TRUE(service.host.isEmpty());
    EXPECT_EQ(service.port, -1);
    EXPECT_EQ(service.user, QStringLiteral("u"));
    EXPECT_EQ(service.password, QStringLiteral("p"));
    EXPECT_EQ(service.database, QStringLiteral("lib"));

    // Without a DSN the server is addressed by host and port, and the service name stays empty.
    const ServerAddress host = serverAddress(parseConnectString(QStringLiteral("UID=u;DATABASE=lib;SERVER=10.0.0.5;PORT=5433")));
    EXPECT_EQ(host.host, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(host.port, 5433);
    EXPECT_TRUE(host.service.isEmpty());
}
