#pragma once

#include "node_expansion.h"
#include "publication_icons.h"
#include "result_tree.h"
#include "results_printing.h"
#include "search_hits.h"
#include "search_windows.h"
#include "web_link.h"

#include "platform/db/database.h"
#include "shared/search_engine.h"

#include <QSqlRecord>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace folivar {

// The catalogue search engine of a program: it asks for a request in the
// request window, runs the request's query, loads the hits into the result
// tree and shows them in the results window, and hands the hit the user
// picks back to the caller in seKey and seDesc. Its values keep what the
// last caller or window left in them from one search to the next.
class cSearchEngine final : public SearchEngine {
public:
    explicit cSearchEngine(SearchWindows& windows);
    ~cSearchEngine() override;

    // The hits of the last search, kept until New Search or Amend Search
    // closes them, so that a search without a new request shows them again.
    search::SearchHits seSelectedItems;

    // The search cycle: while seNewSearch is set, a new request (location
    // reset to gLocation first) and its query; then the results window, again
    // while it leaves seNewSearch set. False after "No items were found
    // matching this request" or "Cannot display items"; true otherwise, also
    // when the user cancelled (then seKey is empty).
    bool seSearch(const db::Database& pDatabase);

    // Shows the request window; true when the user searched for something.
    bool seRequest();

    // Runs the request's query into seSelectedItems; true when it found a
    // hit. A query the database refuses shows "Search took too long.  Please
    // adjust your search" and the database's text.
    bool seGetTerms(const db::Database& pDatabase, const QString& pTerm, qint16 pField, qint16 pBinary, qint16 pMatch,
                    const QString& pLocation, const QString& pPubType);

    // Loads the hits from their position on into the result tree and shows
    // the results window; true once it has closed.
    bool seDisplay(search::SearchHits& pRecordset);
    bool seDisplay(const std::vector<QSqlRecord>& rows) override;

    // ---- what the windows call

    search::ResultTree& resultTree() { return *tree_; }
    // The caption the last display gave the results window; nullopt when it
    // added nothing (the window keeps its caption then).
    const std::optional<QString>& resultsCaption() const { return caption_; }

    // The request window's Search: writes the request; an empty search text
    // counts as Cancel.
    struct Request {
        QString term;
        qint16 binary = 0;
        qint16 match = 0;
        QString location;
        QString pubType;
    };
    void requestSearch(const Request& request);
    void requestCancel();

    // What the results window does after one of its buttons.
    enum class Leave { Stay, Hide, Unload };
    Leave resultsOk();
    Leave resultsCancel();  // also the close box
    Leave resultsNewSearch();
    Leave resultsAmendSearch();

    // A double-click: the node's details below it, and the node opened.
    void expand(search::ResultNode* node);
    // The right mouse button on a node.
    void showDetails(const search::ResultNode& node);
    // Any other mouse button on a node: its web link, when it is one.
    void openLink(const search::ResultNode& node, search::LinkOpener& opener);
    // Print: the tree on the surface `open` gives, then "Printing Completed",
    // or the failure's description.
    void printResults(const std::function<std::unique_ptr<search::PrintSurface>()>& open);

private:
    search::ExpansionContext expansionContext();

    SearchWindows& windows_;
    std::unique_ptr<search::ResultTree> tree_;
    std::optional<QString> caption_;
    search::PublicationIcons icons_;
    int lastPicture_ = search::PublicationIcons::kNoPicture;
};

// Whether the results window shows its Print button: GLOBAL.OPACPrint is "Y"
// (exactly) or the workstation's OPACPrintButton setting is on.
bool PrintButtonShown();

} // namespace folivar
