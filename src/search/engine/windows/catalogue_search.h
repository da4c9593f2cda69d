#pragma once

#include "widget_search_windows.h"

#include "search/engine/engine.h"

class QWidget;

namespace folivar {

// The program's one search engine over the program's search windows, for as
// long as it lives: a program's main keeps one for the whole run, before
// anything asks gSearchEngine(), and lets it go before its program values.
// While it lives it is the engine gSearchEngine() gives to the shared helpers
// (FindMember). Its end closes the search windows and lets go of the hits.
class ProgramSearch {
public:
    ProgramSearch();
    ~ProgramSearch();
    ProgramSearch(const ProgramSearch&) = delete;
    ProgramSearch& operator=(const ProgramSearch&) = delete;

    cSearchEngine& engine() { return engine_; }
    WidgetSearchWindows& windows() { return windows_; }

private:
    WidgetSearchWindows windows_;
    cSearchEngine engine_;
};

// The engine of the living ProgramSearch; a fatal error when there is none.
cSearchEngine& ProgramSearchEngine();

// A catalogue search from a program's toolbar: a new request, starting on the
// titles (field 1), with the search windows opening over `parent`. Returns
// what seSearch returns; the pick is in ProgramSearchEngine().seKey.
bool runCatalogueSearch(QWidget* parent);

} // namespace folivar
