#pragma once

#include "platform/db/database.h"
#include "platform/db/db_error.h"

#include <QString>

namespace folivar::parameters {

// A code deleted together with the rows that depend on it, in one
// transaction: when a statement fails, nothing is deleted.

// The failure of a cascade, telling whether the dependent rows or the row
// itself could not be deleted.
class CascadeError : public db::DbError {
public:
    enum class Step { Dependents, Row };
    CascadeError(Step step, const db::DbError& cause) : db::DbError(cause), step_(step) {}
    Step step() const { return step_; }

private:
    Step step_;
};

// Deletes a user's rights (SECURITIES) and the user (USERS). Throws
// CascadeError, or DbError when the transaction cannot be begun or ended.
void DeleteUserWithRights(const db::Database& db, const QString& userId);

// Deletes a member type's loan privileges (PRIVS) and the type (TYPEMEMBERS).
// Throws CascadeError, or DbError when the transaction cannot be begun or ended.
void DeleteMemberTypeWithPrivileges(const db::Database& db, const QString& memberType);

// Deletes a publication type's loan privileges (PRIVS) and the type
// (TYPEPUBS); its budgets and templates keep the code. Throws CascadeError,
// or DbError when the transaction cannot be begun or ended.
void DeletePublicationTypeWithPrivileges(const db::Database& db, const QString& pubType);

} // namespace folivar::parameters
