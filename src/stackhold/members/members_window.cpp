/*
 * Shows one member row at a time for editing, beside a tree for finding members and a grid of the
 * member's distribution rows. Entering a number, searching, creating a member and double-clicking
 * the tree all end in LoadMember, after saveCurrentMember has stored the previous row; a refused
 * save stops the move. The row lives in member_, and a widget mapper carries values between it and
 * the boxes. The number in memberBox_ keys distribution rows, loans and the Delete button, while
 * saving goes by the number stored in the loaded row.
 */
#include "members_window.h"

#include "member_details.h"
#include "member_engine.h"
#include "member_row_deletion.h"

#include "platform/clock/clock.h"
#include "platform/db/schema_info.h"
#include "platform/dialogs/dialogs.h"
#include "shared/database_error_box.h"
#include "shared/grid/bound_boxes.h"
#include "shared/grid/code_combo_box.h"
#include "shared/grid/date_box.h"
#include "shared/grid/limited_text_edit.h"
#include "shared/member_helpers.h"
#include "shared/program_values.h"
#include "shared/search_engine.h"
#include "shared/twips.h"
#include "stackhold/shell/form_fields.h"

#include <QCloseEvent>
#include <QDataWidgetMapper>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

namespace folivar::members {

namespace {

// Line becomes a DateBox when its column is a date, otherwise a line edit; Multi is a multi-line
// edit with a length limit and List a combo box of codes. ReadOnly boxes are not mapped and are
// filled by showReadOnlyBoxes.
enum class Kind { Line, Multi, List, ReadOnly };

// One box of the name panel (page 0) or of a page, bound to its column.
struct Box {
    const char* column;
    const char* label;
    // Tab pages count from 1 here but from 0 in pages_, so page 3 is tab index 2.
    int page;
    Kind kind = Kind::Line;
    const char* name = nullptr;  // the control's own name, when not the column's
};

// The order matters: entry i is model column i + 1, because MemberNo takes column 0, so Surname at
// index 0 is column 1. Within a page it is also the order in which the controls are laid out.
const Box Boxes[] = {
    {"Surname", "Surname:", 0, Kind::Line, "Text1(11)"},
    {"FirstNames", "First names:", 0, Kind::Line, "Text1(1)"},
    {"TITLE", "Title", 0, Kind::Line, "Text2"},
    {"Addr1", "Address", 1},
    {"Addr2", "", 1},
    {"Addr3", "", 1},
    {"Addr4", "", 1},
    {"AddrCode", "", 1},
    {"Phone", "Telephone", 1},
    {"Fax", "Fax", 1},
    {"eMail", "e-Mail", 1},
    {"PhoneHome", "Home", 1},
    {"PhoneWork", "Work", 1},
    {"PhoneCell", "Cell", 1},
    {"AltAddr1", "", 2},
    {"AltAddr2", "", 2},
    {"AltAddr3", "", 2},
    {"AltAddr4", "", 2},
    {"AltAddrCode", "", 2},
    {"JoinDate", "Join Date:", 3},
    {"BarCode", "Bar Code:", 3},
    {"MemberType", "Member Type:", 3, Kind::List},
    {"StatusType", "Status:", 3, Kind::List},
    {"Balance", "Balance:", 3},
    {"FamilyCode", "Family Code:", 3},
    {"Locn", "Location:", 3, Kind::List},
    {"Language", "Language:", 3},
    {"Category", "Category:", 3, Kind::List},
    {"SubCategory", "Sub Category:", 3},
    {"IDNo", "ID No:", 3},
    {"DateOfBirth", "Date of Birth:", 3},
    {"ExpiryDate", "Expiry Date:", 3},
    {"Notes", "", 4, Kind::Multi},
    {"DefaultReason", "Reason:", 6, Kind::Multi},
    {"DefaultDate", "Default Date:", 6, Kind::ReadOnly},
    {"DefaultBy", "By User:", 6, Kind::ReadOnly},
    {"Account", "Account:", 7},
    {"DepositRef", "Reference:", 7, Kind::ReadOnly},
    {"DepositDueAmount", "Due Amount:", 7, Kind::ReadOnly},
    {"DepositPaidAmount", "Paid Amount:", 7, Kind::ReadOnly},
    {"DepositPaidDate", "Paid Date:", 7, Kind::ReadOnly},
    {"FeesRef", "Reference:", 8, Kind::ReadOnly},
    {"FeesLastDueAmount", "Last Due Amount:", 8, Kind::ReadOnly},
    {"FeesLastDueDate", "Last Due Date:", 8, Kind::ReadOnly},
    {"FeesPaidAmount", "Last Paid Amount:", 8, Kind::ReadOnly},
    {"FeesPaidDate", "Last Paid Date:", 8, Kind::ReadOnly},
    {"FeesDueAmount", "Next Due Amount:", 8, Kind::ReadOnly},
    {"FeesDueDate", "Next Due Date:", 8, Kind::ReadOnly},
    {"LastExpiryDate", "Last Expiry Date", 8, Kind::ReadOnly},
    {"NextExpiryDate", "Next Expiry Date", 8, Kind::ReadOnly},
};

const char* const PageCaptions[] = {"&1. Addresses", "&2. Alternate Address", "&3. Member Details", "&4. Notes",
                                    "&5. Distribution", "&6. Defaults", "&7. Financial", "&8. Fees"};

// The first box of pages 1 to 4, where a click on the tab strip puts the cursor.
const char* const FirstBoxes[] = {"Addr1", "AltAddr1", "JoinDate", "Notes"};

// The look-up lists of page 3: the column, and the statement of codes and descriptions.
struct LookUp {
    const char* column;
    const char* sql;
};
// Paired by position with the Kind::List entries of Boxes, so both must keep the order MemberType,
// StatusType, Locn, Category. Swapping two in one table alone would fill a combo box with another
// column's codes.
const LookUp LookUps[] = {
    {"MemberType", "SELECT MemberType, Description FROM TYPEMEMBERS ORDER BY MemberType"},
    {"StatusType", "SELECT StatusType, Description FROM TYPEMEMSTATUS ORDER BY StatusType"},
    {"Locn", "SELECT Locn, Name FROM LOCATIONS ORDER BY Locn"},
    {"Category", "SELECT Category FROM CATEGORIES ORDER BY Category"},
};

QString name(const char* text)
{
    return QString::fromLatin1(text);
}

// Treats NULL and an empty string alike, as a cleared box may give either. A number 0 is a value
// and does not count as empty.
bool isEmptyValue(const QVariant& value)
{
    return value.isNull() || (value.metaType().id() == QMetaType::QString && value.toString().isEmpty());
}

void tellOpenError(const db::DbError& e)
{
    dialogs::msgBox(QStringLiteral("There was an error opening the database\n") + e.text(), dialogs::Buttons::Ok,
                    dialogs::Icon::Critical);
}

} // namespace

Members::Members(QWidget* parent) : ChildWindow(parent)
{
    setWindowTitle(QStringLiteral("Members"));

    member_ = new EditableGridModel(g().gDB, this);
    // The member number leads the row unbound: the window loads by it.
    QList<EditableGridModel::Column> columns{{QStringLiteral("MemberNo"), QStringLiteral("Member No"),
                                              QStringLiteral("MEMBERS"), QString(), EditableGridModel::Format::Plain, true}};
    // Grows in step with columns, so the statement's result columns and the model's columns stay
    // in the same order.
    QStringList fields{QStringLiteral("MemberNo")};
    for (const Box& box : Boxes) {
        columns.append({name(box.column), name(box.label).remove(u':'), QStringLiteral("MEMBERS")});
        fields.append(name(box.column));
    }
    member_->setColumns(columns);
    member_->setTables({{QStringLiteral("MEMBERS"), {QStringLiteral("MemberNo")}}});
    member_->setStoreRule(EditableGridModel::StoreRule::WhenRowLeft);
    member_->setAllowAdd(false);
    member_->setAllowDelete(false);
    // Only the statement is set here. readMember reuses it with a member's number bound and then
    // runs the select.
    member_->setStatement(memberRowStatement(fields), {QString()});

    distribution_ = new EditableGridModel(g().gDB, this);
    distribution_->setColumns({{QStringLiteral("MemberNo"), QStringLiteral("Member No"), QStringLiteral("MEMDISTRIBUTION")},
                               {QStringLiteral("Channel"), QStringLiteral("Channel"), QStringLiteral("MEMDISTRIBUTION")},
                               {QStringLiteral("Priority"), QStringLiteral("Priority"), QStringLiteral("MEMDISTRIBUTION")},
                               {QStringLiteral("Days"), QStringLiteral("Days"), QStringLiteral("MEMDISTRIBUTION")}});
    // All four columns together identify a row, so rows of one member may share a channel as long
    // as another column differs.
    distribution_->setTables({{QStringLiteral("MEMDISTRIBUTION"),
                               {QStringLiteral("MemberNo"), QStringLiteral("Channel"), QStringLiteral("Priority"),
                                QStringLiteral("Days")}}});
    distribution_->setStoreRule(EditableGridModel::StoreRule::WhenRowLeft);
    distribution_->setStatement(distributionStatement(), {QString()});
    // A row added or saved belongs to the number in the member box, loaded or not.
    distribution_->setHook([this](GridAction action, int row) {
        // The grid hides the MemberNo column, so the number is filled in here. memberBox_ is
        // looked up when the hook runs, as buildTopStrip creates it only after this point.
        if (action == GridAction::BeginNewRow || action == GridAction::StoreRow)
            distribution_->setValue(row, QStringLiteral("MemberNo"), memberBox_->text());
        return true;
    });

    auto* outer = new QVBoxLayout(this);
    // The builders depend on each other: buildPages needs the model set up above and the name
    // panel made by buildTopStrip, and readLookUps needs the combo boxes of buildPages and the
    // nodes of buildTree.
    buildTopStrip();
    // The tree's panel starts at its designed width; the user may widen it to
    // read longer names.
    auto* middle = new QSplitter(Qt::Horizontal, this);
    middle->setChildrenCollapsible(false);
    buildTree();
    middle->addWidget(tree_->parentWidget());
    // The member area's place stays when the area hides, so the tree keeps
    // to the left edge.
    auto* place = new QWidget(this);
    auto* placeLayout = new QVBoxLayout(place);
    placeLayout->setContentsMargins(0, 0, 0, 0);
    buildPages();
    placeLayout->addWidget(memberArea_);
    middle->addWidget(place);
    middle->setStretchFactor(1, 1);
    buildButtons();
    // The strips are fetched by object name because their builders keep no pointer to them. The
    // order of the three calls is the order from top to bottom.
    outer->addWidget(findChild<QWidget*>(QStringLiteral("Picture1")));
    outer->addWidget(middle, 1);
    outer->addWidget(findChild<QWidget*>(QStringLiteral("Picture3")));
    buildPopup();

    readLookUps();
    // Both panels stay hidden until LoadMember has a member to show; isMemberShown goes by this
    // state.
    showMemberPanels(false);
    setWindowState(Qt::WindowMaximized);
    memberBox_->setFocus();
}

// A strip along the top or bottom edge; the right mouse button on it opens
// the pop-up menu.
QWidget* Members::makeStrip(const QString& objectName)
{
    auto* strip = new QWidget(this);
    strip->setObjectName(objectName);
    strip->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the strip's own coordinates and the menu needs screen ones. popup_
    // is read at the click, so buildPopup may run after the strips are made.
    connect(strip, &QWidget::customContextMenuRequested, this,
            [this, strip](const QPoint& at) { popup_->popup(strip->mapToGlobal(at)); });
    return strip;
}

void Members::buildTopStrip()
{
    QWidget* strip = makeStrip(QStringLiteral("Picture1"));
    auto* row = new QHBoxLayout(strip);
    row->addWidget(new QLabel(QStringLiteral("Member No:"), strip));
    memberBox_ = new QLineEdit(strip);
    memberBox_->setObjectName(QStringLiteral("Text1(0)"));
    memberBox_->setFixedWidth(120);
    connect(memberBox_, &QLineEdit::returnPressed, this, &Members::enterMemberBox);
    row->addWidget(memberBox_);
    namePanel_ = new QWidget(strip);
    namePanel_->setObjectName(QStringLiteral("Picture4"));
    new QHBoxLayout(namePanel_);
    row->addWidget(namePanel_);
    row->addStretch(1);
}

void Members::buildTree()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Picture5"));
    // At 96 dots per inch 1575 twips are 105 pixels; the next line gives the panel twice its
    // minimum width.
    panel->setMinimumWidth(twipsToPixels(1575));
    panel->resize(twipsToPixels(1575) * 2, panel->height());
    auto* box = new QVBoxLayout(panel);
    box->setContentsMargins(0, 0, 0, 0);
    tree_ = new QTreeView(panel);
    tree_->setObjectName(QStringLiteral("TreeView1"));
    tree_->setHeaderHidden(true);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double click belongs to openNode, which fills and expands the node. The view's own
    // toggling would work against that and could close it again.
    tree_->setExpandsOnDoubleClick(false);
    // The hidden header still sets the column width. Fitting it to the contents without stretching
    // lets long names scroll sideways.
    tree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree_->header()->setStretchLastSection(false);
    nodes_ = new QStandardItemModel(this);
    tree_->setModel(nodes_);
    box->addWidget(tree_);
    connect(tree_, &QTreeView::doubleClicked, this, &Members::openNode);
}

void Members::buildPages()
{
    memberArea_ = new QWidget(this);
    memberArea_->setObjectName(QStringLiteral("Picture2"));
    auto* area = new QVBoxLayout(memberArea_);
    area->setContentsMargins(0, 0, 0, 0);
    pages_ = new QTabWidget(memberArea_);
    pages_->setObjectName(QStringLiteral("SSTab1"));
    area->addWidget(pages_);
    QList<QFormLayout*> forms;
    for (const char* caption : PageCaptions) {
        auto* page = new QWidget(pages_);
        forms.append(new QFormLayout(page));
        pages_->addTab(page, name(caption));
    }

    boxes_ = new QDataWidgetMapper(this);
    boxes_->setModel(member_);
    // With ManualSubmit, typed text stays in the boxes until submitBoundBoxes moves it to the
    // model, so a save can refuse the boxes before anything is written.
    boxes_->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    boxes_->setItemDelegate(new shell::ShownTextDelegate(boxes_));
    // If the column list cannot be read it stays empty and the window is still built: widthOf then
    // gives 0 and isDate false for each column, so date columns get plain line edits.
    QList<db::ColumnInfo> info;
    try {
        info = db::tableColumns(g().gDB, QStringLiteral("MEMBERS"));
    } catch (const db::DbError& e) {
        tellOpenError(e);
    }
    // Gives the width of a text column and 0 for other or unknown columns; 0 means no length limit
    // for the line edits below.
    auto widthOf = [&info](const QString& column) {
        for (const db::ColumnInfo& c : info)
            if (c.name.compare(column, Qt::CaseInsensitive) == 0 && c.type == db::ColumnClass::Text)
                return c.width;
        return 0;
    };
    auto isDate = [&info](const QString& column) {
        for (const db::ColumnInfo& c : info)
            if (c.name.compare(column, Qt::CaseInsensitive) == 0)
                return c.type == db::ColumnClass::Date;
        return false;
    };
    for (int i = 0; i < int(std::size(Boxes)); ++i) {
        const Box& b = Boxes[i];
        QWidget* parent = b.page == 0 ? namePanel_ : pages_->widget(b.page - 1);
        QWidget* control = nullptr;
        switch (b.kind) {
        case Kind::Line:
            if (isDate(name(b.column))) {
                control = new DateBox(parent);
                control->setMaximumWidth(control->fontMetrics().averageCharWidth() * 24);
                break;
            }
            // A line that is not a date is built by the ReadOnly code below, where setReadOnly
            // tells the two kinds apart. Dates of kind ReadOnly stay plain line edits.
            [[fallthrough]];
        case Kind::ReadOnly: {
            auto* line = new QLineEdit(parent);
            if (const int width = widthOf(name(b.column))) {
                line->setMaxLength(width);
                // Four characters of room beyond the limit: a column of width 20 gives a box of
                // about 24 average characters.
                line->setMaximumWidth(line->fontMetrics().averageCharWidth() * (width + 4));
            } else {
                line->setMaximumWidth(line->fontMetrics().averageCharWidth() * 24);
            }
            line->setReadOnly(b.kind == Kind::ReadOnly);
            control = line;
            if (b.kind == Kind::ReadOnly)
                readOnly_.insert(name(b.column), line);
            break;
        }
        case Kind::Multi: {
            auto* text = new LimitedTextEdit(parent);
            text->setMaxLength(widthOf(name(b.column)));
            // Tab moves to the next box instead of being typed into the text.
            text->setTabChangesFocus(true);
            control = text;
            break;
        }
        case Kind::List:
            control = new CodeComboBox(parent);
            control->setMaximumWidth(control->fontMetrics().averageCharWidth() * 40);
            lookUps_.append(control);
            break;
        }
        control->setObjectName(b.name ? name(b.name) : name(b.column));
        // The + 1 skips the MemberNo column. A mapped ReadOnly box would be submitted as text
        // along with the editable ones, so those are left out.
        if (b.kind != Kind::ReadOnly)
            boxes_->addMapping(control, i + 1);
        if (b.page == 0) {
            namePanel_->layout()->addWidget(new QLabel(name(b.label), namePanel_));
            namePanel_->layout()->addWidget(control);
        } else {
            forms[b.page - 1]->addRow(name(b.label), control);
        }
    }
    // These names must match the ones given in Boxes. findChild gives null for an unknown name,
    // and reason_ is used straight away.
    surname_ = findChild<QLineEdit*>(QStringLiteral("Text1(11)"));
    reason_ = findChild<QPlainTextEdit*>(QStringLiteral("DefaultReason"));
    reason_->installEventFilter(this);

    // Index 4 is the page captioned 5. No entry of Boxes has that page, so the grid is alone on
    // it.
    distributionGrid_ = new QTableView(pages_->widget(4));
    distributionGrid_->setObjectName(QStringLiteral("TDBGridS1"));
    distributionGrid_->setModel(distribution_);
    distributionGrid_->hideColumn(0);
    distributionGrid_->installEventFilter(this);
    forms[4]->addRow(distributionGrid_);
    // setModel gives the view a new selection model, so this connection has to come after it.
    // Passing the row on tells the model which row the user has left, which its WhenRowLeft rule
    // depends on.
    connect(distributionGrid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) { distribution_->setCurrentRow(now.row()); });

    connect(pages_, &QTabWidget::tabBarClicked, this, [this](int page) {
        // A click beside the tabs arrives as -1. Pages 5 to 8 have no entry in FirstBoxes, so a
        // click on them does not move the cursor from here.
        if (!memberArea_->isVisible() || page < 0 || page >= int(std::size(FirstBoxes)))
            return;
        if (auto* first = pages_->widget(page)->findChild<QWidget*>(name(FirstBoxes[page])))
            first->setFocus();
    });
}

void Members::buildButtons()
{
    QWidget* strip = makeStrip(QStringLiteral("Picture3"));
    auto* row = new QHBoxLayout(strip);
    // Each button is tied to a member function without arguments; Qt drops the checked flag that
    // clicked carries.
    const struct {
        const char* name;
        const char* caption;
        void (Members::*action)();
    } buttons[] = {{"SSCommand4", "&Find", &Members::findByName},
                   {"SSCommand2", "&New", &Members::newMember},
                   {"SSCommand1", "&Delete", &Members::deleteMember},
                   {"SSCommand3", "&Issues", &Members::showIssues}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(name(b.caption), strip);
        button->setObjectName(name(b.name));
        connect(button, &QPushButton::clicked, this, b.action);
        row->addWidget(button);
    }
    row->addStretch(1);
}

void Members::buildPopup()
{
    popup_ = new QMenu(QStringLiteral("Filter"), this);
    popup_->setObjectName(QStringLiteral("mnuPopup"));
    QAction* find = popup_->addAction(QStringLiteral("Find ..."));
    find->setObjectName(QStringLiteral("mnuFind"));
    connect(find, &QAction::triggered, this, &Members::findFromPopup);
    popup_->addSeparator();
    popup_->addAction(QStringLiteral("Add Member"))->setObjectName(QStringLiteral("mnuAdd"));
    QAction* remove = popup_->addAction(QStringLiteral("Delete Member"));
    remove->setObjectName(QStringLiteral("mnuDelete"));
    connect(remove, &QAction::triggered, this, &Members::deletePopupMember);
    popup_->addSeparator();
    popup_->addAction(QStringLiteral("Member Issues ..."))->setObjectName(QStringLiteral("mnuIssues"));
}

// The four lists and the tree's types; each step that fails is told and the
// load goes on with the next.
void Members::readLookUps()
{
    for (int i = 0; i < int(std::size(LookUps)); ++i) {
        try {
            // The cast holds because only Kind::List controls are put into lookUps_. Each list has
            // its own try block, so one that fails leaves the others filled.
            static_cast<CodeComboBox*>(lookUps_[i])->fill(g().gDB, name(LookUps[i].sql));
        } catch (const db::DbError& e) {
            tellOpenError(e);
        }
    }
    QStandardItem* root = addNode(nodes_->invisibleRootItem(), QStringLiteral("ROOT"), QStringLiteral("All Members"));
    try {
        // Only the types are read at load; openNode adds categories and members when their parent
        // is double-clicked. The key's first letter marks the level, and the plain code is kept in
        // the role after it.
        for (const CodeEntry& type : memberTypes(g().gDB))
            addNode(root, QStringLiteral("T") + type.code, type.text)->setData(type.code, Qt::UserRole + 1);
    } catch (const db::DbError& e) {
        tellOpenError(e);
    }
}

QStandardItem* Members::addNode(QStandardItem* parent, const QString& key, const QString& text)
{
    // A key already in the tree gives back its node with its first text and place, so opening the
    // same branch twice adds no duplicates. Callers have to build keys that are unique over the
    // whole tree.
    if (QStandardItem* existing = nodeKeys_.value(key))
        return existing;
    auto* node = new QStandardItem(text);
    node->setData(key, Qt::UserRole);
    parent->appendRow(node);
    nodeKeys_.insert(key, node);
    return node;
}

bool Members::isMemberShown() const
{
    // isHidden tells whether the area itself was hidden. isVisible would also be false while the
    // whole window is not on screen.
    return !memberArea_->isHidden();
}

void Members::showMemberPanels(bool shown)
{
    namePanel_->setVisible(shown);
    memberArea_->setVisible(shown);
}

void Members::showReadOnlyBoxes()
{
    // The mapper does not know these boxes, so this has to run after each change to the row's
    // values; readMember and reasonLeft both call it.
    for (auto it = readOnly_.constBegin(); it != readOnly_.constEnd(); ++it) {
        const int column = member_->fieldIndex(it.key());
        it.value()->setText(member_->data(member_->index(0, column)).toString());
    }
}

// Writes only the columns that differ from what was read, then reads the row again. Gives true
// when no row is loaded, and false when a box refuses its text or the database fails; callers that
// are about to change members stop on false, so the typed text is not lost.
bool Members::saveCurrentMember()
{
    if (member_->dataRowCount() == 0)
        return true;
    // Must come before the comparison, since until then the model does not have the text typed in
    // the boxes.
    if (!submitBoundBoxes(*boxes_, *member_))
        return false;
    QVariantMap changes;
    for (int i = 0; i < member_->columnCount(); ++i) {
        const QString field = member_->column(i).field;
        const QVariant now = member_->value(0, field);
        const QVariant before = member_->storedValue(0, field);
        // NULL before and an empty box now is no change. A phone number before and an empty box
        // now is one, and is stored as NULL, not as an empty string.
        if (!(isEmptyValue(now) && isEmptyValue(before)) && now != before)
            changes.insert(field, isEmptyValue(now) ? QVariant() : now);
    }
    // Not taken from memberBox_, which may already hold the next number: when Enter is pressed
    // there, the row to be saved is still the previous member's.
    const QString memberNo = member_->storedValue(0, QStringLiteral("MemberNo")).toString();
    try {
        saveMember(g().gDB, memberNo, changes);
        // Reading back makes the stored values equal to what was just written, so the next
        // comparison starts from there.
        readMember(memberNo);
    } catch (const db::DbError& e) {
        dialogs::msgBox(QStringLiteral("The changes to this member could not be saved\n") + e.text(),
                        dialogs::Buttons::Ok, dialogs::Icon::Critical);
        return false;
    }
    return true;
}

void Members::readMember(const QString& memberNo)
{
    // Keeps the statement and changes only the bound number. The mapper has to be put on row 0
    // after the select, or the boxes would not show the new row; database errors go to the caller.
    member_->setStatement(member_->statement(), {memberNo});
    member_->select();
    boxes_->toFirst();
    showReadOnlyBoxes();
}

void Members::LoadMember(const QString& text)
{
    std::optional<QString> found;
    try {
        found = lookUpMember(g().gDB, text);
        // The text may have been a bar code. The box gets the member's real number, since the
        // distribution rows, loans and deletion are looked up by it.
        if (found)
            memberBox_->setText(*found);
        // Run for an unknown text as well. It then finds no row, so the model is empty and the
        // save inside AddNewMember has nothing to write.
        readMember(found.value_or(text));
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return;
    }
    bool shown = found.has_value();
    if (!found) {
        const auto answer = dialogs::msgBox(QStringLiteral("A match was not found\nWould you like to create this member ? "),
                                            dialogs::Buttons::YesNo, dialogs::Icon::Question, dialogs::Answer::No);
        // AddNewMember runs only after a Yes. If it fails, shown stays false and the panels are
        // hidden.
        shown = answer == dialogs::Answer::Yes && AddNewMember(memberBox_->text());
        if (shown && pages_->currentWidget())
            pages_->currentWidget()->setFocus();
    }
    // Read for the number in the box even when no member was found or created, to replace the rows
    // of the previous member. A failure here is told, but the member is still shown.
    try {
        distribution_->setStatement(distributionStatement(), {memberBox_->text()});
        distribution_->select();
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
    showMemberPanels(shown);
}

bool Members::AddNewMember(const QString& memberNo)
{
    if (!saveCurrentMember())
        return false;
    try {
        addNewMember(g().gDB, memberNo, clock().today());
        // Brings the values that addNewMember set, such as the join date and type, into the boxes.
        readMember(memberNo);
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return false;
    }
    return true;
}

void Members::enterMemberBox()
{
    if (!saveCurrentMember())
        return;
    LoadMember(memberBox_->text());
    // The surname box is in a panel hidden when no member is shown and could not take the cursor,
    // so it goes back to the number.
    if (isMemberShown())
        surname_->setFocus();
    else
        memberBox_->setFocus();
}

void Members::findByName()
{
    if (!saveCurrentMember())
        return;
    for (;;) {
        const QString picked = FindMember(dialogs::inputBox(QStringLiteral("Enter the Surname or First Names you are looking for"), dialogs::NoTitle));
        if (!picked.isEmpty()) {
            memberBox_->setText(picked);
            LoadMember(picked);
            surname_->setFocus();
            return;
        }
        memberBox_->setFocus();
        // An empty pick ends the search unless the search engine exists and has seNewSearch set;
        // then the name is asked for again.
        if (!gSearchEngine() || !gSearchEngine()->seNewSearch)
            return;
    }
}

void Members::findFromPopup()
{
    const QString picked = FindMember(memberBox_->text());
    // The pick comes before the save here, so a search that ends without one writes nothing.
    if (picked.isEmpty() || !saveCurrentMember())
        return;
    memberBox_->setText(picked);
    LoadMember(picked);
    surname_->setFocus();
}

void Members::newMember()
{
    if (!saveCurrentMember())
        return;
    QString proposal;
    try {
        proposal = proposedMemberNo(g().gDB);
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return;
    }
    const QString answer = dialogs::inputBox(QStringLiteral("Enter new member No."), QStringLiteral("Membership Number"), proposal);
    // Leaves before takeAnsweredMemberNo, so a cancelled prompt does not use up a number.
    if (answer.isEmpty())
        return;
    QString memberNo;
    try {
        memberNo = takeAnsweredMemberNo(g().gDB, answer, proposal);
        // The counter has already moved on by now. If the proposal 00000123 is accepted but that
        // member exists, nothing is created and the next proposal is 00000124.
        if (memberExists(g().gDB, memberNo)) {
            dialogs::msgBox(QStringLiteral("Member already exists"), dialogs::Buttons::Ok, dialogs::Icon::Critical);
            return;
        }
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return;
    }
    memberBox_->setText(memberNo);
    if (!AddNewMember(memberNo))
        return;
    // The row exists now, so this finds it without asking, reads its distribution rows and shows
    // the panels.
    LoadMember(memberNo);
    surname_->setFocus();
}

void Members::deleteMember()
{
    const QString memberNo = memberBox_->text();
    if (!memberNo.isEmpty()) {
        try {
            if (HasOpenLoans(g().gDB, memberNo)) {
                dialogs::msgBox(QStringLiteral("Stock still out for this member"), dialogs::Buttons::Ok,
                                dialogs::Icon::Information);
            } else if (dialogs::msgBox(QStringLiteral("Are you sure you wish to delete this member"),
                                       dialogs::Buttons::YesNo, dialogs::Icon::Exclamation, dialogs::Answer::No)
                       == dialogs::Answer::Yes) {
                // The namespace is needed because the plain name would find this class's own
                // method, which takes no arguments.
                members::deleteMember(g().gDB, memberNo);
                // The deleted number no longer has a row, so the model becomes empty and a later
                // save or close has nothing to write back.
                readMember(memberNo);
                memberArea_->hide();
            }
        } catch (const db::DbError& e) {
            tellDatabaseError(e);
        }
    }
    memberBox_->setFocus();
}

// Only the member row goes; the member's returned loans stay, as the pop-up
// entry always left them.
void Members::deletePopupMember()
{
    if (!isMemberShown() || member_->dataRowCount() == 0)
        return;
    // Taken from the loaded row, so text typed into memberBox_ since then does not change which
    // member is deleted.
    const QString memberNo = member_->storedValue(0, QStringLiteral("MemberNo")).toString();
    if (!deleteMemberRowAsked(memberNo))
        return;
    try {
        // Repeats the read with the same number, which empties the model as in deleteMember.
        member_->select();
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return;
    }
    memberArea_->hide();
}

void Members::showIssues()
{
    if (!isMemberShown()) {
        dialogs::msgBox(QStringLiteral("Please select a Member"), dialogs::Buttons::Ok, dialogs::Icon::Information);
        memberBox_->setFocus();
        return;
    }
    MemberDetails details(this);
    // The dialog opens only when showLoans gives true.
    if (!details.showLoans(memberBox_->text()))
        return;
    details.exec();
}

void Members::openNode(const QModelIndex& index)
{
    QStandardItem* node = nodes_->itemFromIndex(index);
    // Saved first because a member node replaces the loaded row. The root's key starts with R and
    // matches no branch below, so a double click on it only saves.
    if (!node || !saveCurrentMember())
        return;
    const QString key = node->data(Qt::UserRole).toString();
    try {
        if (key.startsWith(u'T')) {
            const QString type = key.mid(1);
            // The separator keeps type and category apart in the key: type A with category BC and
            // type AB with category C would otherwise both give CABC.
            for (const QString& category : categoriesOfType(g().gDB, type))
                addNode(node, QStringLiteral("C") + type + u'\x1f' + category, category)->setData(type, Qt::UserRole + 1);
            if (node->hasChildren())
                tree_->expand(index);
        } else if (key.startsWith(u'C')) {
            // The type comes from the role set when the category node was added, which avoids
            // splitting the key again; the category is the node's text.
            const QString type = node->data(Qt::UserRole + 1).toString();
            for (const CodeEntry& member : membersOfCategory(g().gDB, type, node->text()))
                addNode(node, QStringLiteral("M") + member.code, member.text);
            tree_->expand(index);
        } else if (key.startsWith(u'M')) {
            memberBox_->setText(key.mid(1));
            LoadMember(key.mid(1));
        }
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
}

void Members::reasonLeft()
{
    if (member_->dataRowCount() == 0)
        return;
    const DefaultStamp stamp = stampReason(reason_->toPlainText(), g().gUserName, clock().today());
    // The box gets the cleaned reason too. Otherwise the next submit would put the text as typed
    // back over it in the model.
    reason_->setPlainText(stamp.reason);
    // Only the model changes here; saveCurrentMember writes the three columns later. With the
    // reason cleared, user and date are empty as well, and columns that had a value are stored as
    // NULL.
    member_->setValue(0, QStringLiteral("DefaultReason"), stamp.reason);
    member_->setValue(0, QStringLiteral("DefaultBy"), stamp.user);
    member_->setValue(0, QStringLiteral("DefaultDate"), stamp.date ? QVariant(*stamp.date) : QVariant());
    showReadOnlyBoxes();
}

bool Members::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == reason_ && event->type() == QEvent::FocusOut)
        reasonLeft();
    // Passing the event on lets the box handle its own loss of focus; returning true would swallow
    // it.
    return ChildWindow::eventFilter(watched, event);
}

void Members::closeEvent(QCloseEvent* event)
{
    // A refused box keeps the window open with what was typed.
    if (member_->dataRowCount() > 0 && !submitBoundBoxes(*boxes_, *member_)) {
        // Keeps Qt from closing the window, and returning here leaves the row and the distribution
        // grid as they are.
        event->ignore();
        return;
    }
    saveCurrentMember();
    // Leaves the current distribution row, so that under the WhenRowLeft rule an edit still open
    // in it is stored before the window goes.
    distribution_->setCurrentRow(-1);
    event->accept();
}

} // namespace folivar::members
