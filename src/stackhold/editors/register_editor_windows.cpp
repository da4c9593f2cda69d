/*
 * Hands the shell a factory for each editor window under the name by which it is opened. No window
 * is built here; each factory call creates a new one.
 */
#include "register_editor_windows.h"

#include "cataloguing_ubound.h"
#include "easy_editor_window.h"
#include "window_hand_offs.h"

#include "search/engine/windows/catalogue_search.h"
#include "stackhold/fastcat/windows/widget_record_dialogs.h"
#include "stackhold/shell/window_registry.h"

namespace folivar::editors {

void registerEditorWindows()
{
    using shell::WindowKind;
    shell::registerWindow(QStringLiteral("CataloguingUBound"), WindowKind::Child, [] { return new CataloguingUBound; });
    shell::registerWindow(QStringLiteral("VuruViv"), WindowKind::Child, [] {
        // The thesaurus hand-off is set after construction, through the core, and before the shell
        // receives the window.
        auto* window = new VuruViv(std::make_unique<fastcat::WidgetRecordDialogs>(), ProgramSearchEngine(),
                                   stockWindowHandOff());
        window->core().setThesaurusHandOff(thesaurusWindowHandOff());
        return window;
    });
}

} // namespace folivar::editors
