/*
 * Checks that relative paths with backslashes and any mix of case lead to the real files, even
 * where the file system tells case apart. Names of database files also have their extension
 * replaced by .db, or added when there is none.
 */
#include "platform/db/system_path.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace folivar::db;

TEST(SystemPath, FindsFilesWithoutRegardToCaseOrSeparator)
{
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("data"));
    QDir(root.path()).mkpath(QStringLiteral("reports"));
    for (const char* name : {"data/Folivar.db", "data/Photos.db", "reports/I&RByMember.rpt"}) {
        QFile f(root.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString base = QDir(root.path()).absolutePath();
    // "data\photos.mdb" needs all three steps: separator, extension and case.
    EXPECT_EQ(resolveDatabaseFile(root.path(), QStringLiteral("data\\photos.mdb")), base + QStringLiteral("/data/Photos.db"));
    EXPECT_EQ(resolveDatabaseFile(root.path(), QStringLiteral("data\\Folivar")), base + QStringLiteral("/data/Folivar.db"));
    EXPECT_EQ(resolveDatabaseFile(root.path(), QStringLiteral("DATA/FOLIVAR.MDB")), base + QStringLiteral("/data/Folivar.db"));
    EXPECT_EQ(resolveSystemPath(root.path(), QStringLiteral("reports\\i&rbymember.RPT")),
              base + QStringLiteral("/reports/I&RByMember.rpt"));
    // A missing file is no error: the folder is still matched and the name comes back as given.
    EXPECT_EQ(resolveSystemPath(root.path(), QStringLiteral("reports\\Missing.rpt")), base + QStringLiteral("/reports/Missing.rpt"));
}
