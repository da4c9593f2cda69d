/*
 * Runs the two search windows for the engine. Each is created on first need and held in a
 * QPointer, which turns null when the window is deleted, here or by its parent, so the next call
 * loads a new one. Both are shown with exec(), so a call returns only after its window is hidden
 * or closed.
 */
#include "widget_search_windows.h"

#include "search_request.h"
#include "search_results.h"

#include "search/engine/engine.h"
#include "search/engine/publication_types.h"

#include "shared/database_error_box.h"
#include "shared/program_values.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace folivar {

WidgetSearchWindows::WidgetSearchWindows() = default;

WidgetSearchWindows::~WidgetSearchWindows()
{
    closeAll();
}

void WidgetSearchWindows::showRequest(cSearchEngine& engine)
{
    if (!request_) {
        std::vector<search::PublicationType> types;
        // A failed read is reported and the window still loads, with an empty list of types; they
        // are not read again while that window exists.
        try {
            types = search::ReadPublicationTypes(g().gDB);
        } catch (const db::DbError& e) {
            tellDatabaseError(e);
        }
        request_ = new SearchRequest(engine, types, parent_);
    }
    // Centred across, a third of the free height down: a 480 high window on 1080 available pixels
    // starts at 200.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    request_->move(screen.x() + (screen.width() - request_->width()) / 2,
                   screen.y() + (screen.height() - request_->height()) / 3);
    request_->exec();
}

SearchResults& WidgetSearchWindows::loadResults(cSearchEngine& engine)
{
    if (!results_)
        results_ = new SearchResults(engine, parent_);
    return *results_;
}

const TextMeasure& WidgetSearchWindows::resultSurface(cSearchEngine& engine)
{
    return loadResults(engine);
}

void WidgetSearchWindows::showResults(cSearchEngine& engine)
{
    SearchResults& window = loadResults(engine);
    window.prepare();
    window.exec();
    if (window.unloadRequested()) {
        delete results_.data();
        processEvents();
    }
}

SearchRequest* WidgetSearchWindows::requestWindow() const
{
    return request_.data();
}

SearchResults* WidgetSearchWindows::resultsWindow() const
{
    return results_.data();
}

void WidgetSearchWindows::closeAll()
{
    delete request_.data();
    delete results_.data();
}

void WidgetSearchWindows::processEvents()
{
    QCoreApplication::processEvents();
}

} // namespace folivar
