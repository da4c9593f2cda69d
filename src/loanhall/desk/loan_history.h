#pragma once

#include <QDate>
#include <QString>

class QSqlRecord;

namespace folivar::loanhall {

// A member's loans, open ones too, newest issue first: every ISSUES column
// and PUBS.ISBD; a loan whose title has no PUBS row is not listed. One bound
// value: the member number.
QString LoanHistoryStatement();

// The selection of the member's loan report: the member's loans issued from
// the start of `since` on.
QString LoanHistoryFormula(const QString& memberNo, const QDate& since);

// The member's name and address lines as the desk's side windows show them:
// "Surname, FirstNames" and the four address lines and the address code,
// the ones that hold text joined by ", ".
QString MemberNameLine(const QSqlRecord& member);
QString MemberAddressLine(const QSqlRecord& member);

} // namespace folivar::loanhall
