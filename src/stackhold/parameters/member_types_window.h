#pragma once

namespace folivar::shell {
class GridWindow;
}

namespace folivar::parameters {

// The member types: subscription and its cycle, the last date a loan may
// run to, the type members are promoted to, with "&Promote" for all members.
shell::GridWindow* MaintMemberType();

} // namespace folivar::parameters
