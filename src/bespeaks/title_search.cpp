/*
 * Runs a BRN search on the caller's search engine object, whose public fields carry the request,
 * the terms and the picked key from one step to the next.
 */
#include "title_search.h"

#include "platform/dialogs/dialogs.h"
#include "search/engine/engine.h"

namespace folivar::bespeaks {

std::optional<QString> findTitleThroughSearch(cSearchEngine& engine, const db::Database& db)
{
    engine.seNewSearch = true;
    engine.seField = 0;
    engine.seBRN = true;
    // seGetTerms runs only after seRequest returned true; otherwise control falls to the seTerm
    // test below.
    if (engine.seRequest()
        && !engine.seGetTerms(db, engine.seTerm, engine.seField, engine.seBinary, engine.seMatch, engine.seLocn,
                              engine.sePubType)) {
        dialogs::msgBox(QStringLiteral("No items where found matching this request"), dialogs::Buttons::Ok,
                        dialogs::Icon::Information);
        engine.seNewSearch = true;
        return std::nullopt;
    }
    if (engine.seTerm.isEmpty())
        return std::nullopt;
    engine.seNewSearch = !engine.seDisplay(engine.seSelectedItems);
    return engine.seKey;
}

} // namespace folivar::bespeaks
