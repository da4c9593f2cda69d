#include "catalogue_search.h"

#include "widget_search_windows.h"

#include "search/engine/engine.h"
#include "shared/program_values.h"

#include <QCoreApplication>

namespace folivar {

namespace {

WidgetSearchWindows& programWindows()
{
    static WidgetSearchWindows windows;
    return windows;
}

} // namespace

cSearchEngine& ProgramSearchEngine()
{
    static cSearchEngine engine(programWindows());
    static const bool installed = [] {
        setSearchEngine(&engine);
        // The windows go with the application, before its widgets can no
        // longer be destroyed.
        qAddPostRoutine([] { programWindows().closeAll(); });
        return true;
    }();
    Q_UNUSED(installed);
    return engine;
}

bool runCatalogueSearch(QWidget* parent)
{
    cSearchEngine& engine = ProgramSearchEngine();
    programWindows().setParent(parent);
    engine.seNewSearch = true;
    engine.seField = 1;
    return engine.seSearch(g().gDB);
}

} // namespace folivar
