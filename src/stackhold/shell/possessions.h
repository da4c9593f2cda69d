#pragma once

namespace folivar::shell {

class GridWindow;

// "Possessions Reports": the member groups (type and category, with the
// number of members) in a read-only grid, a due date, and the buttons
// "&Letters" and "&Overdue " that run the group's overdue letters or its list
// of overdue loans up to that date in the report viewer.
GridWindow* Possessions();

} // namespace folivar::shell
