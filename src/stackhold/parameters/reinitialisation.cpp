/*
 * Empties the library's tables, resets the number counters and afterwards gives the freed space
 * back. reinitialiseLibrary leads the sequence: a database file is first held exclusively, then
 * emptyLibrary does all deletes and the counter reset in one transaction, and only after its
 * commit is the file compacted or the server's tables vacuumed. The password functions stand apart
 * from this; the caller checks the password before starting.
 */
#include "reinitialisation.h"

#include "platform/db/db_error.h"
#include "platform/db/file_compaction.h"
#include "platform/db/sql.h"
#include "platform/db/system_path.h"
#include "platform/dialogs/dialogs.h"
#include "shared/database_error_box.h"
#include "shared/secrets.h"

#include <QDir>
#include <QStringList>

#include <algorithm>

namespace folivar::parameters {

namespace {

// The hash of the password the system is delivered with.
const QString DeliveredPasswordHash =
    QStringLiteral("pbkdf2-sha256$60000$Pig2TsV/TSEzwIw9zj9I+A==$CrrRXisLE6cbnUvIt+AIilA0UONDquPTayRDXUnl9vk=");

// In this order; the search index's term tables follow the index.
const QStringList EmptiedTables{
    QStringLiteral("AUTHORITIES"), QStringLiteral("AUTHORITYMARC"), QStringLiteral("CAT"),
    QStringLiteral("ISSUES"),      QStringLiteral("MEMBERS"),       QStringLiteral("MEMDISTRIBUTION"),
    QStringLiteral("PRIVS"),       QStringLiteral("PUBS"),          QStringLiteral("RESERVATIONS"),
    QStringLiteral("SEARCHINDEX"), QStringLiteral("STOCK"),         QStringLiteral("THESAURUS"),
    QStringLiteral("SEARCHTERMS"), QStringLiteral("SEARCHTRIGRAMS")};

// Tables that keep rows naming a record number.
const QStringList KeptRecordTables{QStringLiteral("SERIALS"), QStringLiteral("CATNOTES"), QStringLiteral("CATLOCAL"),
                                   QStringLiteral("STOCKAUDIT")};

// The record number is only a lower limit, which nextRecordNumber may raise; the other three are
// written to the counters as they stand.
constexpr qint64 FirstRecordNumber = 100000;
constexpr qint64 FirstAuthorityNumber = 100000;
constexpr qint64 FirstReceiptNumber = 100000;
constexpr qint64 FirstAccessionNumber = 500000;

const QString OldCopyName = QStringLiteral("OldFolivar.db");

qint64 nextRecordNumber(const db::Database& db)
{
    // With 100250 as the highest number in SERIALS and 99000 in CATNOTES the result is 100251;
    // with 99000 alone it stays 100000. An empty table gives a NULL maximum, which does not read
    // as a number and is skipped. Starting lower could give a new record a number that a kept row
    // already names.
    qint64 next = FirstRecordNumber;
    for (const QString& table : KeptRecordTables) {
        bool ok = false;
        const qint64 highest = db::scalar(db, QStringLiteral("SELECT Max(BRN) FROM %1").arg(table)).toString().toLongLong(&ok);
        if (ok)
            next = std::max(next, highest + 1);
    }
    return next;
}

void vacuumEmptiedTables(const db::Database& db)
{
    // VACUUM cannot run inside a transaction, so this may be called only after the emptying has
    // been committed.
    for (const QString& table : EmptiedTables)
        db::execute(db, QStringLiteral("VACUUM %1").arg(table));
}

// A file as the librarian finds it from the working folder.
QString shownName(const QString& workingFolder, const QString& file)
{
    const QString relative = QDir(workingFolder).relativeFilePath(file);
    // A path that leads out of the working folder starts with ".." and is shown in full; a file
    // inside the folder is shown by its relative name.
    return relative.startsWith(QLatin1String("..")) ? file : relative;
}

// Compacts the held file; a failure is told and leaves the emptied file
// working. Each box names the file that is written.
void compactFile(const db::Database& db, const QString& workingFolder)
{
    try {
        const QString oldCopy = db::resolveSystemPath(workingFolder, OldCopyName);
        dialogs::msgBox(QStringLiteral("Compacting to ") + shownName(workingFolder, oldCopy));
        db::compactInto(db, oldCopy);
        dialogs::msgBox(QStringLiteral("Compacting to ") + shownName(workingFolder, db.path()));
        db::compactInPlace(db);
    } catch (const db::DbError& e) {
        // Caught here and not passed on, so that the caller still goes on to return the file to
        // shared use.
        dialogs::msgBox(QStringLiteral("The database could not be compacted\r\n") + e.text(), dialogs::Buttons::Ok,
                        dialogs::Icon::Critical);
    }
}

} // namespace

bool reinitialisationPasswordAccepted(const QString& typed, const SettingsStore& installation)
{
    // The delivered hash is only the fallback for an installation without a stored one; after a
    // new password is stored, the delivered one no longer matches.
    const QString stored = installation.value(QString::fromLatin1(ReinitialiseSection),
                                              QString::fromLatin1(ReinitialiseKey), DeliveredPasswordHash);
    return verifySecret(typed, stored);
}

void storeReinitialisationPassword(SettingsStore& installation, const QString& password)
{
    installation.setValue(QString::fromLatin1(ReinitialiseSection), QString::fromLatin1(ReinitialiseKey),
                          hashSecret(password));
    // Writes the setting out at once, so that a failure shows while the caller can still report
    // it.
    installation.sync();
}

void emptyLibrary(const db::Database& db)
{
    db::Transaction transaction(db);
    for (const QString& table : EmptiedTables)
        db::execute(db, QStringLiteral("DELETE FROM %1").arg(table));
    // The values follow the order of the columns, and the record number is worked out inside the
    // same transaction. There is no condition, so every row of GLOBAL is set.
    db::execute(db, QStringLiteral("UPDATE GLOBAL SET nextbrn = ?, NextARN = ?, NextRecpNo = ?, NextAccNo = ?"),
                {nextRecordNumber(db), FirstAuthorityNumber, FirstReceiptNumber, FirstAccessionNumber});
    transaction.commit();
}

bool reinitialiseLibrary(const db::Database& db, const QString& workingFolder)
{
    const bool file = db.engine() == db::Engine::SQLite;
    if (file) {
        try {
            // Comes before any change, so the early return has nothing to undo.
            db::holdFileExclusively(db);
        } catch (const db::DbError& e) {
            dialogs::msgBox(QStringLiteral("The database is in use by another program and cannot be re-initialised\r\n")
                                + e.text(),
                            dialogs::Buttons::Ok, dialogs::Icon::Critical);
            return false;
        }
    }
    bool emptied = true;
    try {
        emptyLibrary(db);
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        emptied = false;
    }
    try {
        if (file) {
            if (emptied)
                compactFile(db, workingFolder);
            // Also needed when the emptying failed: otherwise the file would stay held for this
            // connection alone.
            db::shareFileAgain(db);
        } else if (emptied) {
            vacuumEmptiedTables(db);
        }
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
    // Tells only whether the emptying was committed; a compaction or vacuum that failed afterwards
    // still gives true.
    return emptied;
}

} // namespace folivar::parameters
