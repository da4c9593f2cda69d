/*
 * Runs the search cycle: it asks for a request, runs it, shows the hits as a tree and goes round
 * again while a new search is wanted. The windows report back through the request and results
 * methods, which leave their answers in shared fields. An empty seTerm ends the cycle, seKey
 * carries the picked key, and seNewSearch decides whether another round follows. Those fields must
 * therefore be set by the time showRequest or showResults returns.
 */
#include "engine.h"

#include "node_details.h"
#include "result_loading.h"
#include "result_picking.h"
#include "search_run.h"

#include "platform/clock/clock.h"
#include "platform/dialogs/dialogs.h"
#include "shared/program_values.h"
#include "shared/text_helpers.h"

namespace folivar {

namespace {

// A connection that is not open counts as file mode.
bool onServer(const db::Database& db)
{
    return db.isOpen() && db.engine() == db::Engine::PostgreSQL;
}

// The connection of the server's searches: the direct one when it is open.
const db::Database& searchConnection()
{
    return g().gDBDirect.isOpen() ? g().gDBDirect : g().gDB;
}

} // namespace

bool PrintButtonShown()
{
    return TrimNull(GlobalValue(QStringLiteral("OPACPrint"))) == QLatin1String("Y") || g().gOPACPrintButton;
}

cSearchEngine::cSearchEngine(SearchWindows& windows)
    : windows_(windows), tree_(std::make_unique<search::ResultTree>())
{
}

cSearchEngine::~cSearchEngine() = default;

// False means that nothing was found or shown. A cancelled request still returns true, with seKey
// cleared by requestCancel.
bool cSearchEngine::seSearch(const db::Database& pDatabase)
{
    do {
        if (seNewSearch) {
            // Each round starts from the global location, so one chosen in an earlier request does
            // not carry over.
            seLocn = g().gLocation;
            windows_.processEvents();
            if (!seRequest())
                break;
            windows_.processEvents();
            if (!seGetTerms(pDatabase, seTerm, seField, seBinary, seMatch, seLocn, sePubType)) {
                dialogs::msgBox(QStringLiteral("No items were found matching this request"), dialogs::Buttons::Ok,
                                dialogs::Icon::Exclamation);
                return false;
            }
        } else {
            // Without a new search the hits already held are shown again, from their first row.
            seSelectedItems.moveFirst();
        }
        windows_.processEvents();
        if (!seDisplay(seSelectedItems)) {
            dialogs::msgBox(QStringLiteral("Cannot display items"));
            return false;
        }
    } while (seNewSearch);
    windows_.processEvents();
    return true;
}

bool cSearchEngine::seRequest()
{
    windows_.showRequest(*this);
    return !seTerm.isEmpty();
}

bool cSearchEngine::seGetTerms(const db::Database& pDatabase, const QString& pTerm, qint16 pField, qint16 pBinary,
                               qint16 pMatch, const QString& pLocation, const QString& pPubType)
{
    windows_.processEvents();
    try {
        search::SearchRun run = search::RunSearch(pDatabase, searchConnection(),
                                                  search::SearchParameters{pTerm, pField, pBinary, pMatch, pLocation, pPubType});
        seTokenCount = qint16(run.tokenCount);
        // A search that did not run leaves the earlier hits in place; only one that ran replaces
        // them, and a database error closes them.
        if (!run.ran)
            return false;
        seSelectedItems = std::move(run.hits);
    } catch (const db::DbError& e) {
        seSelectedItems.close();
        dialogs::msgBox(QStringLiteral("Search took too long.  Please adjust your search") + e.text());
        return false;
    }
    return !seSelectedItems.atEnd();
}

bool cSearchEngine::seDisplay(search::SearchHits& pRecordset)
{
    const TextMeasure& surface = windows_.resultSurface(*this);
    tree_->clear();
    tree_->setSorted(true);
    caption_.reset();
    bool failed = false;
    try {
        icons_ = search::PublicationIcons(g().gDB);
    } catch (const db::DbError& e) {
        // Loading goes on after this failure, with the icons held from before.
        failed = true;
        dialogs::msgBox(QStringLiteral("There was an error displaying the search results\r\n") + e.text(),
                        dialogs::Buttons::Ok, dialogs::Icon::Critical);
    }
    const search::ResultLoading loading{seField, g().gCounter, g().gSortByShelf, onServer(g().gDB), &surface, &icons_};
    const search::LoadedResults loaded = search::LoadResultRows(*tree_, pRecordset, loading, lastPicture_);
    // Nodes are numbered from 1. An empty tree has no first node, so nothing is selected and the
    // caption stays unset.
    if (search::ResultNode* first = tree_->node(1)) {
        tree_->select(first);
        caption_ = search::ResultsCaption(loaded.rows);
    }
    // A row that could not be shown brings a new request once the window
    // has closed.
    seNewSearch = failed || loaded.failed;
    windows_.showResults(*this);
    windows_.processEvents();
    return true;
}

bool cSearchEngine::seDisplay(const std::vector<QSqlRecord>& rows)
{
    // The hits need a name because the other seDisplay takes them by non-const reference; they
    // last until it returns.
    search::SearchHits hits = search::SearchHits::of(rows);
    return seDisplay(hits);
}

void cSearchEngine::requestSearch(const Request& request)
{
    // An empty term is how seRequest recognises a cancel, so a request without one is handled as
    // such.
    if (request.term.isEmpty()) {
        requestCancel();
        return;
    }
    seTerm = request.term;
    seLastField = seField;
    seBinary = request.binary;
    seMatch = request.match;
    seLocn = request.location;
    sePubType = request.pubType;
}

void cSearchEngine::requestCancel()
{
    seTerm.clear();
    seKey.clear();
}

cSearchEngine::Leave cSearchEngine::resultsOk()
{
    const search::ResultNode* node = tree_->selected();
    // With nothing selected an empty key is passed. PickNode must not answer Pick for it, since
    // that branch reads the node's text.
    const search::PickOutcome outcome = search::PickNode(node ? node->key : QString(), seBRN, seARN, seMEM);
    switch (outcome.action) {
    case search::PickOutcome::Action::Pick:
        // A pick ends the cycle, even after a row could not be shown.
        seKey = outcome.key;
        seDesc = node->text;
        // Clearing the flag here overrides the value seDisplay set, so seSearch leaves its loop.
        seNewSearch = false;
        return Leave::Unload;
    case search::PickOutcome::Action::Refuse:
        if (outcome.clearKey)
            seKey.clear();
        dialogs::msgBox(outcome.message);
        return Leave::Stay;
    case search::PickOutcome::Action::Nothing:
        break;
    }
    return Leave::Stay;
}

// Leaves seNewSearch as seDisplay set it, so after a failed row even a cancel leads to a new
// request.
cSearchEngine::Leave cSearchEngine::resultsCancel()
{
    seKey.clear();
    return Leave::Hide;
}

// Drops the term as well as the hits, so the next request starts afresh.
cSearchEngine::Leave cSearchEngine::resultsNewSearch()
{
    seKey.clear();
    seTerm.clear();
    seLocn = g().gLocation;
    seNewSearch = true;
    seSelectedItems.close();
    return Leave::Unload;
}

// Keeps seTerm, unlike resultsNewSearch, so that the next request can start from the term last
// used.
cSearchEngine::Leave cSearchEngine::resultsAmendSearch()
{
    seKey.clear();
    seNewSearch = true;
    seSelectedItems.close();
    return Leave::Unload;
}

search::ExpansionContext cSearchEngine::expansionContext()
{
    search::ExpansionContext context;
    context.db = g().gDB;
    // The server connection may be the direct one, while the mode is judged by the main connection
    // alone.
    context.server = searchConnection();
    context.serverMode = onServer(g().gDB);
    context.sortByShelf = g().gSortByShelf;
    context.showNotes = GlobalValue(QStringLiteral("OPACShowNotes")).toBool();
    // The surface and icons are borrowed by pointer, so the context must not outlive the engine or
    // the results window's surface.
    context.surface = &windows_.resultSurface(*this);
    context.icons = &icons_;
    return context;
}

void cSearchEngine::expand(search::ResultNode* node)
{
    if (!node)
        return;
    search::ExpandNode(*tree_, node, expansionContext());
    if (!node->expanded)
        tree_->setExpanded(node, true);
}

void cSearchEngine::showDetails(const search::ResultNode& node)
{
    search::ShowNodeDetails(g().gDB, node);
}

void cSearchEngine::openLink(const search::ResultNode& node, search::LinkOpener& opener)
{
    // Both the icon and the key's first letter must mark a link, because the node's text is then
    // opened as the address.
    if (node.image == search::PublicationIcons::kWebLink && node.key.startsWith(u'I'))
        search::OpenWebLink(g().gExplorer, node.text, opener);
}

void cSearchEngine::printResults(const std::function<std::unique_ptr<search::PrintSurface>()>& open)
{
    try {
        // Opening the surface inside the try lets its failure be reported like one in printing.
        // The surface is also destroyed at the end of the block, before the completion message
        // appears.
        const std::unique_ptr<search::PrintSurface> surface = open();
        search::PrintResults(*tree_, seTerm, clock().now(), *surface);
    } catch (const search::PrintFailure& failure) {
        dialogs::msgBox(failure.description);
        return;
    }
    dialogs::msgBox(QStringLiteral("Printing Completed"));
}

} // namespace folivar
