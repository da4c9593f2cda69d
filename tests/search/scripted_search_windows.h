#pragma once

#include "fixed_width_measure.h"

#include "search/engine/engine.h"
#include "search/engine/search_windows.h"

#include <QStringList>

#include <deque>
#include <functional>

namespace folivar::test {

// Search windows that a test scripts: each time the engine shows the request
// window the next request step runs, each time it shows the results window
// the next results step runs (and says how the window is left). What each
// window was shown with is recorded.
class ScriptedSearchWindows final : public SearchWindows {
public:
    using RequestStep = std::function<void(cSearchEngine&)>;
    using ResultsStep = std::function<cSearchEngine::Leave(cSearchEngine&)>;

    struct Shown {
        QStringList keys;         // first-level node keys, in the tree's order
        QString caption;          // the caption the display gave ("" for none)
        bool newSearchButton = false;
        bool newSearchPending = false;
    };

    std::deque<RequestStep> requests;
    std::deque<ResultsStep> results;
    int requestsShown = 0;
    std::vector<Shown> resultsShown;
    QString termAtRequest;
    QString locationAtRequest;

    void showRequest(cSearchEngine& engine) override
    {
        ++requestsShown;
        termAtRequest = engine.seTerm;
        locationAtRequest = engine.seLocn;
        if (requests.empty()) {
            engine.requestCancel();
            return;
        }
        RequestStep step = std::move(requests.front());
        requests.pop_front();
        step(engine);
    }

    const TextMeasure& resultSurface(cSearchEngine&) override { return surface_; }

    void showResults(cSearchEngine& engine) override
    {
        Shown shown;
        for (const search::ResultNode* node : engine.resultTree().firstLevel())
            shown.keys << node->key;
        shown.caption = engine.resultsCaption().value_or(QString());
        shown.newSearchButton = engine.seUseNewSearchButton;
        shown.newSearchPending = engine.seNewSearch;
        resultsShown.push_back(shown);
        if (results.empty()) {
            engine.resultsCancel();
            return;
        }
        ResultsStep step = std::move(results.front());
        results.pop_front();
        step(engine);
    }

    void processEvents() override {}

private:
    FixedWidthMeasure surface_;
};

// A request step that searches for `term` in `field`.
inline ScriptedSearchWindows::RequestStep searchFor(const QString& term, qint16 field, qint16 binary = 0, qint16 match = 0)
{
    return [=](cSearchEngine& engine) {
        engine.seField = field;
        engine.requestSearch({term, binary, match, engine.seLocn, engine.sePubType});
    };
}

// A results step that selects the node with `key` and presses OK.
inline ScriptedSearchWindows::ResultsStep pick(const QString& key)
{
    return [=](cSearchEngine& engine) {
        engine.resultTree().select(engine.resultTree().find(key));
        return engine.resultsOk();
    };
}

} // namespace folivar::test
