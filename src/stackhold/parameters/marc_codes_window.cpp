/*
 * Shows the MARC table in a grid and narrows it by the start of the tag. The shared state is
 * prefix_: the menu actions set it, and statement() turns it into a condition with a bound value.
 * The sort callback goes through statement() as well, so a sort keeps the filter. An action must
 * therefore set prefix_ before it asks for the statement.
 */
#include "marc_codes_window.h"

#include "code_usage.h"

#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"

#include <QAction>
#include <QMenu>

namespace folivar::parameters {

namespace {

using Format = EditableGridModel::Format;

shell::GridWindowSpec marcCodesSpec(std::function<shell::GridStatement(const QString&)> sorted)
{
    shell::GridWindowSpec spec;
    spec.caption = QStringLiteral("MARC Code Maintenance");
    spec.columns = {{QStringLiteral("MARC"), 3, QStringLiteral("MARC")},
                    {QStringLiteral("Subfield"), 3, QStringLiteral("Item")},
                    {QStringLiteral("Description"), 10, QStringLiteral("Description")},
                    {QStringLiteral("Lookup"), 3, QStringLiteral("Lookup"), Format::YesNo},
                    {QStringLiteral("Repeat"), 3, QStringLiteral("IsRepeatable"), Format::YesNo},
                    {QStringLiteral("ARN Type"), 4, QStringLiteral("ARNType")},
                    {QStringLiteral("US MARC"), 4, QStringLiteral("USMARC")},
                    {QStringLiteral("US Item"), 4, QStringLiteral("USItem")}};
    spec.tables = {{QStringLiteral("MARC"), {QStringLiteral("MARC"), QStringLiteral("Item")}}};
    spec.statement = QStringLiteral("SELECT * FROM MARC");
    spec.sortStatement = std::move(sorted);
    spec.report = QStringLiteral("reports\\MARCCodes.rpt");
    spec.showFilter = true;
    spec.disableOnUnload = true;
    return spec;
}

} // namespace

// The callback is handed to the base before prefix_ is constructed, so it may only be called once
// this constructor's members exist.
MaintMARCCodes::MaintMARCCodes(QWidget* parent)
    : GridWindow(marcCodesSpec([this](const QString& field) { return statement(field); }), parent)
{
    setObjectName(QStringLiteral("MaintMARCCodes"));
    GuardCodeChanges(*this, MarcCodes());
    QMenu* menu = popupMenu();
    menu->setTitle(QStringLiteral("Filter"));
    selectAll_ = menu->addAction(QStringLiteral("Select All"), this, &MaintMARCCodes::selectAll);
    selectAll_->setObjectName(QStringLiteral("mnuSelect(0)"));
    selectAll_->setEnabled(false);
    menu->addSeparator()->setObjectName(QStringLiteral("mnuSelect(1)"));
    menu->addAction(QStringLiteral("Select by MARC"), this, &MaintMARCCodes::selectByMarc)
        ->setObjectName(QStringLiteral("mnuSelect(2)"));
}

// With the prefix "20" and a sort on Description this gives the WHERE clause, one bound value and
// then ORDER BY Description. The field goes into the text as it is, because a column name cannot
// be bound; it must come from the column layout, not from typed text.
shell::GridStatement MaintMARCCodes::statement(const QString& orderBy) const
{
    shell::GridStatement s{QStringLiteral("SELECT * FROM MARC"), {}};
    if (!prefix_.isEmpty()) {
        // The prefix is matched as the start of the tag; its own % and _
        // match only themselves.
        s.sql += QStringLiteral(" WHERE MARC LIKE ? ESCAPE '\\'");
        s.values.append(db::likePrefix(prefix_));
    }
    if (!orderBy.isEmpty())
        s.sql += QStringLiteral(" ORDER BY ") + orderBy;
    return s;
}

void MaintMARCCodes::selectAll()
{
    // Cleared first, since statement() reads it; an empty prefix leaves the WHERE clause out.
    prefix_.clear();
    const shell::GridStatement s = statement();
    showStatement(s.sql, s.values);
    selectAll_->setEnabled(false);
}

void MaintMARCCodes::selectByMarc()
{
    selectAll_->setEnabled(true);
    for (;;) {
        // Cut to three characters, so an answer of "2001" searches for tags that start with "200".
        prefix_ = dialogs::inputBox(QStringLiteral("Please enter the general MARC Code you are searching for: "),
                                    QStringLiteral("MARC Code filter"))
                      .left(3);
        if (prefix_.isEmpty())
            return;
        const shell::GridStatement s = statement();
        // A false from showStatement ends the search without another question. Otherwise one data
        // row is enough to end it, and none leads to the message and round again.
        if (!showStatement(s.sql, s.values) || model().dataRowCount() > 0)
            return;
        dialogs::msgBox(QStringLiteral("THe MARC Code you entered was not found. Please try again"), dialogs::Buttons::Ok,
                        dialogs::Icon::Information);
    }
}

} // namespace folivar::parameters
