#pragma once

#include "platform/db/money.h"

#include <QString>

#include <optional>

namespace folivar::members {

// The rules of the members transactions window, free of the window.

// The amount a typed text starts with: blanks, a sign, digits (grouped in
// thousands by commas, as amounts are shown, or not) and a "." with
// decimals; "12abc" reads 12 and "1,234.50" 1234.50. A comma that does not
// part thousands ("1,23") is refused, never read as a shorter number.
struct TypedAmount {
    std::optional<Money> amount;  // none when refused
    QString refusal;              // why: no number or 0, too large, a stray comma
};
TypedAmount readTypedAmount(const QString& typed);

// The ledger rows of one member (bound as the one value) in the order of a
// header button: 0 and 2 newest first, 1 by type then number, 3 by number
// then type (the number is text and sorts as text), 4 by original amount.
// Empty for the buttons that only save (5 and 6).
QString ledgerStatement(int headerButton);

// The statement's selection: one member, or every member for an empty box.
QString statementFormula(const QString& memberNo);

} // namespace folivar::members
