#pragma once

namespace folivar::shell {
class GridWindow;
}

namespace folivar::parameters {

// The users of the program (workstations and named users) with their home
// location; deleting a user deletes its rights with it.
shell::GridWindow* MaintUsers();
// The add, change, delete and select rights of each enabled user per module.
// The rights are kept here; the program does not enforce them.
shell::GridWindow* Securities();

} // namespace folivar::parameters
