#pragma once

namespace folivar::shell {
class GridWindow;
}

namespace folivar::parameters {

// The account transaction types with their next document number and debit
// flag. FINES, CASH and FEES keep their codes and cannot be deleted.
shell::GridWindow* MaintTrxTypes();

} // namespace folivar::parameters
