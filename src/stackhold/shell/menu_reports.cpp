/*
 * Holds the table of reports that menu entries can run and builds the selection formula of each. A
 * caller finds the row by page and position with findMenuReport, gets the dates from
 * MenuReportDates::at and passes them to formulaFor. The table is built once and then kept, so its
 * formulas hold markers in place of dates, and the real dates are written in at each call. A row
 * also says whether stock-take dates must be updated before the report, but nothing here carries
 * that update out.
 */
#include "menu_reports.h"

#include "platform/report/formula_builder.h"

namespace folivar::shell {

namespace {

// Short forms that keep the table's rows readable. Each is a marker that formulaFor replaces, not
// a date in itself.
constexpr MenuReportDate T = MenuReportDate::Today;
constexpr MenuReportDate A = MenuReportDate::YearBack;
// Positions 3 and 4 of page 6 compare with this date from opposite sides, >= and <, and so split
// the copies between them. Copies without a date are given an old one first, which puts them among
// those not scanned. A copy on loan that receives the stock-take date moves to the scanned side,
// because >= includes the day itself.
constexpr MenuReportDate S = MenuReportDate::StockTake;

// A loan counts as open as long as it has no return date. Rows extend this text with their own
// conditions. The table copies both constants when it is built, so the first call of
// menuReportEntries must come after they are constructed.
const QString OpenLoans = QStringLiteral("IsNull({ISSUES.DateReturned})");
// The bounds are compared as text, not as numbers. Three rows of page 6 share this condition and
// the same template, and differ only in the date test that follows it.
const QString ShelvesFromZeroToZzzz = QStringLiteral("{STOCK.Shelf}>='0' AND {STOCK.Shelf}<='zzzz'");

// The defaults suit a plain row, with no formula pieces and no update before the report.
MenuReportEntry entry(int page, int position, const QString& caption, const QString& templatePath,
                      const QList<FormulaPiece>& formula = {}, StockTakeUpdate before = StockTakeUpdate::None)
{
    return {page, position, caption, templatePath, formula, before};
}

// Headings from "A" to "zz" of the authority types that `typeTest` takes.
QList<FormulaPiece> authorities(const QString& typeTest)
{
    // The test is joined directly to the field name, so it must bring its own operator: ='PERS'
    // gives {AUTHORITIES.ARNType}='PERS' followed by the range of headings. The leading space of
    // the second text keeps AND apart from the test.
    return {QStringLiteral("{AUTHORITIES.ARNType}") + typeTest
            + QStringLiteral(" AND {AUTHORITIES.ARNValue} >='A' AND {AUTHORITIES.ARNValue} <='zz' ")};
}

QList<FormulaPiece> issuedSinceYearBack()
{
    // The marker stands between two texts because the brackets belong to the text and the builder
    // adds just the date. For a year-back date of 5 March 2023 the result reads
    // {ISSUES.DateIssued}>=DATE(2023,03,05).
    return {QStringLiteral("{ISSUES.DateIssued}>=DATE("), A, QStringLiteral(")")};
}

} // namespace

// The stock-take date is passed on unchecked. Only two rows name it, positions 3 and 4 of page 6,
// so it may stay invalid for the others.
MenuReportDates MenuReportDates::at(const QDate& today, const QDate& stockTake)
{
    return {today, today.addYears(-1), stockTake};
}

// Adds the pieces in their listed order and leaves the entry unchanged, so the same row can be run
// again on another day with other dates.
QString MenuReportEntry::formulaFor(const MenuReportDates& dates) const
{
    report::FormulaBuilder builder;
    for (const FormulaPiece& piece : formula) {
        // A null result means that the piece is a date marker, so the std::get below cannot throw.
        if (const auto* text = std::get_if<QString>(&piece)) {
            builder.part(*text);
            continue;
        }
        // There is no default case: a new marker needs its own case here, or it would drop out of
        // the formula without a sign.
        switch (std::get<MenuReportDate>(piece)) {
        case MenuReportDate::Today:
            builder.date(dates.today);
            break;
        case MenuReportDate::YearBack:
            builder.date(dates.yearBack);
            break;
        case MenuReportDate::StockTake:
            builder.date(dates.stockTake);
            break;
        }
    }
    return builder.formula();
}

// The table is built at the first call and lives until the program ends, so references and
// pointers to its rows stay valid.
const QList<MenuReportEntry>& menuReportEntries()
{
    // Page and position together are the key and must stay unique, since the search stops at the
    // first match. Take page 5, position 4: the open-loan test and the due-date test up to the
    // bracket form the first piece, T the second and the closing bracket the third. Position 5 has
    // the word Today inside its text instead, which formulaFor leaves as it stands. Page 12,
    // position 3 uses T for both bounds and so selects a single day. Rows that share a template,
    // such as the summaries of page 9, differ in caption and formula.
    static const QList<MenuReportEntry> table{
        entry(3, 1, QStringLiteral("Members by Alpha"), QStringLiteral("reports\\memalphalist.rpt")),
        entry(3, 2, QStringLiteral("Members by Numeric"), QStringLiteral("reports\\members.rpt")),
        entry(3, 3, QStringLiteral("Members by Type"), QStringLiteral("reports\\membersbytype.rpt")),
        entry(3, 4, QStringLiteral("Members by Type, Category - Barcode"), QStringLiteral("reports\\memberBarcodes.rpt")),

        entry(4, 1, QStringLiteral("BRNs by Numeric"), QStringLiteral("reports\\brnnumericList.rpt")),
        entry(4, 2, QStringLiteral("BRNs by Alpha"), QStringLiteral("reports\\brnalphalist.rpt")),
        entry(4, 3, QStringLiteral("BRNs by Type"), QStringLiteral("reports\\brnbytype.rpt")),

        entry(5, 1, QStringLiteral("Stock on Issue by Member"), QStringLiteral("reports\\I&RByMember.rpt"),
              {OpenLoans + QStringLiteral(" and {MEMBERS.MemberNo} >='00000000'")}),
        entry(5, 2, QStringLiteral("Stock on Issue by Accession Number"), QStringLiteral("reports\\I&RByAccessionNumber.rpt"),
              {OpenLoans}),
        entry(5, 3, QStringLiteral("Stock on Issue by Stock Type "), QStringLiteral("reports\\I&RByStockType.rpt"),
              {OpenLoans + QStringLiteral(" AND {PUBS.PubType}='01'")}),
        entry(5, 4, QStringLiteral("Stock on Issue that is overdue"), QStringLiteral("reports\\I&ROverdue.rpt"),
              {OpenLoans + QStringLiteral(" AND {ISSUES.DateDue}<=Date("), T, QStringLiteral(")")}),
        entry(5, 5, QStringLiteral("Stock on Issue that is overdue - by Category"), QStringLiteral("reports\\I&ROverdueCat.rpt"),
              {OpenLoans + QStringLiteral(" AND {ISSUES.DateDue}<=Today")}),
        entry(5, 6, QStringLiteral("Items on Bespeak"), QStringLiteral("reports\\Bespeaks.rpt")),
        entry(5, 7, QStringLiteral("List of Fines"), QStringLiteral("reports\\i&rfines.rpt"),
              {QStringLiteral("({ISSUES.FineDue}<>0) AND Isnull({ISSUES.FinePaid})")}),

        entry(6, 1, QStringLiteral("Stock Reports by Accession Number"), QStringLiteral("reports\\StockByAccNo.rpt"),
              {QStringLiteral("{STOCK.AccNo}>='0' AND {STOCK.AccNo}<='zzzz'")}),
        entry(6, 2, QStringLiteral("Stock Reports by Shelf"), QStringLiteral("reports\\StockByShelf.rpt"), {ShelvesFromZeroToZzzz}),
        entry(6, 3, QStringLiteral("Stock Reports by Last Scan Date"), QStringLiteral("reports\\StockByShelf.rpt"),
              {ShelvesFromZeroToZzzz + QStringLiteral(" AND {STOCK.StockTakeDate} >= Date("), S, QStringLiteral(")")},
              StockTakeUpdate::AskForLoans),
        entry(6, 4, QStringLiteral("Stock Reports not scanned by Last Scan Date"), QStringLiteral("reports\\StockByShelf.rpt"),
              {ShelvesFromZeroToZzzz + QStringLiteral(" AND {STOCK.StockTakeDate} < Date("), S, QStringLiteral(")")},
              StockTakeUpdate::Always),
        entry(6, 5, QStringLiteral("Spine Labels by Stock Date"), QStringLiteral("reports\\SpineLabels.rpt"),
              {QStringLiteral("{STOCK.StockDate}=Today")}),
        entry(6, 6, QStringLiteral("Stock report by Stock Status"), QStringLiteral("reports\\StockByStatus.rpt")),
        entry(6, 7, QStringLiteral("Overnight Stock"), QStringLiteral("reports\\StockOvernight.rpt"),
              {QStringLiteral("{STOCK.Overnight}=true")}),
        entry(6, 8, QStringLiteral("Stock Report by Location and Collection"), QStringLiteral("reports\\StockbyLocation.rpt")),
        entry(6, 9, QStringLiteral("Deleted Stock Audit Trail"), QStringLiteral("reports\\StockAuditbyLocation.rpt"),
              {QStringLiteral("{STOCKAUDIT.StockTakeDate}>= Date("), T, QStringLiteral(")")}),

        entry(7, 1, QStringLiteral("Usage by Member Type"), QStringLiteral("reports\\StatsUsageByMember.rpt"), issuedSinceYearBack()),
        entry(7, 2, QStringLiteral("Usage by Publication Type"), QStringLiteral("reports\\StatsUsageByPub.rpt"), issuedSinceYearBack()),
        entry(7, 3, QStringLiteral("Usage by Member / Publication Type"), QStringLiteral("reports\\StatsUsageByMemberPub.rpt"),
              issuedSinceYearBack()),
        entry(7, 4, QStringLiteral("Highest Usage by Publication Type"), QStringLiteral("reports\\statshighusagebypub.rpt"),
              issuedSinceYearBack()),
        entry(7, 5, QStringLiteral("Highest Usage by Member Type"), QStringLiteral("reports\\statshighusagebymember.rpt"),
              {QStringLiteral("{ISSUES.DateIssued}>=DATE("), A, QStringLiteral(")  AND {MEMBERS.MemberType}>='00'")}),
        entry(7, 6, QStringLiteral("Holdings By Type"), QStringLiteral("reports\\StatsPubTypes.rpt")),

        entry(9, 1, QStringLiteral("ARNs Summary"), QStringLiteral("reports\\arns.rpt"), authorities(QStringLiteral(">=''"))),
        entry(9, 2, QStringLiteral("ARNs detailed"), QStringLiteral("reports\\ARNsDetailed.rpt"), authorities(QStringLiteral(">=''"))),
        entry(9, 3, QStringLiteral("AUTHORS Summary"), QStringLiteral("reports\\arns.rpt"), authorities(QStringLiteral("='PERS'"))),
        entry(9, 4, QStringLiteral("SUBJECTS Summary"), QStringLiteral("reports\\arns.rpt"), authorities(QStringLiteral("='SUBJ'"))),
        entry(9, 5, QStringLiteral("SERIES Summary"), QStringLiteral("reports\\arns.rpt"), authorities(QStringLiteral("='SERI'"))),
        entry(9, 6, QStringLiteral("PUBLISHERS Summary"), QStringLiteral("reports\\arns.rpt"), authorities(QStringLiteral("='PUBL'"))),
        entry(9, 7, QStringLiteral("AUTHORS Detailed"), QStringLiteral("reports\\arnsdetailed.rpt"),
              authorities(QStringLiteral("='PERS'"))),
        entry(9, 8, QStringLiteral("SUBJECTS Detailed"), QStringLiteral("reports\\arnsdetailed.rpt"),
              authorities(QStringLiteral("='SUBJ'"))),
        entry(9, 9, QStringLiteral("SERIES Detailed"), QStringLiteral("reports\\arnsdetailed.rpt"),
              authorities(QStringLiteral("='SERI'"))),
        entry(9, 10, QStringLiteral("PUBLISHERS Detailed"), QStringLiteral("reports\\arnsdetailed.rpt"),
              authorities(QStringLiteral("='PUBL'"))),

        entry(10, 1, QStringLiteral("Publication Types"), QStringLiteral("reports\\graphpubtypes.rpt")),
        entry(10, 2, QStringLiteral("Usage by Member/Publication Types"), QStringLiteral("reports\\graphloanpubtypes.rpt"),
              issuedSinceYearBack()),

        entry(11, 1, QStringLiteral("Purchases by Publication Type"), QStringLiteral("reports\\StockPurchasesByType.rpt"),
              {QStringLiteral("{Stock.StockDate} >=DATE("), A, QStringLiteral(")")}),
        entry(11, 2, QStringLiteral("Stock Purchases by Location and Collection"),
              QStringLiteral("reports\\StockPurchasesbyLocation.rpt")),

        entry(12, 3, QStringLiteral("Audit Trail by Transaction Type"), QStringLiteral("reports\\RMAuditTrail.rpt"),
              {QStringLiteral("{RMTransactions.DocDate} >=DATE("), T, QStringLiteral(") AND {RMTransactions.DocDate} <=DATE("), T,
               QStringLiteral(")")}),
    };
    return table;
}

// Page 12, position 3 finds a row, while page 12, position 1 gives nullptr, which a caller must
// check for. The result points into the table and must not be deleted.
const MenuReportEntry* findMenuReport(int page, int position)
{
    // The loop variable must be a reference: the address of a copy would be useless once the loop
    // moves on.
    for (const MenuReportEntry& e : menuReportEntries())
        if (e.page == page && e.position == position)
            return &e;
    return nullptr;
}

} // namespace folivar::shell
