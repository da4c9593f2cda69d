#pragma once

#include "stackhold/authorities/new_authority_port.h"

namespace folivar::authorities {

// Registers "Authorities" and "Thesaurus" as child windows; both create new
// authorities through `newAuthority`.
void registerAuthorityWindows(NewAuthority newAuthority);

} // namespace folivar::authorities
