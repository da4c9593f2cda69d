#pragma once

#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <vector>

namespace folivar {

// The member account ledger: one RMTRANSACTIONS row per posting. A posting
// place first takes its document number with db::takeNextDocNumber, before it
// opens its own transaction, so the number stays used up whatever happens
// next; then it posts inside that transaction, so the posting commits or
// fails together with the place's other writes.

struct LedgerPosting {
    QString memberNo;
    QString trxType;       // any code; "WAIV" has no RMTRXTYPES row of its own
    qint64 docNumber = 0;  // as taken from the type's (or the receipt's CASH) counter
    Money amount;          // signed: positive when the member owes it
    QString description;
};

// Why a posting of `amount` may not go on the member's account: the balance
// it would leave lies outside the range of amounts, which no later reading of
// the account could hold. Empty when it fits. Throws db::DbError when the
// ledger cannot be read. A posting place asks before it takes its number.
QString BalanceOutOfRange(const db::Database& db, const QString& memberNo, Money amount);

// Writes one ledger row on db, inside the caller's open transaction if there
// is one: DocDate now, both amounts the signed amount, the workstation and
// user of the program cut to their 15 characters. A posting that would take
// the balance out of range writes nothing. The member's row is held until
// the caller's transaction ends. Throws db::DbError.
void PostTransaction(const db::Database& db, const LedgerPosting& posting);

// The sign of a manual posting: the amount as typed when the type's Debit
// flag is set, negated when it is clear or empty.
Money ManualPostingAmount(const QVariant& debitFlag, Money typed);

// The same, reading the flag of the type from RMTRXTYPES (a type without a
// row counts as not a debit).
Money ManualPostingAmount(const db::Database& db, const QString& trxType, Money typed);

// A member's ledger rows, newest first (by DocDate; one date by type and
// number, latest first).
std::vector<QSqlRecord> MemberTransactions(const db::Database& db, const QString& memberNo);

} // namespace folivar
