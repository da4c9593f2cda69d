// The authority and thesaurus windows in the running frame, driven through
// their controls.
#include "../support_frame.h"

TEST(AuthorityWindowsPending, Builds) {}
