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

WidgetSearchWindows::~WidgetSearchWindows() = default;

void WidgetSearchWindows::showRequest(cSearchEngine& engine)
{
    if (!request_) {
        std::vector<search::PublicationType> types;
        try {
            types = search::ReadPublicationTypes(g().gDB);
        } catch (const db::DbError& e) {
            tellDatabaseError(e);
        }
        request_ = std::make_unique<SearchRequest>(engine, types, parent_);
    }
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    request_->move(screen.x() + (screen.width() - request_->width()) / 2,
                   screen.y() + (screen.height() - request_->height()) / 3);
    request_->exec();
}

SearchResults& WidgetSearchWindows::loadResults(cSearchEngine& engine)
{
    if (!results_)
        results_ = std::make_unique<SearchResults>(engine, parent_);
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
        results_.reset();
        processEvents();
    }
}

void WidgetSearchWindows::closeAll()
{
    request_.reset();
    results_.reset();
}

void WidgetSearchWindows::processEvents()
{
    QCoreApplication::processEvents();
}

} // namespace folivar
