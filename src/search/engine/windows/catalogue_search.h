#pragma once

class QWidget;

namespace folivar {

class cSearchEngine;

// The program's one search engine over the program's search windows,
// created at the first call; it is then also the engine gSearchEngine()
// gives to the shared helpers (FindMember). Each program calls it once at
// start-up, before anything asks gSearchEngine().
cSearchEngine& ProgramSearchEngine();

// A catalogue search from a program's toolbar: a new request, starting on the
// titles (field 1), with the search windows opening over `parent`. Returns
// what seSearch returns; the pick is in ProgramSearchEngine().seKey.
bool runCatalogueSearch(QWidget* parent);

} // namespace folivar
