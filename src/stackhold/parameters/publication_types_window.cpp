/*
 * Keeps the publication types of TYPEPUBS in an editable grid, with a tree of record-type pictures
 * docked beside it. The grid's own storing and deleting pass through one hook: a store is checked
 * by MayStoreCode, and a delete goes to deleteType, which can refuse it. A double click in the
 * tree writes the picture's number into the current row, and the Update button hands that row's
 * GMD description to WriteGmdDescription or RemoveGmdDescription. Database errors in the update
 * and the delete are caught and told in a box.
 */
#include "publication_types_window.h"

#include "cascade_deletes.h"
#include "code_usage.h"
#include "gmd_update.h"

#include "platform/dialogs/dialogs.h"
#include "search/engine/record_pictures.h"
#include "shared/database_error_box.h"
#include "shared/program_values.h"

#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

namespace folivar::parameters {

namespace {

const QString TypeField = QStringLiteral("PubType");
const QString DescriptionField = QStringLiteral("Description");
const QString GmdDescriptionField = QStringLiteral("GMDDescription");
constexpr int IconColumn = 5;
// Each tree node carries a text key such as "ICON 3" and the bare number 3; pickIcon reads only
// the number.
constexpr int KeyRole = Qt::UserRole;
constexpr int NumberRole = Qt::UserRole + 1;

shell::GridWindowSpec publicationsSpec()
{
    shell::GridWindowSpec spec;
    spec.caption = QStringLiteral("Maintain Publication Types");
    spec.heightFactor = 0.75;
    spec.place = {5, 10, 80, 80};
    spec.columns = {{QStringLiteral("Type"), 2, TypeField},
                    {QStringLiteral("Description"), 8, DescriptionField},
                    {QStringLiteral("GMD"), 2, QStringLiteral("GMD")},
                    {QStringLiteral("GMD Description"), 5, GmdDescriptionField},
                    {QStringLiteral("Icon"), 2, QStringLiteral("Icon")},
                    {QStringLiteral("Issue Until"), 3, QStringLiteral("NoIssueAfter")},
                    {QStringLiteral("Quota"), 2, QStringLiteral("Quota")}};
    spec.tables = {{QStringLiteral("TYPEPUBS"), {TypeField}}};
    spec.statement = QStringLiteral("SELECT * FROM TYPEPUBS");
    spec.report = QStringLiteral("reports\\PubTypes.rpt");
    spec.afterStore = shell::GridWindowSpec::AfterStore::FirstColumnAndFocus;
    return spec;
}

void closingText()
{
    dialogs::msgBox(QStringLiteral("Complete.  Run Update BRNs in the Maintenance menu"), dialogs::Buttons::Ok,
                    dialogs::Icon::Information);
}

} // namespace

MaintPublications::MaintPublications(QWidget* parent) : GridWindow(publicationsSpec(), parent)
{
    setObjectName(QStringLiteral("MaintPublications"));
    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("IconPanel"));
    tree_ = new QTreeWidget(panel_);
    tree_->setObjectName(QStringLiteral("TreeView1"));
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(false);
    // Pictures are numbered from 1, so the last number is kRecordTypePictures itself, and the grid
    // gets this number rather than the node's 0-based place.
    for (int number = 1; number <= search::kRecordTypePictures; ++number) {
        const QString label = QStringLiteral(" %1").arg(number);
        auto* node = new QTreeWidgetItem(tree_, {label});
        const QPixmap picture = QPixmap::fromImage(search::RecordTypePicture(number));
        QIcon icon(picture);
        // Without a picture of its own for the selected state, Qt would derive a tinted one and
        // the chosen node would change its colours.
        icon.addPixmap(picture, QIcon::Selected);
        node->setIcon(0, icon);
        node->setData(0, KeyRole, QStringLiteral("ICON") + label);
        node->setData(0, NumberRole, number);
    }
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* node) { pickIcon(node); });

    EditableGridModel& grid = model();
    // The answer decides whether the grid goes on: false refuses the store or the delete. Other
    // actions pass unchecked.
    setHook([this, &grid](GridAction action, int row) {
        if (action == GridAction::StoreRow)
            return MayStoreCode(grid, row, PublicationTypeCodes());
        if (action == GridAction::DeleteRow)
            return deleteType(row);
        return true;
    });
    QPushButton* update = addPanelButton(QStringLiteral("&Update"), QStringLiteral("SSCommand1"));
    update->setToolTip(QStringLiteral("Update the GMD description of a Publication Type"));
    connect(update, &QPushButton::clicked, this, &MaintPublications::updateGmd);
}

void MaintPublications::resizeEvent(QResizeEvent* event)
{
    // The base class goes first because the lines below read the sizes of the grid and the button
    // panel. With a width of 1000 the icon panel starts at 850 and is 150 wide; with a grid 400
    // high the tree starts at 40.
    GridWindow::resizeEvent(event);
    // Docked to the right edge, beside the grid and above the window's
    // buttons; the tree starts a tenth of the grid's height down.
    const int left = width() * 85 / 100;
    panel_->setGeometry(left, 0, width() - left, buttonPanel()->y());
    const int top = grid()->height() / 10;
    tree_->setGeometry(0, top, panel_->width(), panel_->height() - top);
}

void MaintPublications::pickIcon(QTreeWidgetItem* node)
{
    // A grid without a current cell gives row -1, and a double click in the tree then changes
    // nothing.
    const int row = grid()->currentIndex().row();
    if (!node || row < 0)
        return;
    model().setData(model().index(row, IconColumn), node->data(0, NumberRole));
}

// An empty description in the current row means removal, any other text an update, and each is
// asked about first. A refused question or a database error returns early, so the closing box
// appears only after the write has gone through.
void MaintPublications::updateGmd()
{
    const EditableGridModel& rows = model();
    const int row = grid()->currentIndex().row();
    const QString type = row >= 0 ? rows.value(row, TypeField).toString() : QString();
    if (type.isEmpty())
        return;
    const QString description = rows.value(row, GmdDescriptionField).toString();
    try {
        if (description.isEmpty()) {
            if (dialogs::msgBox(QStringLiteral("GMD Description Blank"), dialogs::Buttons::OkCancel, dialogs::Icon::Exclamation,
                                dialogs::Answer::Cancel, QStringLiteral("Remove the GMD Description"))
                != dialogs::Answer::Ok)
                return;
            dialogs::msgBox(QStringLiteral("Removing"));
            RemoveGmdDescription(g().gDB, type);
        } else {
            const QString question = QStringLiteral("Update all \r%1 / %2\rGMD details to \r%3")
                                         .arg(type, rows.value(row, DescriptionField).toString(), description);
            if (dialogs::msgBox(question, dialogs::Buttons::OkCancel, dialogs::Icon::Question, dialogs::Answer::Cancel,
                                QStringLiteral("Update the GMD Description "))
                != dialogs::Answer::Ok)
                return;
            dialogs::msgBox(QStringLiteral("Updating"));
            WriteGmdDescription(g().gDB, type, description);
        }
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return;
    }
    closingText();
}

// A type that records, budgets, templates or the defaults still name is
// kept; otherwise, after a question, its loan privileges go with it.
bool MaintPublications::deleteType(int row)
{
    EditableGridModel& rows = model();
    // A row that was never stored has nothing in the database to protect, so it goes without a
    // count or a question.
    if (rows.isNewRow(row))
        return true;
    // The stored code is used because the cell may have been edited since, while the records and
    // privileges still name the stored one.
    const QString type = rows.storedValue(row, TypeField).toString();
    int records = 0;
    try {
        records = RecordsOfType(g().gDB, type);
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        // Without a count it is unknown whether records still use the type, so the type is kept.
        return false;
    }
    if (records > 0) {
        dialogs::msgBox(QStringLiteral("You still have %1 %2 in the database")
                            .arg(records)
                            .arg(rows.storedValue(row, DescriptionField).toString()));
        grid()->setFocus();
        return false;
    }
    if (!MayDeleteCode(rows, row, PublicationTypeCodes())) {
        grid()->setFocus();
        return false;
    }
    if (dialogs::msgBox(QStringLiteral("Are you sure you want to delete this Publication type "), dialogs::Buttons::YesNo,
                        dialogs::Icon::None, dialogs::Answer::No)
        != dialogs::Answer::Yes)
        return false;
    try {
        // This runs before the hook answers, so a failure here still refuses the delete.
        DeletePublicationTypeWithPrivileges(g().gDB, type);
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return false;
    }
    return true;
}

} // namespace folivar::parameters
