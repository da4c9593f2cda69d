#pragma once

#include "search/engine/search_windows.h"

#include <QPointer>
#include <QWidget>

namespace folivar {

class SearchRequest;
class SearchResults;

// The search windows of a program, over widgets. Each exists once: the
// request window is loaded at the first request and then only hidden; the
// results window is loaded when a display needs it and closed for good when
// one of its buttons says so. The window they open over owns them too: when
// it goes first, they go with it.
class WidgetSearchWindows final : public SearchWindows {
public:
    WidgetSearchWindows();
    ~WidgetSearchWindows() override;

    // The window the search windows open over.
    void setParent(QWidget* parent) { parent_ = parent; }

    void showRequest(cSearchEngine& engine) override;
    const TextMeasure& resultSurface(cSearchEngine& engine) override;
    void showResults(cSearchEngine& engine) override;
    void processEvents() override;

    // The windows while they are loaded (nullptr otherwise).
    SearchRequest* requestWindow() const;
    SearchResults* resultsWindow() const;

    // Closes both windows for good.
    void closeAll();

    // Loads the results window without showing it, for its pictures.
    SearchResults& loadResults(cSearchEngine& engine);

private:
    QPointer<QWidget> parent_;
    QPointer<SearchRequest> request_;
    QPointer<SearchResults> results_;
};

} // namespace folivar
