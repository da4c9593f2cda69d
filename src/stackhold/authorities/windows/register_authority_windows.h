#pragma once

#include "stackhold/authorities/new_authority_port.h"

namespace folivar::authorities {

// Registers "Authorities" and "Thesaurus" as child windows (both create new
// authorities through `newAuthority`), the merge tool "ToolDupARNs" as a
// child window and the renumbering tool "ToolUpdateARNs" as a window of its
// own.
void registerAuthorityWindows(NewAuthority newAuthority);

} // namespace folivar::authorities
