/*
 * Holds the menu as two fixed tables: the pages with their captions, icons and entries, and a map
 * from page and position to an action. The two are tied together by numbers alone: a page's place
 * in the list is its page number, counted from 0, and an entry's place on the page is its
 * position, counted from 1. Moving or inserting an entry in one table therefore means changing the
 * other as well. Both tables are built on first use and then kept for the life of the program.
 */
#include "menu_catalogue.h"

#include <QHash>

namespace folivar::shell {

namespace {

// Gives every text the same icon except where otherIcons names another, keyed by 1-based position.
// With icon 2 and {{9, 4}}, the ninth entry gets icon 4 and the others 2.
QList<MenuEntrySpec> entries(int icon, const QStringList& texts, const QHash<int, int>& otherIcons = {})
{
    QList<MenuEntrySpec> list;
    for (int i = 0; i < texts.size(); ++i)
        list.append({texts[i], otherIcons.value(i + 1, icon)});
    return list;
}

using Action = MenuAction;

// Fills in just the fields an OpenPage action uses; the rest keep their defaults. On a 1280 by 800
// screen, kx 3 and ky 1 put the target 192 pixels right of and 40 below the base page.
Action page(int target, int base, int kx, int ky, bool rearrange)
{
    Action a;
    a.kind = Action::Kind::OpenPage;
    a.targetPage = target;
    a.basePage = base;
    a.kx = kx;
    a.ky = ky;
    a.rearrange = rearrange;
    return a;
}

// The two flags default to false, so a plain call just opens the window; runAction carries out the
// extras.
Action window(const QString& name, bool maximise = false, bool clearCurrentBRN = false)
{
    Action a;
    a.kind = Action::Kind::OpenWindow;
    a.window = name;
    a.maximise = maximise;
    a.clearCurrentBRN = clearCurrentBRN;
    return a;
}

// Carries no data of its own: the dispatcher passes the page number and selected position to the
// report hook, and those identify the report.
Action report()
{
    Action a;
    a.kind = Action::Kind::Report;
    return a;
}

// (page, position) → action, for every entry that does something.
const QHash<QPair<int, int>, Action>& actions()
{
    // The lambda runs once, on the first call, and later calls return the same table.
    static const QHash<QPair<int, int>, Action> table = [] {
        QHash<QPair<int, int>, Action> t;
        t[{0, 1}] = page(1, 0, 1, 1, false);
        t[{0, 2}] = page(2, 0, 2, 2, false);
        t[{0, 3}] = page(8, 0, 2, 2, false);
        // The base page need not be the page the entry is on: this entry of page 0 places page 12
        // relative to page 2.
        t[{0, 15}] = page(12, 2, 3, 1, true);
        t[{2, 1}] = page(3, 2, 1, 1, true);
        t[{2, 2}] = page(4, 2, 2, 1, true);
        // Target numbers do not follow the positions here: position 3 leads to page 9 and position
        // 4 to page 5, so each pair has to be checked against the page list.
        t[{2, 3}] = page(9, 2, 2, 1, true);
        t[{2, 4}] = page(5, 2, 3, 1, true);
        t[{2, 5}] = page(6, 2, 3, 1, true);
        t[{2, 6}] = page(7, 2, 3, 1, true);
        t[{2, 7}] = page(10, 2, 3, 1, true);
        t[{2, 8}] = page(11, 2, 3, 1, true);

        // The index is the position less one, so "FastCat" at index 3 is entry 4. The blanks hold
        // the places of entries 1, 2, 3 and 15, which open pages and are set above.
        const QStringList mainWindows{
            {}, {}, {}, QStringLiteral("FastCat"), QStringLiteral("VuruViv"), QStringLiteral("CataloguingUBound"),
            QStringLiteral("Authorities"), QStringLiteral("Thesaurus"), QStringLiteral("Members"), QStringLiteral("Bespeaks"),
            QStringLiteral("StockControl"), QStringLiteral("StockTake"), QStringLiteral("Serials"), QStringLiteral("PhotoTake"),
            {}, QStringLiteral("Interests")};
        // Blanks must be skipped, or they would overwrite those page actions with windows that
        // have no name. "VuruViv" alone is opened maximised, and "StockControl" alone clears the
        // current BRN first.
        for (int i = 0; i < mainWindows.size(); ++i)
            if (!mainWindows[i].isEmpty())
                t[{0, i + 1}] = window(mainWindows[i], mainWindows[i] == QLatin1String("VuruViv"),
                                       mainWindows[i] == QLatin1String("StockControl"));

        // In the same order as the thirteen entries of page 1: "MaintPublications" belongs to
        // "Publication Types", and "MaintCategory" to "Categories".
        const QStringList parameterWindows{
            QStringLiteral("MaintPublications"), QStringLiteral("MaintMemberType"), QStringLiteral("MaintPrivileges"),
            QStringLiteral("MaintMARCCodes"),    QStringLiteral("MaintPubMARCS"),   QStringLiteral("MaintLanguages"),
            QStringLiteral("MaintTradingDays"),  QStringLiteral("MaintStockStatus"), QStringLiteral("MaintGlobal"),
            QStringLiteral("MaintUsers"),        QStringLiteral("Securities"),      QStringLiteral("MaintLocations"),
            QStringLiteral("MaintCategory")};
        for (int i = 0; i < parameterWindows.size(); ++i)
            t[{1, i + 1}] = window(parameterWindows[i]);

        // The last entry of page 2 opens a window, while the eight before it open further pages.
        t[{2, 9}] = window(QStringLiteral("GeneralReports"));
        // The eighth entry of a page that otherwise holds reports; the count of 7 for page 5 below
        // stops short of it, so this action is not overwritten.
        t[{5, 8}] = window(QStringLiteral("Possessions"));

        // In the order of the eight entries of page 8.
        const QStringList toolWindows{QStringLiteral("ToolDupBRNs"),    QStringLiteral("ToolDupARNs"),
                                      QStringLiteral("ToolUpdateBRNs"), QStringLiteral("ToolUpdateARNs"),
                                      QStringLiteral("UpdateBarCodes"), QStringLiteral("ToolUpdateShelf"),
                                      QStringLiteral("ToolExportBRNs"), QStringLiteral("ToolImportBRNs")};
        for (int i = 0; i < toolWindows.size(); ++i)
            t[{8, i + 1}] = window(toolWindows[i]);

        // Page 12 mixes windows with one report. Position 5, "Enquiries", has no action, so
        // menuAction returns Nothing for it.
        t[{12, 1}] = window(QStringLiteral("MaintTrxTypes"));
        t[{12, 2}] = window(QStringLiteral("RMTransaction"));
        t[{12, 3}] = report();
        t[{12, 4}] = window(QStringLiteral("MemberRenewals"));
        t[{12, 6}] = window(QStringLiteral("MaintBudgets"));

        // Pairs of page number and how many leading entries are reports. {3, 4} makes positions 1
        // to 4 of page 3 reports. An entry added to the end of such a page does nothing until its
        // count is raised.
        const QList<QPair<int, int>> reportPages{{3, 4}, {4, 3}, {5, 7}, {6, 9}, {7, 6}, {9, 10}, {10, 2}, {11, 2}};
        for (const auto& [p, count] : reportPages)
            for (int position = 1; position <= count; ++position)
                t[{p, position}] = report();
        return t;
    }();
    return table;
}

} // namespace

// The reference stays valid for the whole run, so callers may keep it. The list must hold
// MenuPageCount pages, since page numbers from 0 to 12 are used as indexes elsewhere.
const QList<MenuPageSpec>& menuPageSpecs()
{
    // Captions are not unique: pages 4 and 9 are both "Bibliographic Reports", and 11 and 12 both
    // "Financial Reports", so a page can be told apart only by its number. The flag after the
    // caption is true for pages 3 to 7 and 9 to 11, the same pages that reportPages lists.
    static const QList<MenuPageSpec> pages{
        {QStringLiteral("Stackhold Main Menu"), false,
         {{QStringLiteral("Parameter Maintenance Menu"), 2}, {QStringLiteral("Management Reports"), 2},
          {QStringLiteral("Maintenance Tools"), 3},          {QStringLiteral("FastCat"), 1},
          {QStringLiteral("VuruViv"), 1},                    {QStringLiteral("Cataloguing"), 1},
          {QStringLiteral("Authorities"), 1},                {QStringLiteral("Thesaurus"), 1},
          {QStringLiteral("Library Members"), 6},            {QStringLiteral("Bespeaks"), 7},
          {QStringLiteral("Stock Control"), 8},              {QStringLiteral("Stock Take"), 5},
          {QStringLiteral("Serials"), 1},                    {QStringLiteral("ID Photos"), 9},
          {QStringLiteral("Financial"), 10},                 {QStringLiteral("Interests"), 11},
          {QStringLiteral("Inter Library Loans"), 10}}},
        {QStringLiteral("Stackhold Parameters"), false,
         entries(3, {QStringLiteral("Publication Types"), QStringLiteral("Member Types"), QStringLiteral("Privileges"),
                     QStringLiteral("MARC Codes"), QStringLiteral("Templates"), QStringLiteral("Languages"),
                     QStringLiteral("System Dates"), QStringLiteral("Stock Status"), QStringLiteral("Global"),
                     QStringLiteral("Users"), QStringLiteral("Security"), QStringLiteral("Locations"),
                     QStringLiteral("Categories")})},
        {QStringLiteral("Management Reports"), false,
         entries(2, {QStringLiteral("Member Reports"), QStringLiteral("Bibliographic Reports"), QStringLiteral("Authority Reports"),
                     QStringLiteral("Issues and Returns"), QStringLiteral("Stock Reports"), QStringLiteral("Statistics Reports"),
                     QStringLiteral("Graphic Reports"), QStringLiteral("Financial Reports"), QStringLiteral("General Reports")},
                 {{9, 4}})},
        {QStringLiteral("Member Reports"), true,
         entries(4, {QStringLiteral("By Alpha "), QStringLiteral("By Numeric"), QStringLiteral("By Type"),
                     QStringLiteral("Barcodes By Type, Category")},
                 {{4, 5}})},
        {QStringLiteral("Bibliographic Reports"), true,
         entries(4, {QStringLiteral("BRNs by Numeric "), QStringLiteral("BRNs by Alpha"), QStringLiteral("BRNs by Type, Alpha")})},
        {QStringLiteral("Issues and Returns Reports"), true,
         entries(4, {QStringLiteral("Stock on Issue by Member"), QStringLiteral("Stock on Issue by Accession Number"),
                     QStringLiteral("Stock on Issue by Stock Type"), QStringLiteral("Stock on Issue that is Overdue"),
                     QStringLiteral("Stock on Issue that is Overdue - by Category"), QStringLiteral("Items on Bespeak"),
                     QStringLiteral("List of Fines"), QStringLiteral("Possession Reports by Member Type")})},
        {QStringLiteral("Stock Reports"), true,
         entries(4, {QStringLiteral("List of Stock by Accession Number"), QStringLiteral("List of Stock by Shelf"),
                     QStringLiteral("List of Stock by Last Scan Date"), QStringLiteral("List of Stock Not Scanned by Last Scan Date"),
                     QStringLiteral("Spine Labels by Stock Date"), QStringLiteral("List of Stock by Stock Status"),
                     QStringLiteral("Overnight Stock"), QStringLiteral("Stock by Location/Collection"),
                     QStringLiteral("Deleted Stock Audit Trail")},
                 {{5, 5}})},
        {QStringLiteral("Statistic Reports"), true,
         entries(3, {QStringLiteral("Usage by Member Type"), QStringLiteral("Usage by Media Type"),
                     QStringLiteral("Usage by Member and Media Type"), QStringLiteral("Highest Usage by Publication Type"),
                     QStringLiteral("Highest Usage by Member"), QStringLiteral("Holdings by Type")})},
        {QStringLiteral("Maintenance Tools"), false,
         entries(3, {QStringLiteral("Consolidate BRNs"), QStringLiteral("Consolidate ARNs"), QStringLiteral("Update BRNs"),
                     QStringLiteral("Update ARNs"), QStringLiteral("Update Stock Barcodes"),
                     QStringLiteral("Update Stock Shelf Sort Order"), QStringLiteral("Export BRNs"), QStringLiteral("Import BRNs")})},
        {QStringLiteral("Bibliographic Reports"), true,
         entries(4, {QStringLiteral("ARNs summary"), QStringLiteral("ARNs detailed"), QStringLiteral("AUTHORS summary"),
                     QStringLiteral("SUBJECTS summary"), QStringLiteral("SERIES summary"), QStringLiteral("PUBLISHERS summary"),
                     QStringLiteral("AUTHORS detailed"), QStringLiteral("SUBJECTS detailed"), QStringLiteral("SERIES detailed"),
                     QStringLiteral("PUBLISHERS detailed")})},
        {QStringLiteral("Graphic Reports"), true,
         entries(4, {QStringLiteral("Publication Types"), QStringLiteral("Usage by Member/Publication Types")})},
        {QStringLiteral("Financial Reports"), true,
         entries(4, {QStringLiteral("Purchases by Type"), QStringLiteral("Stock Purchases by Location/Collection")}, {{1, 3}})},
        {QStringLiteral("Financial Reports"), false,
         entries(10, {QStringLiteral("TransactionTypes"), QStringLiteral("Transaction"), QStringLiteral("Audit Trail"),
                      QStringLiteral("Membership Renewals"), QStringLiteral("Enquiries"), QStringLiteral("Budgets")})},
    };
    return pages;
}

MenuAction menuAction(int page, int position)
{
    // A pair that is not in the table yields a default MenuAction, whose kind is Nothing. Position
    // 17 of page 0 is such a case, so callers need no separate test for a missing entry.
    return actions().value({page, position});
}

} // namespace folivar::shell
