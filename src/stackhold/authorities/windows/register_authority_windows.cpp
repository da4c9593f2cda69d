/*
 * Puts four windows of the authorities area into the shell's window registry by name, each with a
 * factory that makes the window with new. The lambdas for Authorities and Thesaurus hold a copy of
 * newAuthority, so it outlives this call; the two tools take no argument.
 */
#include "register_authority_windows.h"

#include "authorities_window.h"
#include "thesaurus_window.h"
#include "tool_dup_arns.h"
#include "tool_update_arns.h"

#include "stackhold/shell/window_registry.h"

namespace folivar::authorities {

void registerAuthorityWindows(NewAuthority newAuthority)
{
    using shell::WindowKind;
    shell::registerWindow(QStringLiteral("Authorities"), WindowKind::Child,
                          [newAuthority] { return new AuthoritiesWindow(newAuthority); });
    shell::registerWindow(QStringLiteral("Thesaurus"), WindowKind::Child,
                          [newAuthority] { return new ThesaurusWindow(newAuthority); });
    shell::registerWindow(QStringLiteral("ToolDupARNs"), WindowKind::Child, [] { return new ToolDupARNs; });
    shell::registerWindow(QStringLiteral("ToolUpdateARNs"), WindowKind::Separate, [] { return new ToolUpdateARNs; });
}

} // namespace folivar::authorities
