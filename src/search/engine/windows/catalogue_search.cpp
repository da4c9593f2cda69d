/*
 * Keeps one file-wide pointer to the living ProgramSearch, through which a toolbar search reaches
 * the engine and its windows, and registers that engine for the shared helpers.
 */
#include "catalogue_search.h"

#include "shared/program_values.h"

namespace folivar {

namespace {

ProgramSearch* living = nullptr;

ProgramSearch& programSearch()
{
    if (!living)
        qFatal("The program's search engine is used before its ProgramSearch was created.");
    return *living;
}

} // namespace

ProgramSearch::ProgramSearch() : engine_(windows_)
{
    living = this;
    setSearchEngine(&engine_);
}

ProgramSearch::~ProgramSearch()
{
    // engine_ is destroyed before windows_, so the windows must close here, while the engine they
    // use still exists.
    windows_.closeAll();
    if (gSearchEngine() == &engine_)
        setSearchEngine(nullptr);
    if (living == this)
        living = nullptr;
}

cSearchEngine& ProgramSearchEngine()
{
    return programSearch().engine();
}

bool runCatalogueSearch(QWidget* parent)
{
    ProgramSearch& search = programSearch();
    search.windows().setParent(parent);
    search.engine().seNewSearch = true;
    search.engine().seField = 1;
    return search.engine().seSearch(g().gDB);
}

} // namespace folivar
