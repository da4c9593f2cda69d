/*
 * Builds the grid on TYPEMEMBERS and puts the rules for its rows into one hook. To store a row,
 * the hook checks the code and then fills in defaults; to delete one, it looks for members and
 * other uses, asks the user and removes the privileges. A false from the hook refuses the action.
 * Promotion takes another path: its button asks twice and then changes MEMBERS directly in the
 * database, without going through the grid's model.
 */
#include "member_types_window.h"

#include "cascade_deletes.h"
#include "code_usage.h"
#include "member_promotion.h"

#include "platform/db/money.h"
#include "platform/dialogs/dialogs.h"
#include "shared/program_values.h"
#include "stackhold/shell/grid_window.h"

#include <QPushButton>

namespace folivar::parameters {

using shell::GridWindow;
using shell::GridWindowSpec;
using Format = EditableGridModel::Format;

namespace {

// The defaults a member type is stored with, in this order. The grid keeps an
// emptied number, amount or date as no value. An empty "Issue Until" stays
// empty: it caps no loan, where a date would cap every later loan of the
// type at that moment.
void applyDefaults(EditableGridModel& model, int row)
{
    // Only a missing amount is replaced; an amount of zero that was typed in is not null and
    // stays.
    if (model.value(row, QStringLiteral("Subs")).isNull())
        model.setValue(row, QStringLiteral("Subs"), QVariant::fromValue(Money::fromUnits(0)));
    // No value and zero are told apart: an empty cycle becomes 1 month, an entered 0 becomes 12,
    // and 6 stays 6. The null test has to come first, because toInt() gives 0 for a null as well.
    const QVariant months = model.value(row, QStringLiteral("SubsCycle"));
    if (months.isNull())
        model.setValue(row, QStringLiteral("SubsCycle"), 1);
    else if (months.toInt() == 0)
        model.setValue(row, QStringLiteral("SubsCycle"), 12);
    if (model.value(row, QStringLiteral("Renew")).isNull())
        model.setValue(row, QStringLiteral("Renew"), false);
    // Blanks count as empty here. PromoteMembers looks the name up among the member types, so "XX"
    // moves nobody as long as no type has that code.
    if (model.value(row, QStringLiteral("Promote")).toString().trimmed().isEmpty())
        model.setValue(row, QStringLiteral("Promote"), QStringLiteral("XX"));
    if (model.value(row, QStringLiteral("Quota")).isNull())
        model.setValue(row, QStringLiteral("Quota"), 0);
}

// A type that members or other rows still name is kept; otherwise, after a
// question, its loan privileges go with it.
bool deleteMemberType(EditableGridModel& model, int row)
{
    // A new row goes without the member count, the question and the removal of privileges.
    if (model.isNewRow(row))
        return true;
    const QString type = model.value(row, QStringLiteral("MemberType")).toString();
    int members = 0;
    // A count that fails refuses the deletion; otherwise the 0 set above would pass for a type
    // without members.
    try {
        members = MembersOfType(g().gDB, type);
    } catch (const db::DbError& e) {
        dialogs::msgBox(e.text());
        return false;
    }
    if (members > 0) {
        dialogs::msgBox(QStringLiteral("You still have %1 %2 in the database")
                            .arg(members)
                            .arg(model.value(row, QStringLiteral("Description")).toString()));
        return false;
    }
    // Comes after the member count, so that a type still in use by members is refused with their
    // number and its description.
    if (!MayDeleteCode(model, row, MemberTypeCodes()))
        return false;
    // No is the default answer, and anything but Yes keeps the type.
    if (dialogs::msgBox(QStringLiteral("Are you sure you want to delete this member type and all their associated privileges ?"),
                        dialogs::Buttons::YesNo, dialogs::Icon::None, dialogs::Answer::No)
        != dialogs::Answer::Yes)
        return false;
    // Nothing is deleted before this point, so each refusal above leaves the database as it was.
    // An error here also gives false, which the hook passes on to the grid.
    try {
        DeleteMemberTypeWithPrivileges(g().gDB, type);
    } catch (const db::DbError& e) {
        dialogs::msgBox(e.text());
        return false;
    }
    return true;
}

void promoteAllMembers()
{
    // Both questions must be answered with OK, and Cancel is the default in each. Leaving at the
    // first other answer means nothing has been written yet.
    for (const char* question : {"Promote all Members", "Are you sure.  This cannot be reversed"})
        if (dialogs::msgBox(QString::fromLatin1(question), dialogs::Buttons::OkCancel, dialogs::Icon::Exclamation,
                            dialogs::Answer::Cancel)
            != dialogs::Answer::Ok)
            return;
    // Declared outside the try block because the report below needs it; after an error the
    // function returns before an empty result could be reported as complete.
    Promotion done;
    try {
        done = PromoteMembers(g().gDB);
    } catch (const db::DbError& e) {
        dialogs::msgBox(e.text());
        return;
    }
    dialogs::msgBox(promotionReport(done), dialogs::Buttons::Ok, dialogs::Icon::Information);
}

} // namespace

// The window is created without a parent and handed to the caller, with its hook and buttons
// already in place.
GridWindow* MaintMemberType()
{
    GridWindowSpec spec;
    spec.caption = QStringLiteral("Maintain Member Types");
    spec.place = {5, 10, 90, 70};
    spec.columns = {{QStringLiteral("Type"), 3, QStringLiteral("MemberType")},
                    {QStringLiteral("Description"), 10, QStringLiteral("Description")},
                    {QStringLiteral("Subs"), 4, QStringLiteral("Subs"), Format::Currency},
                    {QStringLiteral("(Months)"), 4, QStringLiteral("SubsCycle")},
                    {QStringLiteral("Auto Renew"), 5, QStringLiteral("Renew"), Format::YesNo},
                    {QStringLiteral("Issue Until"), 6, QStringLiteral("NoIssueAfter")},
                    {QStringLiteral("Promote"), 5, QStringLiteral("Promote")},
                    {QStringLiteral("Quota"), 5, QStringLiteral("Quota")}};
    spec.tables = {{QStringLiteral("TYPEMEMBERS"), {QStringLiteral("MemberType")}}};
    spec.statement = QStringLiteral("SELECT * FROM TYPEMEMBERS");
    spec.report = QStringLiteral("reports\\MemberTypes.rpt");
    spec.afterStore = GridWindowSpec::AfterStore::FocusGrid;
    auto* window = new GridWindow(spec);
    window->setObjectName(QStringLiteral("MaintMemberType"));
    // The hook keeps this reference rather than a copy, so it may run only while the window's
    // model exists.
    EditableGridModel& model = window->model();
    window->setHook([&model](GridAction action, int row) {
        // The code check comes before the defaults, so a refused row is left as the user typed it.
        if (action == GridAction::StoreRow && !MayStoreCode(model, row, MemberTypeCodes()))
            return false;
        if (action == GridAction::StoreRow)
            applyDefaults(model, row);
        // Here the result of the deletion steps decides; actions other than storing and deleting
        // fall through to true.
        if (action == GridAction::DeleteRow)
            return deleteMemberType(model, row);
        return true;
    });
    QPushButton* promote = window->addPanelButton(QStringLiteral("&Promote"), QStringLiteral("SSCommand1"));
    promote->setToolTip(QStringLiteral("Change all Member Types to the Promote Symbol"));
    // With the window as context object, Qt drops the connection when the window is destroyed.
    QObject::connect(promote, &QPushButton::clicked, window, promoteAllMembers);
    // "&Fees" has no work of its own and stays disabled.
    window->addPanelButton(QStringLiteral("&Fees"), QStringLiteral("SSCommand2"))->setEnabled(false);
    return window;
}

} // namespace folivar::parameters
