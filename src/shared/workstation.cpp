/*
 * Finds the names of this computer and its user, and stamps the computer's row in USERS.
 * RecordWorkstation takes both names from g(), so they must be filled in before it runs.
 */
#include "workstation.h"

#include "program_values.h"

#include "platform/clock/clock.h"
#include "platform/db/sql.h"

#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace folivar {

QString identityName(const std::optional<QString>& fromSystem)
{
    // The longest name kept has 63 characters.
    if (!fromSystem || fromSystem->size() >= 64)
        return QStringLiteral("-");
    return *fromSystem;
}

QString ComputerName()
{
    const QString host = QSysInfo::machineHostName();
    return identityName(host.isEmpty() ? std::nullopt : std::optional<QString>(host));
}

QString UserName()
{
    // The effective user's account entry comes first; USER is read only when there is none.
    if (const passwd* entry = getpwuid(geteuid()))
        return identityName(QString::fromLocal8Bit(entry->pw_name));
    const QByteArray fromEnvironment = qgetenv("USER");
    return identityName(fromEnvironment.isEmpty() ? std::nullopt
                                                  : std::optional<QString>(QString::fromLocal8Bit(fromEnvironment)));
}

void RecordWorkstation()
{
    const db::Database& db = g().gDB;
    // The same cut key serves both statements, so the update finds the row an earlier insert made.
    // Computers whose names share their first 10 characters share a row.
    const QString key = g().gComputerName.left(10);
    const QDateTime now = clock().now();
    db::Transaction tx(db);
    const int updated = db::execute(db, QStringLiteral("UPDATE USERS SET LastDate = ? WHERE UserId = ?"), {now, key});
    // No row changed means this key is new, so its row is inserted.
    if (updated == 0)
        db::execute(db, QStringLiteral("INSERT INTO USERS (UserId, FullNames, UserEnabled, LastDate) VALUES (?, ?, ?, ?)"),
                    {key, g().gUserName.left(50), true, now});
    tx.commit();
}

} // namespace folivar
