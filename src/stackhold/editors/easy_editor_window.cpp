/*
 * Builds the Easy Cataloging window and passes its events to an EditorCore, which calls back
 * through the show, focus and setCurrentCell methods to change what is seen. The header boxes go
 * to the core together whenever the user edits one of them, while the grid shows the core's own
 * model through a FieldOrderModel. The core must exist before the panels, since the grid panel
 * reads its model, and the grid must exist before the notes box, which is tied to it. The grid
 * stays hidden until showPanels(true), and the core's exit() decides whether the window may close.
 */
#include "easy_editor_window.h"

#include "editor_grid_view.h"
#include "editor_pictures.h"
#include "field_order_model.h"
#include "notes_box.h"
#include "publication_type_box.h"

#include "platform/db/db_error.h"
#include "search/engine/engine.h"
#include "shared/database_error_box.h"
#include "shared/grid/code_combo_box.h"
#include "shared/grid/grid_view.h"
#include "shared/grid/window_controls.h"
#include "shared/marc_tables.h"
#include "shared/program_values.h"
#include "shared/status_label.h"
#include "shared/text_helpers.h"
#include "shared/twips.h"
#include "stackhold/fastcat/record_dialogs.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace folivar::editors {

namespace {

// A place designed in twips, in pixels.
QRect twips(int left, int top, int width, int height)
{
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

const QStringList GridFields{QStringLiteral("BRN"),  QStringLiteral("Description"), QStringLiteral("CATValue"),
                             QStringLiteral("Seg"),  QStringLiteral("KeyValue"),    QStringLiteral("MARC"),
                             QStringLiteral("Item")};

// The alignment argument carries the horizontal part only; vertical centring is added to whatever
// is passed.
QLabel* label(QWidget* parent, const QString& name, const QString& caption, const QRect& place, bool bold,
              Qt::Alignment alignment = Qt::AlignLeft)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setGeometry(place);
    l->setAlignment(alignment | Qt::AlignVCenter);
    if (bold) {
        QFont font = l->font();
        font.setBold(true);
        l->setFont(font);
    }
    return l;
}

QLineEdit* box(QWidget* parent, const QString& name, const QRect& place, const QString& tip = {})
{
    QLineEdit* b = namedBox(parent, name);
    b->setGeometry(place);
    b->setToolTip(tip);
    return b;
}

QFont courier(double points)
{
    QFont font(QStringLiteral("Courier New"));
    // Where Courier New is not installed, the hint makes Qt look for another typewriter font.
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(points);
    return font;
}

// The link row starts at 1200 and its box is 285 high, so it ends at 1485 and leaves 90 twips free
// at the bottom of the bar.
constexpr int TopBarHeight = 1575;
constexpr int LinkTop = 1200;

} // namespace

VuruViv::VuruViv(std::unique_ptr<fastcat::RecordDialogs> dialogs, cSearchEngine& engine, StockHandOff openStock,
                 QWidget* parent)
    : ChildWindow(parent), dialogs_(std::move(dialogs))
{
    setObjectName(QStringLiteral("VuruViv"));
    setWindowTitle(QStringLiteral("Easy Cataloging"));
    setWindowState(Qt::WindowMaximized);
    // The tables are shared by the program and loaded only when they are not there yet. The
    // windows are repainted between message and load so that the message is on screen while the
    // load runs.
    if (!MARCTablesLoaded()) {
        ShowBusy(QStringLiteral("Loading MARC parameters.."));
        RepaintWindows();
        LoadMARCTables();
    }
    // The initialiser list has already moved the dialogs into dialogs_, so the core can take a
    // reference to them. The core also receives this window as its view before the widgets exist,
    // so it must not call back while it is being constructed.
    core_ = std::make_unique<EditorCore>(EditorKind::easy(), g().gDB, *this, engine, *dialogs_, std::move(openStock));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeTopBar());
    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    middle->addWidget(makeGridPanel(), 1);
    splitter_ = new QWidget(this);
    splitter_->setObjectName(QStringLiteral("Picture2(2)"));
    splitter_->setFixedWidth(2);
    splitter_->setCursor(Qt::SizeHorCursor);
    middle->addWidget(splitter_);
    layout->addLayout(middle, 1);
    layout->addWidget(makeButtonBar());
    makePopupMenu();
    makeNotesBox();
    // Needs both the grid panel and the splitter, so it can only come after they are built.
    showPanels(false);

    readingAgeLabel_->setText(TrimNull(GlobalValue(QStringLiteral("ReadingAgeDescription"))));
    // Only a database error is caught. It is told to the user and construction goes on, so the
    // window still opens and the default type is still set.
    try {
        fillPublicationTypes(*typeBox_, g().gDB);
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
    typeBox_->setCode(GlobalValue(QStringLiteral("DefaultPubType")));
    engine.seNewSearch = true;
}

VuruViv::~VuruViv() = default;

QWidget* VuruViv::makeTopBar()
{
    topBar_ = new QWidget(this);
    topBar_->setObjectName(QStringLiteral("Picture2(0)"));
    topBar_->setFixedHeight(twipsToPixels(TopBarHeight));
    // Right clicks on the bar open the popup menu, see eventFilter. Clicks on its labels arrive
    // here too, because a plain QLabel passes mouse presses on to its parent.
    topBar_->installEventFilter(this);

    label(topBar_, QStringLiteral("Label1(0)"), QStringLiteral("BRN"), twips(120, 120, 615, 255), true, Qt::AlignRight);
    numberBox_ = box(topBar_, QStringLiteral("Text1(0)"), twips(840, 120, 1335, 315), QStringLiteral("Type in a BRN number"));
    // textEdited fires for the user's typing but not for setText, so a number shown by showNumber
    // is not reported back to the core.
    connect(numberBox_, &QLineEdit::textEdited, this, [this](const QString& text) { core_->setNumber(text); });
    connect(numberBox_, &QLineEdit::returnPressed, this, [this] {
        // Sent again before the lookup, because text placed by showNumber has never come through
        // textEdited.
        core_->setNumber(numberBox_->text());
        core_->enterNumber();
    });

    label(topBar_, QStringLiteral("Label1(2)"), QStringLiteral("TYPE"), twips(120, 480, 615, 255), true, Qt::AlignRight);
    typeBox_ = new CodeComboBox(topBar_);
    typeBox_->setObjectName(QStringLiteral("DBCombo1"));
    typeBox_->setGeometry(twips(840, 480, 2295, 315));
    // activated is sent for a choice made by the user, not when code changes the current entry, so
    // filling the box from a record does not count as an edit.
    connect(typeBox_, &QComboBox::activated, this, &VuruViv::reportHeader);

    label(topBar_, QStringLiteral("Label1(3)"), QStringLiteral("Master"), twips(0, 840, 735, 255), true, Qt::AlignRight);
    masterBox_ = box(topBar_, QStringLiteral("Text1(2)"), twips(840, 840, 1335, 315), QStringLiteral("Type in a BRN number"));
    auto* masterSearch = new QToolButton(topBar_);
    masterSearch->setObjectName(QStringLiteral("Picture3"));
    masterSearch->setGeometry(twips(2280, 840, 255, 255));
    masterSearch->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    masterSearch->setAutoRaise(true);
    connect(masterSearch, &QToolButton::clicked, this, [this] { core_->findMaster(); });

    label(topBar_, QStringLiteral("Label1(1)"), QStringLiteral("ISBD"), twips(2760, 120, 450, 195), true);
    isbdBox_ = new QPlainTextEdit(topBar_);
    isbdBox_->setObjectName(QStringLiteral("Text1(1)"));
    isbdBox_->setGeometry(twips(3240, 120, 6495, 975));
    isbdBox_->setReadOnly(true);
    isbdBox_->setFont(courier(9.75));
    isbdBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    isbdBox_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #d4d0c8; }"));

    linkLabel_ = label(topBar_, QStringLiteral("Label2"), QStringLiteral("http://"), twips(120, LinkTop, 615, 255), true);
    linkLabel_->setStyleSheet(QStringLiteral("QLabel { color: blue; text-decoration: underline; }"));
    linkLabel_->setToolTip(QStringLiteral("Click to Hyperlink"));
    linkLabel_->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so eventFilter watches for the mouse release.
    linkLabel_->installEventFilter(this);
    linkBox_ = box(topBar_, QStringLiteral("HyperLink"), twips(840, LinkTop, 6735, 285));
    linkBox_->setFont(courier(9.75));

    // An edit in either box sends the whole header, not just the changed value. The setText calls
    // in showRecord do not fire this signal.
    for (QLineEdit* edited : {masterBox_, linkBox_})
        connect(edited, &QLineEdit::textEdited, this, &VuruViv::reportHeader);
    makeReadingAgePanel(topBar_);
    return topBar_;
}

QWidget* VuruViv::makeReadingAgePanel(QWidget* topBar)
{
    readingAgePanel_ = new QWidget(topBar);
    readingAgePanel_->setObjectName(QStringLiteral("Picture6"));
    // Only a first position: placeReadingAgePanel moves the panel to the right edge of the bar
    // once the real width is known.
    readingAgePanel_->setGeometry(twips(9840, 120, 2055, 1455));
    QPushButton* update = namedButton(readingAgePanel_, QStringLiteral("SSCommand4(0)"), QStringLiteral("&Update"));
    update->setGeometry(twips(120, 0, 705, 795));
    connect(update, &QPushButton::clicked, this, [this] { core_->removeBlankLines(); });
    QPushButton* reload = namedButton(readingAgePanel_, QStringLiteral("SSCommand4(1)"), QStringLiteral("&Reload"));
    reload->setGeometry(twips(1120, 0, 705, 795));
    connect(reload, &QPushButton::clicked, this, [this] { core_->reloadTemplate(); });
    QLabel* range = label(readingAgePanel_, QStringLiteral("Label3"), QStringLiteral("Reading Age Range"),
                          twips(120, 840, 1815, 255), true);
    // The caption whole in this font too.
    range->resize(std::max(range->width(), range->sizeHint().width()), range->height());
    // A child is clipped at its parent's edge, so the panel grows with the label. A label at x 8
    // that needs 140 pixels asks for a panel at least 148 wide.
    readingAgePanel_->resize(std::max(readingAgePanel_->width(), range->x() + range->width()), readingAgePanel_->height());
    readingAgeLabel_ = label(readingAgePanel_, QStringLiteral("Label5"), QStringLiteral("Grade"), twips(120, 1080, 735, 255), false);
    readFromBox_ = box(readingAgePanel_, QStringLiteral("ReadFrom"), twips(720, 1080, 400, 285));
    label(readingAgePanel_, QStringLiteral("Label4"), QStringLiteral("-"), twips(1200, 1080, 135, 255), true, Qt::AlignHCenter);
    readToBox_ = box(readingAgePanel_, QStringLiteral("ReadTo"), twips(1420, 1080, 400, 285));
    for (QLineEdit* edited : {readFromBox_, readToBox_})
        connect(edited, &QLineEdit::textEdited, this, &VuruViv::reportHeader);
    return readingAgePanel_;
}

QWidget* VuruViv::makeGridPanel()
{
    grid_ = makeWindowGrid(this);
    gridPanel_ = grid_->parentWidget();
    // The grid follows its panel whenever the panel's size changes, however
    // the change came (a resize, the window maximised again on activation).
    gridPanel_->installEventFilter(this);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setFont(courier(9.75));
    gridPanel_->setFont(courier(12));
    grid_->setCornerButtonEnabled(false);

    // Shows the core's model with the columns in GridFields. Row numbers from the core are used in
    // it unchanged, so both must keep the same row order.
    rows_ = new FieldOrderModel(core_->grid(), GridFields, this);
    // Two columns carry the title "Value"; the field name, CATValue or KeyValue, is what tells
    // them apart.
    layout_ = MakeGridLayout(grid_,
                             {{QStringLiteral("Description"), 30, QStringLiteral("Description")},
                              {QStringLiteral("Value"), 40, QStringLiteral("CATValue")},
                              {QStringLiteral("Seg"), 2, QStringLiteral("Seg")},
                              {QStringLiteral("Value"), 10, QStringLiteral("KeyValue")}},
                             {6, 10, 90, 80});
    grid_->setModel(rows_);
    layOutGrid();

    auto* refresh = new QPushButton(gridPanel_);
    refresh->setObjectName(QStringLiteral("Command1(0)"));
    refresh->setToolTip(QStringLiteral("Refresh Grid"));
    refresh->setFlat(true);
    // Covers the corner where the row and column headers meet: as wide as the one and as high as
    // the other. The grid's own corner button is switched off above.
    refresh->setGeometry(0, 0, grid_->verticalHeader()->sizeHint().width(), grid_->horizontalHeader()->sizeHint().height());

    auto* icon = new QLabel(gridPanel_);
    icon->setObjectName(QStringLiteral("Picture4"));
    icon->setPixmap(linkPicture(twipsToPixels(240)));
    icon->setScaledContents(true);
    linkIcon_ = icon;
    linkIcon_->resize(twipsToPixels(240), twipsToPixels(240));
    // Hidden until showRowLinks names a row for it; its double click is taken in eventFilter.
    linkIcon_->hide();
    linkIcon_->installEventFilter(this);

    connect(grid_->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column) { SyncGridHeaderButtons(layout_, qint16(column)); });
    followCurrentCell(this, grid_, linkIcon_, core_.get(), QItemSelectionModel::NoUpdate);
    // Once a row is stored, the focus returns to the grid and the current cell moves to that row's
    // value, ready for typing.
    connect(&core_->grid(), &EditableGridModel::rowStored, this, [this](int row) {
        grid_->setFocus();
        grid_->setCurrentIndex(rows_->index(row, valueColumn()));
    });
    return gridPanel_;
}

QWidget* VuruViv::makeButtonBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Picture2(3)"));
    bar->setFixedHeight(twipsToPixels(1035));
    bar->installEventFilter(this);
    // One entry of the bar, its width in twips. An entry whose action is empty gets no connection,
    // since calling an empty std::function would throw.
    struct Button {
        const char* name;
        const char* caption;
        int width;
        std::function<void()> action;
    };
    // Reads the current cell at the moment of the click, not when the bar is built. With no
    // current cell, row and column are both -1, and that is what the core receives.
    const auto cell = [this] { return grid_->currentIndex(); };
    const Button buttons[] = {
        {"btnExit", "E&xit", 705, [this] { close(); }},
        {"SSCommand2", "N&ext", 705, [this] { core_->leaveRecord(); }},
        {"btnFind", "&Find", 705, [this] { core_->find(); }},
        {"btnNew", "&New", 705, [this] { core_->newRecord(); }},
        {"btnCopy", "&Copy", 705, [this] { core_->copyRecord(); }},
        {"btnAuthority", "X&Ref", 705, [this] { core_->crossReference(currentGridColumn()); }},
        {"btnRelink", "&Link", 705, [this] { core_->linkField(currentGridColumn()); }},
        {"btnStock", "&Stock", 705, [this, cell] { core_->openStock(cell().row(), cell().column()); }},
        {"btnDelete", "&Delete", 705, [this] { core_->deleteRecord(); }},
        {"SSCommand3", "&Insert", 765, [this] { core_->repeatField(); }},
        {"btnEdit", "Notes", 765, [this] { openNotesBox(); }},
        {"SSCommand5", "&Extras", 765, [this] { toggleExtras(); }},
        {"SSCommand6", "&Attach", 765, {}},
    };
    // One even gap between the buttons, from the bar's left margin.
    constexpr int ButtonGap = 75;
    int left = 120;
    for (const Button& b : buttons) {
        QPushButton* button = namedButton(bar, QString::fromLatin1(b.name), QString::fromLatin1(b.caption));
        button->setGeometry(twips(left, 120, b.width, 795));
        // The first button stands at 120 and is 705 wide, so the second starts at 120 + 705 + 75 =
        // 900.
        left += b.width + ButtonGap;
        if (b.action)
            connect(button, &QPushButton::clicked, this, b.action);
        const QByteArray name(b.name);
        // These buttons wait for enableRecordCommands. btnRelink is also kept in linkButton_,
        // because showRowLinks switches it row by row; whichever of the two runs last decides its
        // state.
        if (name == "btnStock" || name == "btnRelink" || name == "btnDelete" || name == "btnCopy")
            recordButtons_ << button;
        if (name == "btnAuthority")
            xrefButton_ = button;
        if (name == "btnRelink")
            linkButton_ = button;
    }
    for (QPushButton* b : recordButtons_)
        b->setEnabled(false);
    // Not one of the record buttons: only showRowLinks enables it, when the row can be linked.
    xrefButton_->setEnabled(false);
    return bar;
}

void VuruViv::makePopupMenu()
{
    popup_ = new QMenu(this);
    const QList<QAction*> items = fillEditorPopup(popup_, this);
    // Picked by position, so the fourth and fifth entries of fillEditorPopup must remain the ones
    // that need a record. A change of order there has to be followed here.
    recordItems_ << items[3] << items[4];
}

void VuruViv::makeNotesBox()
{
    notesBox_ = new NotesBox(grid_, this, 6, QPoint(twipsToPixels(50), 0));
    notesBox_->setMaxLength(EditorCore::NotesLength);
    // Each line break counts as two characters towards the limit: "ab", a break and "cd" count as
    // 6, not 5.
    notesBox_->setLineBreakLength(2);  // stored as CR LF
    QPalette tooltip = notesBox_->palette();
    // A text edit paints its background with the Base role, so this gives the box the colour of a
    // tooltip.
    tooltip.setColor(QPalette::Base, tooltip.color(QPalette::ToolTipBase));
    notesBox_->setPalette(tooltip);
    notesGauge_ = new QProgressBar(this);
    notesGauge_->setObjectName(QStringLiteral("ProgressBar1"));
    notesGauge_->setRange(0, 100);
    notesGauge_->hide();
    connect(notesBox_, &QPlainTextEdit::textChanged, this,
            [this] { notesGauge_->setValue(EditorCore::notesGauge(notesBox_->toPlainText())); });
    // The gauge is a child of the window, not of the notes box, so it has to be hidden separately.
    // The text then goes to the core, which alone decides what becomes of it.
    connect(notesBox_, &NotesBox::closed, this, [this](const QString& text) {
        notesGauge_->hide();
        core_->closeNotes(text);
    });
}

// ---- what the core tells the window

void VuruViv::showNumber(const QString& text)
{
    numberBox_->setText(text);
}

void VuruViv::showRecord(const QString& description, const HeaderValues& header)
{
    isbdBox_->setPlainText(description);
    // An empty type is passed as a null variant, meaning no code, rather than as an empty code.
    // reportHeader does the reverse and turns null into an empty string.
    typeBox_->setCode(header.pubType.isEmpty() ? QVariant() : QVariant(header.pubType));
    masterBox_->setText(header.masterBRN);
    linkBox_->setText(header.hyperLink);
    readFromBox_->setText(header.readFrom);
    readToBox_->setText(header.readTo);
}

// Hides or shows the grid together with its splitter; the bars above and below stay as they are.
void VuruViv::showPanels(bool shown)
{
    gridPanel_->setVisible(shown);
    splitter_->setVisible(shown);
    if (shown)
        layOutGrid();
}

void VuruViv::enableRecordCommands()
{
    for (QPushButton* b : recordButtons_)
        b->setEnabled(true);
    for (QAction* a : recordItems_)
        a->setEnabled(true);
}

// A negative row keeps the current row, or takes row 0 if there is none, and an empty field keeps
// the current column. With the cell in row 4, (-1, "CATValue") goes to the value in row 4. Nothing
// happens when the row is past the end, as in an empty grid, or when no column results.
void VuruViv::setCurrentCell(int row, const QString& field)
{
    const int r = row < 0 ? std::max(grid_->currentIndex().row(), 0) : row;
    const int column = field.isEmpty() ? currentGridColumn() : rows_->columnOf(field);
    if (r < rows_->rowCount() && column >= 0)
        grid_->setCurrentIndex(rows_->index(r, column));
}

void VuruViv::focusGrid()
{
    // Asks whether the grid is hidden inside this window, not whether it is on screen, so the
    // focus can be set before the window itself is shown.
    if (grid_->isVisibleTo(this))
        grid_->setFocus();
}

void VuruViv::focusNumber()
{
    numberBox_->setFocus();
}

// One flag drives both link buttons, while the icon has its own row number; a negative one means
// no icon.
void VuruViv::showRowLinks(const RowLinks& links)
{
    xrefButton_->setEnabled(links.linkable);
    linkButton_->setEnabled(links.linkable);
    if (links.iconRow < 0)
        linkIcon_->hide();
    else
        placeLinkIcon(links.iconRow);
}

void VuruViv::setBusyPointer(bool busy)
{
    busyPointer_.show(busy);
}

// ---- the window's own steps

int VuruViv::valueColumn() const
{
    return rows_->columnOf(QString::fromLatin1(ValueField));
}

int VuruViv::currentGridColumn() const
{
    return grid_->currentIndex().column();
}

// Reads all header widgets afresh and sends them as one value. The braces fill HeaderValues by
// position, so the order here must follow the order of its fields.
void VuruViv::reportHeader()
{
    const QVariant type = typeBox_->code();
    core_->setHeader({type.isNull() ? QString() : type.toString(), masterBox_->text(), linkBox_->text(),
                      readFromBox_->text(), readToBox_->text()});
}

void VuruViv::openWebLink()
{
    const QString link = linkBox_->text();
    // An empty box makes the click do nothing; other text is passed on exactly as it stands.
    if (!link.isEmpty())
        search::OpenWebLink(g().gExplorer, link, *linkOpener_);
}

// Shows or hides the link row by changing the height of the bar. With the box at y 80 and 19
// pixels high, the bar is 80 high without the row and 80 + 20 = 100 with it, as int() cuts 20.9 to
// 20. The label beside the box is not hidden, but it starts at the same y and so falls outside the
// shortened bar.
void VuruViv::toggleExtras()
{
    if (linkBox_->isVisibleTo(topBar_)) {
        linkBox_->hide();
        topBar_->setFixedHeight(linkBox_->y());
    } else {
        linkBox_->show();
        topBar_->setFixedHeight(linkBox_->y() + int(linkBox_->height() * 1.1));
    }
}

void VuruViv::placeLinkIcon(int row)
{
    // The icon is a child of gridPanel_, so the position is worked out in that panel's
    // coordinates. It is raised because the grid is a sibling that could otherwise cover it.
    linkIcon_->move(linkIconPosition(grid_, row, valueColumn(), linkIcon_->width(), gridPanel_, 0));
    linkIcon_->show();
    linkIcon_->raise();
}

void VuruViv::openNotesBox()
{
    const std::optional<QString> text = core_->openNotes();
    // No text means the core does not open notes now; an empty text still opens the box.
    if (!text)
        return;
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    notesBox_->setFont(font);
    notesBox_->open(*text, valueColumn());
    // The gauge lies directly under the box and is just as wide, so the box must have its place
    // first. A box at y 100 that is 60 high puts the gauge at y 160.
    notesGauge_->setGeometry(notesBox_->x(), notesBox_->y() + notesBox_->height(), notesBox_->width(),
                             notesGauge_->sizeHint().height());
    // Set outright, so that the gauge is right even if opening the box sent no textChanged.
    notesGauge_->setValue(EditorCore::notesGauge(*text));
    notesGauge_->show();
    notesGauge_->raise();
}

void VuruViv::layOutGrid()
{
    LayoutGrid(layout_);
    // Rows as high as a "W" in the panel's font.
    setUpEditorGrid(grid_, QFontMetrics(gridPanel_->font()).height(), ColumnSizing::Resizable);
}

// Keeps the panel at the right edge and gives the ISBD box the space up to it. In a bar 1000 wide,
// a panel of 137 goes to x 863, and an ISBD box starting at 216 becomes 647 wide. In a very narrow
// window that width would be negative, hence the floor of 0.
void VuruViv::placeReadingAgePanel()
{
    readingAgePanel_->move(topBar_->width() - readingAgePanel_->width(), readingAgePanel_->y());
    isbdBox_->resize(std::max(0, readingAgePanel_->x() - isbdBox_->x()), isbdBox_->height());
}

void VuruViv::activated()
{
    // The icon takes the height of a grid row plus one pixel. Its picture is stretched to fit,
    // because the label scales its contents.
    linkIcon_->resize(linkIcon_->width(), grid_->verticalHeader()->defaultSectionSize() + 1);
    placeReadingAgePanel();
    // The core keeps the row and column to return to; the window holds no copy of them.
    restoreSavedCell(*this, grid_, core_->savedRow(), core_->savedCol());
}

// ---- events

bool VuruViv::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == topBar_ && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        popup_->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    if (watched == linkLabel_ && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        openWebLink();
        return true;
    }
    // Does not return, so the panel still gets its own resize event afterwards.
    if (watched == gridPanel_ && event->type() == QEvent::Resize)
        layOutGrid();
    if (watched == linkIcon_ && event->type() == QEvent::MouseButtonDblClick) {
        core_->linkIconClicked();
        return true;
    }
    return ChildWindow::eventFilter(watched, event);
}

void VuruViv::resizeEvent(QResizeEvent* event)
{
    ChildWindow::resizeEvent(event);
    // The panel is placed by hand and belongs to no layout, so it has to be moved after each
    // resize.
    placeReadingAgePanel();
}

// The core's exit() has the last word for the E&xit button and the frame's close alike; when it
// returns false, the window stays open.
void VuruViv::closeEvent(QCloseEvent* event)
{
    if (core_->exit())
        event->accept();
    else
        event->ignore();
}

} // namespace folivar::editors
