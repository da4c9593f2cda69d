/*
 * Shows the loan privileges for pairs of member and stock type, and filters them by one or the
 * other. load() reads both code lists and completes the missing pairs before the grid is built.
 * The lists then feed two submenus, whose entries pass on their position in the list. The select
 * methods keep that position in memberFilter_ or publicationFilter_, and statement() turns it into
 * the condition. Header sorts go through statement() too, so they keep the filter.
 */
#include "privileges_window.h"

#include "loan_privileges.h"

#include "platform/db/sql.h"
#include "shared/database_error_box.h"
#include "shared/program_values.h"
#include "shared/status_label.h"

#include <QAction>
#include <QMenu>

namespace folivar::parameters {

namespace {

using Format = EditableGridModel::Format;

// Both code tables call their name Description; the rows read them apart.
const QString Join = QStringLiteral(
    "SELECT PRIVS.*, TYPEMEMBERS.Description AS MemberDescription, TYPEPUBS.Description AS PubDescription "
    "FROM TYPEMEMBERS INNER JOIN (PRIVS INNER JOIN TYPEPUBS ON PRIVS.PubType = TYPEPUBS.PubType) "
    "ON TYPEMEMBERS.MemberType = PRIVS.MemberType");
// Qualified with the table, because the join holds a MemberType in both PRIVS and TYPEMEMBERS.
const QString ByMemberType = QStringLiteral("PRIVS.MemberType");

// Expects the code in the first column of the query and its description in the second, and leaves
// a DbError to the caller.
MaintPrivileges::Codes readCodes(const QString& sql)
{
    MaintPrivileges::Codes codes;
    for (const QSqlRecord& r : db::rows(g().gDB, sql))
        codes.append({r.value(0).toString(), r.value(1).toString()});
    return codes;
}

shell::GridWindowSpec privilegesSpec(std::function<shell::GridStatement(const QString&)> sorted)
{
    // The two descriptions come from the joined code tables, not from PRIVS. The "-" given as
    // their table matches no entry in spec.tables.
    const QString noTable = QStringLiteral("-");
    shell::GridWindowSpec spec;
    spec.caption = QStringLiteral("Maintain privileges");
    spec.heightFactor = 0.8;
    spec.place = {5, 10, 90, 90};
    spec.columns = {{QStringLiteral("Member Type"), 5, QStringLiteral("MemberDescription"), Format::Plain, true, noTable},
                    {QStringLiteral("Stock Type"), 5, QStringLiteral("PubDescription"), Format::Plain, true, noTable},
                    {QStringLiteral("Quota"), 2, QStringLiteral("Items")},
                    {QStringLiteral("Days"), 2, QStringLiteral("Days")},
                    {QStringLiteral("Grace"), 2, QStringLiteral("DaysGrace")},
                    {QStringLiteral("Fine"), 2, QStringLiteral("Fine"), Format::Currency},
                    {QStringLiteral("Days per Fine"), 2, QStringLiteral("DaysPerFine")},
                    {QStringLiteral("Lending Fee"), 2, QStringLiteral("LendingFee")}};
    const QString privs = QStringLiteral("PRIVS");
    // The visible columns show descriptions only, so the two codes that make up the key of PRIVS
    // are carried as hidden columns.
    spec.hiddenColumns = {{QStringLiteral("MemberType"), QStringLiteral("Member Type"), privs, {}, Format::Plain, true},
                          {QStringLiteral("PubType"), QStringLiteral("Stock Type"), privs, {}, Format::Plain, true}};
    spec.tables = {{privs, {QStringLiteral("MemberType"), QStringLiteral("PubType")}}};
    // The same text that statement() gives for this order with no filter set, so the window opens
    // as "Select All" shows it.
    spec.statement = Join + QStringLiteral(" ORDER BY ") + ByMemberType;
    spec.sortStatement = std::move(sorted);
    spec.report = QStringLiteral("reports\\Privileges.rpt");
    spec.showFilter = true;
    spec.disableOnUnload = true;
    // Rows are neither added nor deleted by hand: CompletePrivileges supplies a row for each pair
    // of types when the window is opened.
    spec.allowAdd = false;
    spec.allowDelete = false;
    return spec;
}

// The column a header sorts by, named so that the join reads it once.
QString sortField(const QString& field)
{
    if (field == QLatin1String("MemberDescription"))
        return QStringLiteral("TYPEMEMBERS.Description");
    if (field == QLatin1String("PubDescription"))
        return QStringLiteral("TYPEPUBS.Description");
    // LendingFee, for one, is a column of both PRIVS and TYPEPUBS; the prefix picks the one the
    // grid shows.
    return QStringLiteral("PRIVS.") + field;
}

} // namespace

// load() runs as an argument, before the base class is constructed, so the missing pairs are in
// PRIVS before the grid can read it. For the same reason it must not use members of the window and
// returns its lists instead.
MaintPrivileges::MaintPrivileges(QWidget* parent) : MaintPrivileges(load(), parent) {}

// The sort callback reads the filters and code lists, which are constructed after the base; it may
// only be called once they exist.
MaintPrivileges::MaintPrivileges(Loaded loaded, QWidget* parent)
    : GridWindow(privilegesSpec([this](const QString& field) { return statement(sortField(field)); }), parent),
      members_(std::move(loaded.members)),
      publications_(std::move(loaded.publications))
{
    setObjectName(QStringLiteral("MaintPrivileges"));
    QMenu* menu = popupMenu();
    menu->setObjectName(QStringLiteral("mnuPopup"));
    menu->setTitle(QStringLiteral("Filter"));
    selectAll_ = menu->addAction(QStringLiteral("Select All"), this, &MaintPrivileges::selectAll);
    selectAll_->setObjectName(QStringLiteral("MnuItem(0)"));
    selectAll_->setEnabled(false);
    menu->addSeparator()->setObjectName(QStringLiteral("MnuItem(1)"));
    // The menus are built from members_ and publications_, not from the moved-out argument, and
    // their entries stay valid only while the order of these lists is unchanged.
    addCodeMenu(QStringLiteral("Select by Member"), QStringLiteral("MnuMember"), members_, &MaintPrivileges::selectMember)
        ->menuAction()
        ->setObjectName(QStringLiteral("MnuItem(2)"));
    addCodeMenu(QStringLiteral("Select by Publication"), QStringLiteral("MnuPub"), publications_,
                &MaintPrivileges::selectPublication)
        ->menuAction()
        ->setObjectName(QStringLiteral("MnuItem(3)"));
}

MaintPrivileges::Loaded MaintPrivileges::load()
{
    Loaded loaded;
    // Each step that fails is told, and the load goes on with the next.
    const auto step = [](const QString& status, const std::function<void()>& work) {
        // The status is set before the yield, which gives the window system a chance to paint it
        // before the query holds up the thread.
        ShowBusy(status);
        YieldToWindows();
        try {
            work();
        } catch (const db::DbError& e) {
            tellDatabaseError(e);
        }
    };
    // If the query fails, the assignment never happens: the list stays empty, its submenu has no
    // entries, and the window still opens.
    step(QStringLiteral("Loading Member Types"), [&loaded] {
        loaded.members = readCodes(QStringLiteral("SELECT MemberType, Description FROM TYPEMEMBERS WHERE MemberType IS NOT NULL"));
    });
    step(QStringLiteral("Loading Publications"), [&loaded] {
        loaded.publications = readCodes(QStringLiteral("SELECT PubType, Description FROM TYPEPUBS WHERE PubType IS NOT NULL"));
    });
    step(QStringLiteral("Checking Privileges - Please be patient"), [] { CompletePrivileges(g().gDB); });
    // Left showing once the rows are read.
    ShowBusy(QStringLiteral("Loading Privileges"));
    YieldToWindows();
    return loaded;
}

// One function serves both submenus; the member pointer says which filter an entry sets. The third
// member type gets the name "MnuMember(2)" and calls selectMember(2).
QMenu* MaintPrivileges::addCodeMenu(const QString& title, const QString& name, const Codes& codes,
                                    void (MaintPrivileges::*select)(int))
{
    QMenu* sub = popupMenu()->addMenu(title);
    sub->setObjectName(name);
    for (int i = 0; i < codes.size(); ++i) {
        // The pointer and the position are captured by value, since both are gone when the entry
        // is clicked.
        QAction* entry = sub->addAction(codes.at(i).second, this, [this, select, i] { (this->*select)(i); });
        entry->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(i));
        entry->setData(codes.at(i).first);
    }
    return sub;
}

// The filters count from 1, and 0 means none: position 2 is kept as 3 and read back with at(2).
// The order must not be empty, because ORDER BY is added in every case.
shell::GridStatement MaintPrivileges::statement(const QString& orderBy) const
{
    shell::GridStatement s{Join, {}};
    // The member filter would win if both were set; the select methods avoid that by clearing the
    // other one.
    if (memberFilter_ > 0) {
        s.sql += QStringLiteral(" WHERE PRIVS.MemberType = ?");
        s.values.append(members_.at(memberFilter_ - 1).first);
    } else if (publicationFilter_ > 0) {
        s.sql += QStringLiteral(" WHERE PRIVS.PubType = ?");
        s.values.append(publications_.at(publicationFilter_ - 1).first);
    }
    s.sql += QStringLiteral(" ORDER BY ") + orderBy;
    return s;
}

void MaintPrivileges::showFiltered(const shell::GridStatement& s)
{
    showStatement(s.sql, s.values);
    // Worked out from the filters, so the callers have to set both before they call this.
    selectAll_->setEnabled(memberFilter_ > 0 || publicationFilter_ > 0);
}

void MaintPrivileges::selectAll()
{
    // Both are reset before statement() is called, as it reads them to build the condition.
    memberFilter_ = 0;
    publicationFilter_ = 0;
    showFiltered(statement(ByMemberType));
}

void MaintPrivileges::selectMember(int index)
{
    // Position 0 becomes 1, which keeps the first entry apart from "no filter".
    memberFilter_ = index + 1;
    publicationFilter_ = 0;
    showFiltered(statement(ByMemberType));
}

void MaintPrivileges::selectPublication(int index)
{
    publicationFilter_ = index + 1;
    memberFilter_ = 0;
    // Sorted by the filtered code itself, which is the same in the rows shown, so their order
    // within the type is left to the database.
    showFiltered(statement(QStringLiteral("PRIVS.PubType")));
}

} // namespace folivar::parameters
