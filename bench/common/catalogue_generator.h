#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QStringList>

namespace folivar::bench {

// A large catalogue written straight into a new library, the same rows in
// either engine. Every title's words are chosen so that searches with a
// known number of hits exist:
//   - one of 50 common words (about 10,000 titles each),
//   - two of 1,000 middle words (about 1,000 titles each),
//   - one of titles/10 rare words (10 titles each),
// plus an author (of 20,000), a publisher and a subject (500 each, linked
// authorities with about titles/500 works each), an ISBN, a Dewey number,
// copies at two locations and some open loans. About 11 index rows a title.
// The options add what the cataloguing, circulation, stock and MARC
// benchmarks need besides; with none of them the catalogue is the same.
struct Vocabulary {
    static QString word(int n);  // the n-th word, in capitals
    static QString commonWord(int i);  // 0..49
    static QString middleWord(int i);  // 0..999
    static QString rareWord(int i);    // 0..titles/10 - 1
    static QString subjectArn(int i);  // 0..499
};

struct CatalogueOptions {
    int titles = 500000;
    bool prices = false;      // each copy a Price from 5.00 to 79.95
    bool stockDates = false;  // each copy a StockDate and a StockTakeDate
    int members = 0;          // MEMBERS rows numbered from 00000001
    int openLoanEvery = 20;   // one copy in n on loan, due 15 Nov 2026 (0: none)
    int returnedLoans = 0;    // returned loans a copy had before
    int secondCopyEvery = 3;  // one title in n has a second copy (1: every title)
    int ledgerRows = 0;       // account postings, "FINES" and "CASH" in turn, spread over the members
    int bespeaks = 0;         // bespeaks of distinct titles (at most one a title), spread over the members
};

// Writes the titles (in batches, committed as it goes), the members, their
// postings and bespeaks, and reports its progress on standard error. Loans
// go to members 1 to 1,000, or to every member when there are more. Then
// refreshes the planner's statistics.
void GenerateCatalogue(const db::Database& db, const CatalogueOptions& options);

} // namespace folivar::bench
