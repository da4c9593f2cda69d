/*
 * Enters the parameter windows in the shell's window registry, each as a child window under a
 * fixed name and with the means to create it. Nothing is opened here: the registry receives
 * functions, and a window comes into being when its function is called. The names are the keys by
 * which the menu finds the windows, so renaming one here means changing it there too.
 */
#include "register_parameter_windows.h"

#include "code_table_windows.h"
#include "global_parameters_window.h"
#include "marc_codes_window.h"
#include "member_types_window.h"
#include "privileges_window.h"
#include "publication_types_window.h"
#include "pubmarcs_window.h"

#include "trading_days_window.h"
#include "transaction_types_window.h"
#include "users_windows.h"

#include "stackhold/shell/grid_window.h"
#include "stackhold/shell/window_registry.h"

namespace folivar::parameters {

void registerParameterWindows()
{
    using shell::WindowKind;
    // Names such as MaintLanguages are passed directly as something to call. The window classes
    // need a small lambda instead, because C++ gives no way to pass a constructor as a function;
    // those windows are created without a parent.
    shell::registerWindow(QStringLiteral("MaintLanguages"), WindowKind::Child, MaintLanguages);
    shell::registerWindow(QStringLiteral("MaintStockStatus"), WindowKind::Child, MaintStockStatus);
    shell::registerWindow(QStringLiteral("MaintCategory"), WindowKind::Child, MaintCategory);
    shell::registerWindow(QStringLiteral("MaintLocations"), WindowKind::Child, MaintLocations);
    shell::registerWindow(QStringLiteral("MaintMARCCodes"), WindowKind::Child, [] { return new MaintMARCCodes; });
    shell::registerWindow(QStringLiteral("MaintUsers"), WindowKind::Child, MaintUsers);
    shell::registerWindow(QStringLiteral("Securities"), WindowKind::Child, Securities);
    shell::registerWindow(QStringLiteral("MaintMemberType"), WindowKind::Child, MaintMemberType);
    shell::registerWindow(QStringLiteral("MaintTrxTypes"), WindowKind::Child, MaintTrxTypes);
    shell::registerWindow(QStringLiteral("MaintPrivileges"), WindowKind::Child, [] { return new MaintPrivileges; });
    shell::registerWindow(QStringLiteral("MaintPublications"), WindowKind::Child, [] { return new MaintPublications; });
    shell::registerWindow(QStringLiteral("MaintPubMARCS"), WindowKind::Child, [] { return new MaintPubMARCS; });

    shell::registerWindow(QStringLiteral("MaintGlobal"), WindowKind::Child, [] { return new MaintGlobal; });
    shell::registerWindow(QStringLiteral("MaintTradingDays"), WindowKind::Child, [] { return new MaintTradingDays; });
}

} // namespace folivar::parameters
