/*
 * Gives the shell's registry a name, the child kind and a builder function for each member window.
 * No window is made during registration; a builder makes a new one, without a parent, whenever it
 * is called.
 */
#include "register_member_windows.h"

#include "member_renewals.h"
#include "members_window.h"
#include "rm_transaction.h"

#include "search/engine/windows/catalogue_search.h"
#include "bespeaks/bespeaks_window.h"
#include "stackhold/members/interests_window.h"
#include "stackhold/members/photo_take.h"
#include "stackhold/shell/window_registry.h"

namespace folivar::members {

void registerMemberWindows()
{
    using shell::WindowKind;
    // ProgramSearchEngine() is called inside the builder, so the window gets the engine current
    // when it is built, not the one at registration.
    shell::registerWindow(QStringLiteral("Bespeaks"), WindowKind::Child,
                          [] { return new bespeaks::Bespeaks(ProgramSearchEngine()); });
    shell::registerWindow(QStringLiteral("Interests"), WindowKind::Child, [] { return new Interests(ProgramSearchEngine()); });
    shell::registerWindow(QStringLiteral("PhotoTake"), WindowKind::Child, [] { return new PhotoTake; });
    shell::registerWindow(QStringLiteral("Members"), WindowKind::Child, [] { return new Members; });
    shell::registerWindow(QStringLiteral("MemberRenewals"), WindowKind::Child, [] { return new MemberRenewals; });
    shell::registerWindow(QStringLiteral("RMTransaction"), WindowKind::Child, [] { return new RMTransaction; });
}

} // namespace folivar::members
