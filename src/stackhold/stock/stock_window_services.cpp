/*
 * Links the stock windows with the catalogue search, the new-copy dialog and the key-box look-up.
 * Titles and results pass through program-wide state: the search leaves its pick in seKey, and a
 * handed-over title arrives in gCurrentBRN.
 */
#include "stock_window_services.h"

#include "stock_copies.h"

#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"
#include "shared/text_helpers.h"
#include "shared/program_values.h"
#include "shared/search_engine.h"

namespace folivar::stock {

std::optional<QString> findTitle(const StockWindowServices& services)
{
    SearchEngine* engine = gSearchEngine();
    if (!engine || !services.search)
        return std::nullopt;
    // The engine is shared, so both flags are set anew before the search runs.
    engine->seBRN = true;
    engine->seARN = false;
    if (!services.search() || engine->seKey.isEmpty())
        return std::nullopt;
    return engine->seKey;
}

bool loadHandedTitle(const StockWindowServices& services, const std::function<bool(const QString& brn)>& load,
                     const std::function<int()>& copies)
{
    const QString brn = PadNumber(g().gCurrentBRN);
    bool loaded = load(brn);
    if (loaded && copies() == 0
        && dialogs::msgBox(QStringLiteral("Stock with BRN %1 could not be loaded\nWould you like to create stock for "
                                          "this publication ?")
                               .arg(brn),
                           dialogs::Buttons::YesNo, dialogs::Icon::Information)
               == dialogs::Answer::Yes) {
        g().gCurrentBRN = brn;
        // Emptied first, so that a number left from an earlier dialog cannot pass for a new copy.
        g().gCreatedAccNo.clear();
        services.dialogs->newAccession();
        if (!g().gCreatedAccNo.isEmpty())
            loaded = load(brn);
    }
    // Reached after a failed load or a No as well, so a title is handed over once.
    g().gCurrentBRN.clear();
    return loaded;
}

QString keyBoxRecord(const QString& typed)
{
    try {
        return resolveKeyBox(g().gDB, typed);
    } catch (const db::DbError& e) {
        dialogs::msgBox(e.text());
        return PadNumber(typed);
    }
}

} // namespace folivar::stock
