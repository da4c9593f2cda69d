#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <variant>

namespace folivar::shell {

// The dates a menu report's formula may name, as they stand when the entry
// runs: today (T), the day one year back (A, so 29 February gives 28 February
// of the year before) and the stock-take date of WORKINGDAYS (S).
struct MenuReportDates {
    QDate today;
    QDate yearBack;
    QDate stockTake;

    static MenuReportDates at(const QDate& today, const QDate& stockTake = {});
};

// A piece of a menu report's formula: fixed text, or one of the dates.
enum class MenuReportDate { Today, YearBack, StockTake };
using FormulaPiece = std::variant<QString, MenuReportDate>;

// What two stock entries do before their report runs: every copy without a
// stock-take date gets 1 January 1990, and copies on open loans get the
// stock-take date, after asking or always.
enum class StockTakeUpdate { None, AskForLoans, Always };

// One report entry of the menu pages, known by its page and 1-based position.
struct MenuReportEntry {
    int page = 0;
    int position = 0;
    QString caption;       // the viewer's caption
    QString templatePath;  // below the program's folder, "\" as separator
    QList<FormulaPiece> formula;
    StockTakeUpdate before = StockTakeUpdate::None;

    // The selection formula with the dates written in as "YYYY,MM,DD".
    QString formulaFor(const MenuReportDates& dates) const;
};

// The 44 report entries of the menu pages, in page and position order.
const QList<MenuReportEntry>& menuReportEntries();
// The report entry at a page and position; nullptr when the entry runs none.
const MenuReportEntry* findMenuReport(int page, int position);

} // namespace folivar::shell
