#pragma once

#include "platform/db/money.h"

#include <QString>

#include <optional>

namespace folivar::members {

// The rules of the members transactions window, free of the window.

// The amount a typed text starts with: blanks, a sign, digits and a "." with
// decimals; "12abc" reads 12. Nothing when the text starts with no number
// or the number is 0.
std::optional<Money> leadingAmount(const QString& typed);

// The ledger rows of one member (bound as the one value) in the order of a
// header button: 0 and 2 newest first, 1 by type then number, 3 by number
// then type (the number is text and sorts as text), 4 by original amount.
// Empty for the buttons that only save (5 and 6).
QString ledgerStatement(int headerButton);

// The statement's selection: one member, or every member for an empty box.
QString statementFormula(const QString& memberNo);

} // namespace folivar::members
