/*
 * Deletes a code and its dependent rows in one transaction. The public functions differ just in
 * their two statements, each of which takes the same key; deleteWithDependents runs them,
 * dependents first.
 */
#include "cascade_deletes.h"

#include "platform/db/sql.h"

namespace folivar::parameters {

namespace {

void deleteWithDependents(const db::Database& db, const QString& deleteDependents, const QString& deleteRow,
                          const QString& key)
{
    // Each statement has its own try so that the CascadeError names the step that failed. The
    // commit is reached only when both have succeeded, and an error from it passes on as a plain
    // DbError, without a step.
    db::Transaction tx(db);
    try {
        db::execute(db, deleteDependents, {key});
    } catch (const db::DbError& e) {
        throw CascadeError(CascadeError::Step::Dependents, e);
    }
    try {
        db::execute(db, deleteRow, {key});
    } catch (const db::DbError& e) {
        throw CascadeError(CascadeError::Step::Row, e);
    }
    tx.commit();
}

} // namespace

void DeleteUserWithRights(const db::Database& db, const QString& userId)
{
    deleteWithDependents(db, QStringLiteral("DELETE FROM SECURITIES WHERE UserId = ?"),
                         QStringLiteral("DELETE FROM USERS WHERE UserId = ?"), userId);
}

void DeleteMemberTypeWithPrivileges(const db::Database& db, const QString& memberType)
{
    deleteWithDependents(db, QStringLiteral("DELETE FROM PRIVS WHERE MemberType = ?"),
                         QStringLiteral("DELETE FROM TYPEMEMBERS WHERE MemberType = ?"), memberType);
}

void DeletePublicationTypeWithPrivileges(const db::Database& db, const QString& pubType)
{
    deleteWithDependents(db, QStringLiteral("DELETE FROM PRIVS WHERE PubType = ?"),
                         QStringLiteral("DELETE FROM TYPEPUBS WHERE PubType = ?"), pubType);
}

} // namespace folivar::parameters
