/*
 * Takes one search request from typed text to hits. The field code's family selects the branch,
 * the text is cut into terms with the word lists, and the terms go with the request's filters to
 * that family's search function, in its server or file form where there are two. A request that
 * cannot be searched returns early, with ran still false.
 */
#include "search_run.h"

#include "authority_search.h"
#include "catalogue_search.h"
#include "number_search.h"
#include "search_fields.h"

#include "platform/db/text_form.h"

namespace folivar::search {

SearchRun RunSearch(const db::Database& db, const db::Database& serverConnection, const SearchParameters& request)
{
    SearchRun run;
    const auto family = familyOf(request.field);
    if (!family || *family == FieldFamily::Member)
        return run;
    const bool server = db.engine() == db::Engine::PostgreSQL;
    // In server mode the search falls back to db when the search connection is not open. The word
    // lists are read from db in either case.
    const db::Database& searchDb = server && serverConnection.isOpen() ? serverConnection : db;
    const WordLists lists = ReadWordLists(db);
    // The second trim removes a blank left at the end when the cut at kMaxSearchText falls just
    // after a word.
    const QString text = db::composedText(request.term).trimmed().left(kMaxSearchText).trimmed();
    const bool allTerms = request.binary != 0;
    const MatchKind match = matchKindOf(request.match);

    switch (*family) {
    case FieldFamily::Catalogue: {
        CatalogueRequest catalogue{request.field, allTerms, match, CatalogueTerms(text, lists),
                                   request.location.trimmed(), request.pubType.trimmed()};
        run.tokenCount = int(catalogue.terms.size());
        // tokenCount is already set to 0 here, and no query is sent.
        if (catalogue.terms.isEmpty())
            return run;
        run.hits = server ? SearchCatalogueServer(searchDb, catalogue) : SearchCatalogueFile(searchDb, catalogue);
        break;
    }
    case FieldFamily::Authority: {
        // The whole text goes along with the terms, unlike in the other branches.
        const AuthorityRequest authority{request.field, allTerms, match, text, AuthorityTerms(text, lists)};
        run.tokenCount = int(authority.terms.size());
        run.hits = server ? SearchAuthoritiesServer(searchDb, authority) : SearchAuthoritiesFile(searchDb, authority);
        break;
    }
    case FieldFamily::Isbn:
    case FieldFamily::Dewey: {
        const bool isbn = *family == FieldFamily::Isbn;
        // Only an ISBN has its hyphens and blanks taken out before it is cut into terms; a Dewey
        // number is cut like catalogue text.
        const NumberRequest numbers{isbn ? NumberRequest::Kind::Isbn : NumberRequest::Kind::Dewey, allTerms, match,
                                    isbn ? IsbnTerms(text, lists) : CatalogueTerms(text, lists),
                                    request.pubType.trimmed()};
        run.tokenCount = int(numbers.terms.size());
        run.hits = SearchNumbers(searchDb, numbers);
        break;
    }
    // Already turned away at the top; the case keeps the switch complete.
    case FieldFamily::Member:
        break;
    }
    run.ran = true;
    return run;
}

} // namespace folivar::search
