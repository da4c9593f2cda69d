/*
 * Checks that hashSecret gives a salted text which verifySecret accepts for the same secret,
 * letter case included, and that malformed stored text matches nothing.
 */
#include "shared/secrets.h"

#include <gtest/gtest.h>

using namespace folivar;

TEST(Secrets, AHashVerifiesItsSecretOnly)
{
    const QString stored = hashSecret(QStringLiteral("Override!1"));
    EXPECT_FALSE(stored.contains(QStringLiteral("Override")));
    EXPECT_LE(stored.size(), 255);
    EXPECT_TRUE(verifySecret(QStringLiteral("Override!1"), stored));
    EXPECT_FALSE(verifySecret(QStringLiteral("override!1"), stored));
    EXPECT_FALSE(verifySecret(QString(), stored));
}

TEST(Secrets, EachHashHasItsOwnSalt)
{
    // With one shared salt, equal secrets would give equal texts.
    EXPECT_NE(hashSecret(QStringLiteral("same")), hashSecret(QStringLiteral("same")));
}

TEST(Secrets, AnEmptyOrForeignStoredValueMatchesNothing)
{
    for (const QString& stored : {QString(), QStringLiteral("secret"), QStringLiteral("pbkdf2-sha256$x$y$z"),
                                  QStringLiteral("md5$1$abc$def")}) {
        // An empty secret must fail too, even against an empty stored value.
        EXPECT_FALSE(verifySecret(QString(), stored)) << stored.toStdString();
        EXPECT_FALSE(verifySecret(QStringLiteral("secret"), stored)) << stored.toStdString();
    }
}
