#pragma once

#include "shared/text_measure.h"

namespace folivar {

class cSearchEngine;

// The two windows of a search as the engine uses them. The program's windows
// implement it over widgets; tests may implement it with a script.
class SearchWindows {
public:
    virtual ~SearchWindows() = default;

    // Shows the request window modally; its Search writes the request into
    // the engine, its Cancel empties seTerm and seKey.
    virtual void showRequest(cSearchEngine& engine) = 0;

    // Loads the results window when it is not loaded and gives the surface
    // that the lines of its tree are fitted to.
    virtual const TextMeasure& resultSurface(cSearchEngine& engine) = 0;

    // Shows the results window modally over the engine's tree, with the
    // caption and New Search button the engine's values call for; returns
    // when the user has left it.
    virtual void showResults(cSearchEngine& engine) = 0;

    // Lets the window system handle what is pending.
    virtual void processEvents() = 0;
};

} // namespace folivar
