/*
 * Builds the classic cataloguing window and connects it to core_, which decides what each action
 * does. Clicks, typed numbers and tree nodes go to core_; it answers through the show, enable,
 * focus and setCurrentCell methods, which change the widgets. The grid shows core_'s own model.
 * Tree nodes are kept by key in nodes_ and buttons by name in buttons_. The panels start hidden,
 * and the grid columns get their share of the width when showPanels first shows them.
 */
#include "cataloguing_ubound.h"

#include "classic_tree.h"
#include "editor_grid_view.h"
#include "editor_pictures.h"
#include "notes_box.h"
#include "publication_type_box.h"
#include "window_hand_offs.h"

#include "search/engine/windows/catalogue_search.h"
#include "shared/database_error_box.h"
#include "shared/grid/code_combo_box.h"
#include "shared/grid/grid_view.h"
#include "shared/grid/window_controls.h"
#include "shared/marc_tables.h"
#include "shared/program_values.h"
#include "shared/status_label.h"
#include "shared/twips.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>

namespace folivar::editors {

namespace {

// The classic grid's columns by the model's order (EditorCore's grid), and
// the order in which they show: Marc, subfield, In, Value, Sg, Lv, ARN.
QList<GridColumn> classicColumns()
{
    return {{QStringLiteral("Marc"), 5, QStringLiteral("MARC")},
            {QString(), 2, QStringLiteral("Item")},
            {QStringLiteral("Sg"), 3, QStringLiteral("Seg")},
            {QStringLiteral("Lv"), 3, QStringLiteral("ItemLevel")},
            {QStringLiteral("In"), 3, QStringLiteral("Indicators")},
            {QStringLiteral("Value"), qint16(g().gTextSize), QStringLiteral("CATValue")},
            {QStringLiteral("ARN"), 10, QStringLiteral("KeyValue")}};
}
const QStringList ShownOrder{QStringLiteral("MARC"),      QStringLiteral("Item"), QStringLiteral("Indicators"),
                             QStringLiteral("CATValue"),  QStringLiteral("Seg"),  QStringLiteral("ItemLevel"),
                             QStringLiteral("KeyValue")};

// name is both the object name and the key in buttons_, and enabled is the state at the start. The
// buttons that start disabled are switched on by enableRecordCommands or, for btnAuthority and
// btnRelink, by showRowLinks.
struct ButtonSpec {
    const char* name;
    const char* caption;
    bool enabled;
};
constexpr ButtonSpec Buttons[] = {
    {"btnExit", "E&xit", true},       {"SSCommand2", "N&ext", true},  {"btnFind", "&Find", true},
    {"btnNew", "&New", true},         {"btnCopy", "&Copy", false},    {"btnAuthority", "X&Ref", false},
    {"btnRelink", "&Link", false},    {"btnStock", "&Stock", false},  {"btnDelete", "&Delete", false},
    {"btnEdit", "Notes", true},       {"SSCommand3", "&Insert", true},
};

QWidget* panel(QWidget* parent, const QString& name)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(name);
    return widget;
}

} // namespace

// core_ receives this window before its widgets exist, and methods such as showNumber use those
// widgets without a check, so the build steps below must be finished before core_ calls back.
CataloguingUBound::CataloguingUBound(QWidget* parent)
    : ChildWindow(parent),
      dialogs_(this),
      core_(std::make_unique<EditorCore>(EditorKind::classic(), g().gDB, *this, ProgramSearchEngine(), dialogs_,
                                         stockWindowHandOff()))
{
    setObjectName(QStringLiteral("CataloguingUBound"));
    setWindowTitle(QStringLiteral("Cataloguing"));
    core_->setThesaurusHandOff(thesaurusWindowHandOff());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QWidget* topBar = buildTopBar();
    column->addWidget(topBar);
    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    middle->addWidget(buildTreePanel());
    splitter_ = panel(this, QStringLiteral("Picture2(2)"));
    splitter_->setFixedWidth(std::max(2, twipsToPixels(30)));
    splitter_->setCursor(Qt::SizeHorCursor);
    splitter_->installEventFilter(this);
    middle->addWidget(splitter_);
    middle->addWidget(buildGridPanel(), 1);
    column->addLayout(middle, 1);
    column->addStretch(0);
    column->addWidget(buildButtonBar());
    buildPopup(topBar);

    // The tables must be loaded before the loop below, which builds the tree from gMarcAreaTable.
    // The load is skipped when they are already there.
    if (!MARCTablesLoaded()) {
        ShowBusy(QStringLiteral("Loading MARC parameters.."));
        RepaintWindows();
        LoadMARCTables();
    }
    // addNode finds a parent only among the nodes added so far, so the list must name a parent
    // before its children.
    for (const TreeNode& node : classicTreeNodes(gMarcAreaTable()))
        addNode(node.key, node.text, node.parentKey, node.image, node.selectedImage);
    if (QTreeWidgetItem* areas = nodes_.value(QString::fromLatin1(AreasRootKey)))
        areas->setExpanded(true);
    try {
        fillPublicationTypes(*types_, g().gDB);
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
    ProgramSearchEngine().seNewSearch = true;
    showPanels(false);
    setWindowState(Qt::WindowMaximized);
}

// core_ is a member and is destroyed with this class, while grid_ is a child widget that the
// QWidget base deletes later. The view is therefore detached here, while both still exist.
CataloguingUBound::~CataloguingUBound()
{
    // The core's grid goes first: the view must not outlive its model.
    grid_->setModel(nullptr);
}

QWidget* CataloguingUBound::buildTopBar()
{
    QWidget* bar = panel(this, QStringLiteral("Picture2(0)"));
    bar->setFixedHeight(twipsToPixels(975));
    auto* grid = new QGridLayout(bar);
    keyLabel_ = new QLabel(g().gSearchBRNFirst ? QStringLiteral("BRN") : QStringLiteral("Acc No"), bar);
    keyLabel_->setObjectName(QStringLiteral("Label1(0)"));
    keyLabel_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QFont bold = keyLabel_->font();
    bold.setBold(true);
    keyLabel_->setFont(bold);
    number_ = namedBox(bar, QStringLiteral("Text1(0)"));
    number_->setMaxLength(8);
    number_->setFixedWidth(twipsToPixels(1215));
    types_ = new CodeComboBox(bar);
    types_->setObjectName(QStringLiteral("DBCombo1"));
    types_->setFixedWidth(twipsToPixels(1455));
    auto* isbdLabel = new QLabel(QStringLiteral("ISBD"), bar);
    isbdLabel->setObjectName(QStringLiteral("Label1(1)"));
    isbdLabel->setFont(bold);
    isbdLabel->setAlignment(Qt::AlignTop);
    description_ = new QPlainTextEdit(bar);
    description_->setObjectName(QStringLiteral("Text1(1)"));
    description_->setReadOnly(true);
    description_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPointSizeF(8.25);
    description_->setFont(fixed);
    QPalette grey = description_->palette();
    grey.setColor(QPalette::Base, palette().color(QPalette::Window));
    description_->setPalette(grey);
    description_->setFixedWidth(twipsToPixels(6735));
    grid->addWidget(keyLabel_, 0, 0, 2, 1);
    grid->addWidget(number_, 0, 1);
    grid->addWidget(types_, 1, 1);
    grid->addWidget(isbdLabel, 0, 2, 2, 1);
    grid->addWidget(description_, 0, 3, 2, 1);
    grid->setColumnStretch(4, 1);

    // textEdited comes from typing and not from setText, so showNumber does not send the number
    // back to core_.
    connect(number_, &QLineEdit::textEdited, this, [this](const QString& text) { core_->setNumber(text); });
    connect(number_, &QLineEdit::returnPressed, this, [this] {
        core_->setNumber(number_->text());
        core_->enterNumber();
    });
    connect(types_, &QComboBox::activated, this, [this] { core_->typePicked(types_->code().toString()); });
    return bar;
}

QWidget* CataloguingUBound::buildTreePanel()
{
    treePanel_ = panel(this, QStringLiteral("Picture2(1)"));
    treePanel_->setFixedWidth(twipsToPixels(2175));
    auto* fill = new QVBoxLayout(treePanel_);
    fill->setContentsMargins(0, 0, 0, 0);
    tree_ = new QTreeWidget(treePanel_);
    tree_->setObjectName(QStringLiteral("TreeView1"));
    tree_->setHeaderHidden(true);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fill->addWidget(tree_);
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // core_ acts first and may move the selection through showLoadedNode; setting the clicked
        // item afterwards makes it the current one in the end.
        const QString key = item->data(0, Qt::UserRole).toString();
        core_->nodeClicked(key);
        tree_->setCurrentItem(item);
    });
    // Swaps the pictures: UserRole + 1 holds the normal image and UserRole + 2 the selected one,
    // so the item that becomes current gets + 2 and the one before it goes back to + 1. Either
    // pointer can be null, for instance before at the first selection.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [](QTreeWidgetItem* now, QTreeWidgetItem* before) {
        for (QTreeWidgetItem* item : {before, now})
            if (item)
                item->setIcon(0, treeImage(item->data(0, Qt::UserRole + 1 + (item == now ? 1 : 0)).toInt()));
    });
    return treePanel_;
}

// A key already in nodes_ is left as it is, so adding a node twice changes nothing. An unknown
// parentKey makes the node a top-level one.
void CataloguingUBound::addNode(const QString& key, const QString& text, const QString& parentKey, int image,
                                int selectedImage)
{
    if (nodes_.contains(key))
        return;
    QTreeWidgetItem* parent = nodes_.value(parentKey);
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
    item->setText(0, text);
    item->setData(0, Qt::UserRole, key);
    item->setData(0, Qt::UserRole + 1, image);
    item->setData(0, Qt::UserRole + 2, selectedImage);
    item->setIcon(0, treeImage(image));
    nodes_.insert(key, item);
}

// The model is set before the layout and the column order, as both work on its columns. The link
// icon must exist before followCurrentCell, which is given it.
QWidget* CataloguingUBound::buildGridPanel()
{
    grid_ = makeWindowGrid(this);
    gridPanel_ = grid_->parentWidget();
    auto* fill = new QVBoxLayout(gridPanel_);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(grid_);
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPointSizeF(9.75);
    grid_->setFont(courier);
    grid_->setModel(&core_->grid());

    layout_ = MakeGridLayout(grid_, classicColumns(), {6, 10, 90, 80});
    LayoutGrid(layout_);
    // Column 0 has no place in ShownOrder and stays first. With the columns of setUpCatGrid the
    // order is 0, 1, 2, 5, 6, 3, 4, 7: BRN, MARC, Item, Indicators, CATValue, Seg, ItemLevel,
    // KeyValue.
    QList<int> order{0};
    for (const QString& field : ShownOrder)
        order << columnOf(field);
    showColumnsInOrder(grid_, order);
    setUpEditorGrid(grid_, rowHeight(), ColumnSizing::Fixed);
    OnGridHeaderClicked(layout_, this, [this](int, const QString&) { focusGrid(); });

    refresh_ = new QPushButton(grid_);
    refresh_->setObjectName(QStringLiteral("Command1(0)"));
    refresh_->setToolTip(QStringLiteral("Refresh Grid"));
    refresh_->setFocusPolicy(Qt::NoFocus);
    connect(refresh_, &QPushButton::clicked, this, [this] {
        core_->refreshGrid();
        focusGrid();
    });
    // The button is no part of a layout, so it has to be placed anew when the header's geometry
    // changes.
    connect(grid_->verticalHeader(), &QHeaderView::geometriesChanged, this, &CataloguingUBound::placeRefreshButton);

    linkIcon_ = new QLabel(gridPanel_);
    linkIcon_->setObjectName(QStringLiteral("Picture4"));
    linkIcon_->setToolTip(QStringLiteral("ARN Keyword Link"));
    linkIcon_->installEventFilter(this);
    linkIcon_->hide();

    notes_ = new NotesBox(grid_, gridPanel_, 4, QPoint(0, 1));
    QPalette yellow = notes_->palette();
    yellow.setColor(QPalette::Base, QColor(255, 255, 192));
    notes_->setPalette(yellow);
    connect(notes_, &NotesBox::closed, this, [this](const QString& text) { core_->closeNotes(text); });

    followCurrentCell(this, grid_, linkIcon_, core_.get(), QItemSelectionModel::ClearAndSelect);
    return gridPanel_;
}

// Covers the corner where the two headers meet, inside the frame. The width is at least 8 pixels:
// a row header 0 wide gives 8, one of 20 gives 20.
void CataloguingUBound::placeRefreshButton()
{
    const int frame = grid_->frameWidth();
    refresh_->setGeometry(frame, frame, std::max(grid_->verticalHeader()->width(), 8), grid_->horizontalHeader()->height());
    refresh_->raise();
}

QWidget* CataloguingUBound::buildButtonBar()
{
    QWidget* bar = panel(this, QStringLiteral("Picture2(3)"));
    bar->setFixedHeight(twipsToPixels(1035));
    auto* row = new QHBoxLayout(bar);
    for (const ButtonSpec& spec : Buttons) {
        QPushButton* button = namedButton(bar, QString::fromLatin1(spec.name), QString::fromLatin1(spec.caption));
        button->setEnabled(spec.enabled);
        button->setFixedHeight(twipsToPixels(795));
        row->addWidget(button);
        buttons_.insert(QString::fromLatin1(spec.name), button);
    }
    row->addStretch(1);
    // The names must match entries of Buttons; for another name value() gives a null pointer and
    // the click is not connected.
    const auto on = [this](const char* name, auto action) {
        connect(buttons_.value(QString::fromLatin1(name)), &QPushButton::clicked, this, action);
    };
    on("btnExit", [this] {
        if (core_->exit())
            close();
    });
    on("SSCommand2", [this] { core_->next(); });
    on("btnFind", [this] { core_->find(); });
    on("btnNew", [this] { core_->newRecord(); });
    on("btnCopy", [this] { core_->copyRecord(); });
    on("btnAuthority", [this] { core_->crossReference(currentColumn()); });
    on("btnRelink", [this] { core_->linkField(currentColumn()); });
    on("btnStock", [this] { core_->openStock(currentRow(), currentColumn()); });
    on("btnDelete", [this] { core_->deleteRecord(); });
    // No value from openNotes means that the notes box stays shut. The edited text comes back
    // through NotesBox::closed, which buildGridPanel connects to closeNotes.
    on("btnEdit", [this] {
        if (const std::optional<QString> text = core_->openNotes())
            notes_->open(*text, columnOf(QString::fromLatin1(ValueField)));
    });
    on("SSCommand3", [this] { core_->repeatField(); });
    return bar;
}

void CataloguingUBound::buildPopup(QWidget* topBar)
{
    popup_ = new QMenu(this);
    popupItems_ = fillEditorPopup(popup_, this);
    topBar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(topBar, &QWidget::customContextMenuRequested, this,
            [this, topBar](const QPoint& at) { popup_->popup(topBar->mapToGlobal(at)); });
}

int CataloguingUBound::columnOf(const QString& field) const
{
    return core_->grid().fieldIndex(field);
}

int CataloguingUBound::rowHeight() const
{
    return QFontMetrics(grid_->font()).height() + 4;
}

// Gives -1 when no cell is current, as does currentColumn, and the button handlers pass that on to
// core_.
int CataloguingUBound::currentRow() const
{
    return grid_->currentIndex().row();
}

int CataloguingUBound::currentColumn() const
{
    return grid_->currentIndex().column();
}

void CataloguingUBound::activated()
{
    // The icon stands a row high and a pixel more, as the row's height is
    // the icon's less that pixel.
    setUpEditorGrid(grid_, rowHeight(), ColumnSizing::Fixed);
    linkIcon_->setPixmap(linkPicture(rowHeight() + 1));
    linkIcon_->resize(rowHeight() + 1, rowHeight() + 1);
    placeRefreshButton();
    restoreSavedCell(*this, grid_, core_->savedRow(), core_->savedCol());
}

void CataloguingUBound::showNumber(const QString& text)
{
    number_->setText(text);
}

void CataloguingUBound::showRecord(const QString& description, const HeaderValues& header)
{
    description_->setPlainText(description);
    types_->setCode(header.pubType.isEmpty() ? QVariant() : QVariant(header.pubType));
}

void CataloguingUBound::showPanels(bool shown)
{
    treePanel_->setVisible(shown);
    splitter_->setVisible(shown);
    gridPanel_->setVisible(shown);
    // The columns share the grid's width once it has one; later only the
    // splitter changes them.
    if (shown && !laidOut_) {
        LayoutGrid(layout_);
        laidOut_ = true;
    }
}

// The indexes 3 and 4 rely on the order in which fillEditorPopup returns the items, which must be
// at least five. Of these buttons, only btnRelink is switched off again in this class, by
// showRowLinks.
void CataloguingUBound::enableRecordCommands()
{
    for (const char* name : {"btnStock", "btnRelink", "btnDelete", "btnCopy"})
        buttons_.value(QString::fromLatin1(name))->setEnabled(true);
    popupItems_[3]->setEnabled(true);
    popupItems_[4]->setEnabled(true);
}

// A negative row keeps the current row and an empty field the current column. With no current
// cell, row -1 and an empty field give row 0 and the ValueField column: current.row() is -1 and
// max raises it to 0. A cell outside the model, as in an empty grid, leaves the selection
// unchanged.
void CataloguingUBound::setCurrentCell(int row, const QString& field)
{
    const QModelIndex current = grid_->currentIndex();
    const int r = row >= 0 ? row : std::max(current.row(), 0);
    const int c = field.isEmpty() ? (current.isValid() ? current.column() : columnOf(QString::fromLatin1(ValueField)))
                                  : columnOf(field);
    const QModelIndex at = grid_->model()->index(r, c);
    if (at.isValid())
        grid_->setCurrentIndex(at);
}

void CataloguingUBound::focusGrid()
{
    if (gridPanel_->isVisible())
        grid_->setFocus();
}

void CataloguingUBound::focusNumber()
{
    number_->setFocus();
}

// A record gets its node the first time it loads, and the tree is then fitted to the new label; a
// second load only selects the node. Selecting changes the pictures but sends no itemClicked, so
// core_->nodeClicked is not called from here.
void CataloguingUBound::showLoadedNode(const QString& brn)
{
    const TreeNode node = loadedRecordNode(brn);
    if (!nodes_.contains(node.key)) {
        addNode(node.key, node.text, node.parentKey, node.image, node.selectedImage);
        if (QTreeWidgetItem* root = nodes_.value(node.parentKey))
            root->setExpanded(true);
        fitTreeToLabels();
    }
    tree_->setCurrentItem(nodes_.value(node.key));
}

void CataloguingUBound::showRowLinks(const RowLinks& links)
{
    buttons_.value(QStringLiteral("btnAuthority"))->setEnabled(links.linkable);
    buttons_.value(QStringLiteral("btnRelink"))->setEnabled(links.linkable);
    const int valueColumn = columnOf(QString::fromLatin1(ValueField));
    // ColumnList has no entry for model column 0, so its index is one less: with the columns of
    // setUpCatGrid the value is model column 6 and entry 5. An empty caption leaves the old one in
    // place.
    if (!links.valueCaption.isEmpty()) {
        layout_.ColumnList[valueColumn - 1].ButtonCaption = links.valueCaption;
        SyncGridHeaderButtons(layout_, qint16(valueColumn));
    }
    if (links.iconRow < 0) {
        linkIcon_->hide();
        return;
    }
    linkIcon_->move(linkIconPosition(grid_, links.iconRow, valueColumn, linkIcon_->width(), gridPanel_, 1));
    linkIcon_->show();
    linkIcon_->raise();
}

void CataloguingUBound::setBusyPointer(bool busy)
{
    busyPointer_.show(busy);
}

// A quarter of the screen's width, held between 15 percent and a half: at 1920 pixels that is 480,
// within 288 and 960.
void CataloguingUBound::widenTree()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen->geometry().width();
    setTreeWidth(std::clamp(screenWidth / 4, screenWidth * 15 / 100, screenWidth / 2));
}

// The tree is at least as wide as its longest label, indent and picture
// included: its design width cuts "BRN 00100001". It never narrows here.
void CataloguingUBound::fitTreeToLabels()
{
    int needed = 0;
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        const QModelIndex index = tree_->indexFromItem(*it);
        // An item under a collapsed parent has an empty rectangle and does not count. left() holds
        // the indent: a label starting at 40 with a size hint of 110 needs 150 pixels.
        const QRect shown = tree_->visualRect(index);
        if (!shown.isEmpty())
            needed = std::max(needed, shown.left() + tree_->sizeHintForIndex(index).width());
    }
    needed += 2 * tree_->frameWidth();
    if (tree_->verticalScrollBar()->isVisible())
        needed += tree_->verticalScrollBar()->width();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    needed = std::min(needed, screen->geometry().width() / 2);
    if (needed > treePanel_->width())
        setTreeWidth(needed);
}

// Gives the tree a new width and takes the difference from the Indicators column: growing the tree
// from 145 to 200 pixels narrows a 90-pixel column to 35, unless the caption needs more. A
// narrower tree makes change negative and widens the column.
void CataloguingUBound::setTreeWidth(int tree)
{
    const int change = tree - treePanel_->width();
    if (change == 0)
        return;
    // isHidden tells whether the panel itself was hidden, even while the whole window is not on
    // screen; isVisible would be false then and leave the panel hidden afterwards.
    const bool gridShown = !gridPanel_->isHidden();
    gridPanel_->hide();
    treePanel_->setFixedWidth(tree);
    // The "In" column gives up the width, down to its caption's.
    const int in = columnOf(QStringLiteral("Indicators"));
    const int captionWidth = grid_->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("In")) + 8;
    grid_->horizontalHeader()->resizeSection(in, std::max(captionWidth, grid_->columnWidth(in) - change));
    SyncGridHeaderButtons(layout_, 1);
    gridPanel_->setVisible(gridShown);
}

// The header is stored here so that closing by the window frame does it as well as the exit
// button. core_->exit() can refuse beforehand; once the event arrives, it is accepted.
void CataloguingUBound::closeEvent(QCloseEvent* event)
{
    core_->storeHeaderOnClose();
    event->accept();
}

// The double-clicks are used up here by returning true, while a resize of the grid only moves the
// refresh button and then goes on to the base class.
bool CataloguingUBound::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == splitter_ && event->type() == QEvent::MouseButtonDblClick) {
        widenTree();
        return true;
    }
    if (watched == linkIcon_ && event->type() == QEvent::MouseButtonDblClick) {
        core_->linkIconClicked();
        return true;
    }
    if (watched == grid_ && event->type() == QEvent::Resize)
        placeRefreshButton();
    return ChildWindow::eventFilter(watched, event);
}

} // namespace folivar::editors
