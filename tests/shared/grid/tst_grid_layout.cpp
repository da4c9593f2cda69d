/*
 * Checks how a grid is laid out from a list of weighted columns: the share of the window its
 * container takes, the column widths, captions and field names, clicks on the header, and the
 * header's alignment with the columns. GridWindow builds a window, container and grid with a
 * layout description; a test adjusts that description, applies it with LayoutGrid and, where
 * widths or clicks matter, shows the window before it measures. The model may come before the
 * layout, after it, or be refilled or replaced later, and the grid must keep its columns through
 * all of these. Column 0 is special throughout: it carries no caption or field from the list, and
 * data columns count from 1.
 */
#include "shared/grid/grid_header.h"
#include "shared/grid/grid_layout.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QMainWindow>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <ostream>
#include <utility>

// Google Test finds PrintTo through the namespace of the argument. QRect lives in the global one,
// so this overload must stay outside the anonymous namespace below.
void PrintTo(const QRect& r, std::ostream* out)
{
    *out << '(' << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height() << ')';
}

using namespace folivar;

namespace {

const QStringList kCaptions = {"Type", "Title", "Author", "Year"};
const QStringList kFields = {"LangType", "Title", "AuthorName", "PubYear"};

// Column 0 and four data columns, three rows.
void fill(QStandardItemModel& model, int columns = 5)
{
    // clear() also drops the column count and the header texts, so filling a model again takes
    // away every caption put on it. The tests of a refill rest on this.
    model.clear();
    model.setColumnCount(columns);
    model.setRowCount(3);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < columns; ++column)
            model.setItem(row, column, new QStandardItem(QString("r%1c%2").arg(row).arg(column)));
    }
}

// A grid window as the grid windows build theirs: a container "Picture1" in
// the window, the grid "TDBGridS1" in the container.
struct GridWindow {
    // Owns the container and, through it, the grid; the two plain pointers below must not be
    // deleted.
    std::unique_ptr<QWidget> window;
    QWidget* picture = nullptr;
    QTableView* grid = nullptr;
    QStandardItemModel model;
    GridLayout layout;

    // The weights index the caption and field lists, so there may be at most four. A test that
    // needs another kind of window passes its own top widget.
    explicit GridWindow(QSize size = {800, 600}, QList<qint16> weights = {1, 3, 3, 2},
                        std::unique_ptr<QWidget> top = std::make_unique<QWidget>())
        : window(std::move(top))
    {
        window->resize(size);
        picture = new QWidget(window.get());
        picture->setObjectName("Picture1");
        grid = new QTableView(picture);
        grid->setObjectName("TDBGridS1");
        fill(model);
        QList<GridColumn> columns;
        // Weight i belongs to data column i + 1 of the grid, since column 0 is not in the list.
        for (int i = 0; i < weights.size(); ++i)
            columns.append({kCaptions.at(i), weights.at(i), kFields.at(i)});
        // The place is left, top, width and height in percent of the window: 800 by 600 gives 40,
        // 60, 720 and 480. Nothing is applied yet, and the grid has no model; each test decides
        // when both happen.
        layout = MakeGridLayout(grid, columns, {5, 10, 90, 80});
    }

    QHeaderView* header() const { return grid->horizontalHeader(); }

    void show()
    {
        window->show();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
    }
};

// Where the grid's inner area ends on the right, and where column 1 begins,
// both in the grid's own coordinates: what lies between is the width right
// of column 0.
int widthRightOfColumnZero(const QTableView* grid)
{
    // right() is the last pixel inside, hence the 1. The contents rectangle leaves out the frame
    // but keeps the space a scroll bar takes, so the width returned does not shrink when one
    // shows.
    const int right = grid->contentsRect().right() + 1;
    // The viewport starts to the right of the row header and the frame, so its positions have to
    // be mapped before they are compared with the grid's.
    const int column1 = grid->viewport()->mapTo(grid, QPoint(grid->columnViewportPosition(1), 0)).x();
    return right - column1;
}

// Every shown section lies over its column, edge to edge, in the grid's
// coordinates.
void expectSectionsOverColumns(const QTableView* grid)
{
    // Header and grid each have a viewport of their own. The mapped positions catch a header that
    // is shifted as a whole; the unmapped ones catch the two being scrolled by different amounts.
    const QHeaderView* header = grid->horizontalHeader();
    for (int column = 0; column < header->count(); ++column) {
        if (grid->isColumnHidden(column))
            continue;
        SCOPED_TRACE("column " + std::to_string(column));
        const int sectionLeft =
            header->viewport()->mapTo(grid, QPoint(header->sectionViewportPosition(column), 0)).x();
        const int columnLeft =
            grid->viewport()->mapTo(grid, QPoint(grid->columnViewportPosition(column), 0)).x();
        EXPECT_EQ(sectionLeft, columnLeft);
        EXPECT_EQ(header->sectionViewportPosition(column), grid->columnViewportPosition(column));
        EXPECT_EQ(header->sectionSize(column), grid->columnWidth(column));
    }
}

// --- where the container goes ------------------------------------------------

struct PlaceCase {
    // Also serves as the test's name, so it may hold only letters, digits and underscores and must
    // be unique in its list.
    const char* name;
    QSize window;
    // Margins of the window's contents; the percentages apply to what they leave.
    QMargins margins;
    GridPlace place;
    QRect expected;
};

void PrintTo(const PlaceCase& c, std::ostream* out)
{
    *out << c.name;
}

class ContainerPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ContainerPlace, TakesItsShareOfTheWindowsInnerSizeAndTheGridFillsIt)
{
    const PlaceCase& c = GetParam();
    GridWindow w(c.window);
    w.window->setContentsMargins(c.margins);
    // GridWindow has already made a layout with its own place; this one keeps the columns and
    // takes the place of the case.
    w.layout = MakeGridLayout(w.grid, w.layout.ColumnList, c.place);

    // The grid still has no model here: placing the container must not depend on one.
    LayoutGrid(w.layout);

    EXPECT_EQ(w.picture->geometry(), c.expected);
    EXPECT_EQ(w.grid->geometry(), w.picture->contentsRect());
    EXPECT_EQ(w.window->findChild<QWidget*>("Picture1"), w.picture);
    EXPECT_EQ(w.window->findChild<QTableView*>("TDBGridS1"), w.grid);

    // The grid keeps filling the container when that is resized.
    w.show();
    // LayoutGrid is not called again, so the grid has to follow the container by itself.
    w.picture->resize(w.picture->width() / 2, w.picture->height() / 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.grid->geometry(), w.picture->contentsRect());
}

// "rounded" goes to the nearest pixel: 333 by 217 gives 16.65, 21.7, 299.7 and 173.6, hence 17,
// 22, 300 and 174. "innerSize" loses 10 pixels on each side, so 800 by 600 is shared out as in
// "reports" and the result moves by 10 both ways.
INSTANTIATE_TEST_SUITE_P(
    Grid, ContainerPlace,
    ::testing::Values(
        PlaceCase{"reports", {800, 600}, {}, {5, 10, 90, 80}, {40, 60, 720, 480}},
        PlaceCase{"whole", {640, 480}, {}, {0, 0, 100, 100}, {0, 0, 640, 480}},
        PlaceCase{"loans", {1000, 700}, {}, {5, 10, 90, 75}, {50, 70, 900, 525}},
        PlaceCase{"rounded", {333, 217}, {}, {5, 10, 90, 80}, {17, 22, 300, 174}},
        PlaceCase{"innerSize", {820, 620}, {10, 10, 10, 10}, {5, 10, 90, 80}, {50, 70, 720, 480}}),
    [](const auto& info) { return std::string(info.param.name); });

// A container already governed by a layout, a main window or a splitter must not be moved; only
// the grid inside it is fitted.
TEST(ContainerPlace, AContainerThatALayoutPlacesKeepsItsPlace)
{
    struct Aligned {
        const char* name;
        std::function<std::unique_ptr<QWidget>(QWidget* picture)> build;
    };
    // The container is made first, then handed to its placer.
    const QList<Aligned> cases = {
        {"box layout",
         [](QWidget* picture) {
             auto top = std::make_unique<QWidget>();
             auto* box = new QVBoxLayout(top.get());
             box->setContentsMargins(6, 30, 6, 6);
             box->addWidget(picture);
             return top;
         }},
        {"nested layout",
         [](QWidget* picture) {
             auto top = std::make_unique<QWidget>();
             auto* outer = new QVBoxLayout(top.get());
             // The container is in the inner row and not directly in the window's own layout, so a
             // look at the outer layout's items alone would miss it.
             auto* row = new QHBoxLayout;
             outer->addLayout(row);
             row->addSpacing(120);
             row->addWidget(picture);
             return top;
         }},
        {"central widget",
         [](QWidget* picture) {
             // A central widget is placed by the main window itself; the window takes ownership of
             // it.
             auto top = std::make_unique<QMainWindow>();
             top->setCentralWidget(picture);
             return std::unique_ptr<QWidget>(std::move(top));
         }},
        {"splitter",
         [](QWidget* picture) {
             // Here the container's parent becomes the splitter, which places its children without
             // a QLayout in the window.
             auto top = std::make_unique<QWidget>();
             auto* splitter = new QSplitter(top.get());
             splitter->setGeometry(0, 0, 800, 600);
             splitter->addWidget(new QWidget);
             splitter->addWidget(picture);
             return top;
         }},
    };
    for (const Aligned& c : cases) {
        SCOPED_TRACE(c.name);
        // Made without a parent; the build function hands it to a window, which then owns it and
        // the grid.
        auto* picture = new QWidget;
        picture->setObjectName("Picture1");
        auto* grid = new QTableView(picture);
        grid->setObjectName("TDBGridS1");
        std::unique_ptr<QWidget> window = c.build(picture);
        window->resize(800, 600);
        // The window is never shown, so the layouts are run by hand, from the container up to the
        // window, to settle the place before it is recorded.
        for (QWidget* w = picture; w; w = w->parentWidget()) {
            if (w->layout())
                w->layout()->activate();
        }
        const QRect before = picture->geometry();

        // On 800 by 600 this place would be 40, 60, 400 and 300, so a container that was moved
        // after all would show in the comparison.
        GridLayout layout = MakeGridLayout(grid, {{"Type", 1, "LangType"}}, {5, 10, 50, 50});
        LayoutGrid(layout);

        EXPECT_EQ(picture->geometry(), before);
        EXPECT_EQ(grid->geometry(), picture->contentsRect());
    }
}

// --- sharing the width -------------------------------------------------------

struct WidthCase {
    const char* name;
    QList<qint16> weights;
    Qt::ScrollBarPolicy verticalScrollBar;
    bool showColumnZero;
    // Multiplies the whole width right of column 0 before it is shared out.
    double factor;            // 0.95 when a vertical scroll bar may show
    QList<double> shares;     // each column's expected share
};

void PrintTo(const WidthCase& c, std::ostream* out)
{
    *out << c.name;
}

class ColumnWidths : public ::testing::TestWithParam<WidthCase> {};

TEST_P(ColumnWidths, ShareTheWidthRightOfColumnZeroByWeight)
{
    const WidthCase& c = GetParam();
    // The case's weights replace the default ones; the place stays at 90 percent of the width.
    GridWindow w({800, 600}, c.weights);
    w.grid->setModel(&w.model);
    w.grid->setVerticalScrollBarPolicy(c.verticalScrollBar);
    // Read when the layout is applied, so it has to be set before LayoutGrid.
    w.layout.ShowColumnZero = c.showColumnZero;

    LayoutGrid(w.layout);
    w.show();

    EXPECT_EQ(w.grid->isColumnHidden(0), !c.showColumnZero);
    // Measured on the shown grid, since frame and row header depend on the style and no fixed
    // number would hold everywhere.
    const double available = c.factor * widthRightOfColumnZero(w.grid);
    for (int i = 1; i <= c.weights.size(); ++i) {
        SCOPED_TRACE("column " + std::to_string(i));
        // Widths are whole pixels, so a share may be off by up to one.
        EXPECT_NEAR(w.grid->columnWidth(i), c.shares.at(i - 1) * available, 1.0);
    }
}

// Weights 1, 3, 3, 2 add up to 9: of 900 pixels the columns get 100, 300, 300 and 200, or 95, 285,
// 285 and 190 where a scroll bar may show. When all weights are zero each column gets a quarter. A
// weight of -4 counts as zero beside 1, 1, 2, so the sum is 4, and that column is expected at no
// width, not widened to its caption.
INSTANTIATE_TEST_SUITE_P(
    Grid, ColumnWidths,
    ::testing::Values(
        WidthCase{"noScrollBar", {1, 3, 3, 2}, Qt::ScrollBarAlwaysOff, false, 1.0,
                  {1 / 9.0, 3 / 9.0, 3 / 9.0, 2 / 9.0}},
        WidthCase{"noScrollBarColumnZeroShown", {1, 3, 3, 2}, Qt::ScrollBarAlwaysOff, true, 1.0,
                  {1 / 9.0, 3 / 9.0, 3 / 9.0, 2 / 9.0}},
        WidthCase{"scrollBarAsNeeded", {1, 3, 3, 2}, Qt::ScrollBarAsNeeded, false, 0.95,
                  {1 / 9.0, 3 / 9.0, 3 / 9.0, 2 / 9.0}},
        WidthCase{"scrollBarAlwaysOn", {1, 3, 3, 2}, Qt::ScrollBarAlwaysOn, true, 0.95,
                  {1 / 9.0, 3 / 9.0, 3 / 9.0, 2 / 9.0}},
        WidthCase{"zeroWeightsShareEqually", {0, 0, 0, 0}, Qt::ScrollBarAlwaysOff, false, 1.0,
                  {0.25, 0.25, 0.25, 0.25}},
        WidthCase{"negativeWeightCountsAsZero", {-4, 1, 1, 2}, Qt::ScrollBarAlwaysOff, false, 1.0,
                  {0, 0.25, 0.25, 0.5}}),
    [](const auto& info) { return std::string(info.param.name); });

// A narrow window gives a column of small weight less than its caption
// needs: the column keeps its caption's width, taken from the wide column so
// that the last column still ends inside the grid.
TEST(ColumnWidths, NoColumnIsNarrowerThanItsCaption)
{
    // The container is 360 wide and the weights add up to 33, so a weight of 1 earns at most 10
    // pixels or so, less than a caption needs.
    GridWindow w({400, 300}, {1, 30, 1, 1});
    w.grid->setModel(&w.model);

    LayoutGrid(w.layout);
    w.show();

    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE("column " + std::to_string(i));
        EXPECT_GE(w.grid->columnWidth(i), w.header()->fontMetrics().horizontalAdvance(kCaptions.at(i - 1)));
    }
    // The wide column gives up space for the others but must still stand out clearly.
    EXPECT_GT(w.grid->columnWidth(2), 4 * w.grid->columnWidth(1));
    // Two pixels are allowed for rounding; beyond that the last column would run out of the grid.
    EXPECT_LE(w.grid->columnViewportPosition(4) + w.grid->columnWidth(4), w.grid->viewport()->width() + 2);
}

// --- captions, fields and hidden columns, whenever the model comes ------------

enum class ModelComes { Before, After, Refilled, Swapped };

void PrintTo(ModelComes when, std::ostream* out)
{
    *out << int(when);
}

class ColumnsHeld : public ::testing::TestWithParam<ModelComes> {};

TEST_P(ColumnsHeld, CaptionsFieldsAndWidthsStayWithTheGrid)
{
    // Hiding column 0 must not shift captions or fields by one, so each arrival of the model is
    // tried both ways.
    for (const bool showColumnZero : {false, true}) {
        SCOPED_TRACE(showColumnZero ? "column 0 shown" : "column 0 hidden");
        GridWindow w;
        QStandardItemModel other;
        // The replacement model has the same six columns and no captions of the layout, so any
        // found on it later were put there after the swap.
        fill(other, 6);
        // The result set brings a sixth column the layout does not name.
        fill(w.model, 6);
        w.layout.ShowColumnZero = showColumnZero;
        // In the After case the layout is applied to a grid without a model and has to be
        // remembered until one is set.
        if (GetParam() != ModelComes::After)
            w.grid->setModel(&w.model);

        LayoutGrid(w.layout);
        w.show();
        QAbstractItemModel* model = &w.model;
        // The change comes after the window is shown, and LayoutGrid is not called again: the grid
        // must put its columns right on its own.
        switch (GetParam()) {
        case ModelComes::Before:
            break;
        case ModelComes::After:
            w.grid->setModel(&w.model);
            break;
        case ModelComes::Refilled:
            fill(w.model, 6);
            break;
        case ModelComes::Swapped:
            w.grid->setModel(&other);
            model = &other;
            break;
        }
        // Work that was put off until the event loop runs gets its turn before anything is
        // checked.
        QCoreApplication::processEvents();

        EXPECT_EQ(w.grid->isColumnHidden(0), !showColumnZero);
        // Column 5 is in the result set but not in the layout, so it stays hidden.
        EXPECT_TRUE(w.grid->isColumnHidden(5));
        int sum = 0;
        for (int i = 1; i <= 4; ++i) {
            SCOPED_TRACE("column " + std::to_string(i));
            EXPECT_FALSE(w.grid->isColumnHidden(i));
            // Captions and field names are read from the model's header data, so a new or refilled
            // model needs them written again.
            EXPECT_EQ(model->headerData(i, Qt::Horizontal).toString(), kCaptions.at(i - 1));
            EXPECT_EQ(model->headerData(i, Qt::Horizontal, GridFieldRole).toString(),
                      kFields.at(i - 1));
            EXPECT_EQ(w.layout.fieldOf(i), kFields.at(i - 1));
            sum += w.grid->columnWidth(i);
        }
        // The widths are compared with their own sum and not with the width of the grid, so only
        // the proportions count, with or without column 0 or a scroll bar.
        const QList<int> weights = {1, 3, 3, 2};
        for (int i = 1; i <= 4; ++i)
            EXPECT_NEAR(w.grid->columnWidth(i), weights.at(i - 1) * sum / 9.0, 1.5) << "column " << i;
        // Numbers outside 1 to 4 give an empty name and no error.
        EXPECT_EQ(w.layout.fieldOf(0), QString());
        EXPECT_EQ(w.layout.fieldOf(5), QString());
    }
}

INSTANTIATE_TEST_SUITE_P(Grid, ColumnsHeld,
                         ::testing::Values(ModelComes::Before, ModelComes::After,
                                           ModelComes::Refilled, ModelComes::Swapped),
                         [](const auto& info) {
                             switch (info.param) {
                             case ModelComes::Before: return std::string("modelBefore");
                             case ModelComes::After: return std::string("modelAfter");
                             case ModelComes::Refilled: return std::string("modelRefilled");
                             case ModelComes::Swapped: return std::string("modelSwapped");
                             }
                             // Not reached with the four values above; it gives the function a
                             // result on every path.
                             return std::string();
                         });

TEST(ColumnsHeld, AWidthTheUserGivesSurvivesARefill)
{
    GridWindow w;
    w.grid->setModel(&w.model);
    LayoutGrid(w.layout);
    w.show();
    // Stands for the user dragging the edge of a column. After the refill this width must come
    // back, and not the one the weights would give.
    w.header()->resizeSection(2, 217);

    fill(w.model);
    QCoreApplication::processEvents();

    EXPECT_EQ(w.grid->columnWidth(2), 217);
}

// --- header clicks -----------------------------------------------------------

TEST(HeaderClick, ReachesTheWindowWithTheColumnsField)
{
    // The window may connect before or after the layout is applied; neither order may lose a click
    // or report it twice.
    for (const bool connectFirst : {false, true}) {
        SCOPED_TRACE(connectFirst ? "connected before the layout" : "connected after the layout");
        GridWindow w;
        w.grid->setModel(&w.model);
        // Shown here so that it can be clicked.
        w.layout.ShowColumnZero = true;
        QObject windowContext;
        QList<std::pair<int, QString>> clicks;
        auto record = [&clicks](int column, const QString& field) { clicks.append({column, field}); };
        if (connectFirst)
            OnGridHeaderClicked(w.layout, &windowContext, record);
        LayoutGrid(w.layout);
        if (!connectFirst)
            OnGridHeaderClicked(w.layout, &windowContext, record);
        w.show();

        // Column 0 is clicked second and must leave no entry, so five clicks give four records, in
        // the order clicked.
        for (const int column : {3, 0, 1, 4, 2}) {
            // The middle of the section, because a press near its edge takes hold of the resize
            // handle and is no click.
            const QPoint centre(w.header()->sectionViewportPosition(column)
                                    + w.header()->sectionSize(column) / 2,
                                w.header()->height() / 2);
            // A header is a scroll area, so mouse events belong to its viewport.
            QTest::mouseClick(w.header()->viewport(), Qt::LeftButton, {}, centre);
        }

        const QList<std::pair<int, QString>> expected = {
            {3, "AuthorName"}, {1, "LangType"}, {4, "PubYear"}, {2, "Title"}};
        EXPECT_EQ(clicks, expected);
    }
}

// --- the header stays over the columns -----------------------------------------

TEST(HeaderAlignment, SectionsStayOverTheirColumnsAfterAScrollAndAResize)
{
    GridWindow w;
    w.grid->setModel(&w.model);
    LayoutGrid(w.layout);
    w.show();
    // Three times the visible width forces a horizontal scroll range long enough to bring column 3
    // to the left edge.
    w.header()->resizeSection(4, 3 * w.grid->viewport()->width());
    QCoreApplication::processEvents(); // the view updates its scroll range later

    // Scroll sideways until column 3 is the left-most.
    QScrollBar* bar = w.grid->horizontalScrollBar();
    // Steps of one work whether the bar counts columns or pixels, and stop at the first position
    // where column 3 is left-most, so that it begins exactly at 0.
    for (int value = bar->minimum(); value <= bar->maximum() && w.grid->columnAt(0) != 3; ++value)
        bar->setValue(value);
    ASSERT_EQ(w.grid->columnAt(0), 3);
    // Called after the scroll and again after the resize, the second time from the column that
    // changed; neither call may disturb the alignment.
    SyncGridHeaderButtons(w.layout, 1);
    {
        SCOPED_TRACE("after the scroll");
        expectSectionsOverColumns(w.grid);
        // Position 0 for column 3 and a negative one for column 2 prove that the header really
        // scrolled along.
        EXPECT_EQ(w.header()->sectionViewportPosition(3), 0);
        EXPECT_LT(w.header()->sectionViewportPosition(2), 0);
    }

    const int before = w.grid->columnWidth(3);
    w.header()->resizeSection(3, before + 40);
    SyncGridHeaderButtons(w.layout, 3);
    {
        SCOPED_TRACE("after the resize");
        EXPECT_EQ(w.grid->columnWidth(3), before + 40);
        expectSectionsOverColumns(w.grid);
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(w.model.headerData(i, Qt::Horizontal).toString(), kCaptions.at(i - 1));
    }
}

// --- putting the captions on again ---------------------------------------------

TEST(SyncGridHeaderButtons, PutsTheCaptionsFromTheFirstColumnOnAgain)
{
    // The first column to renew, counted from 1, and the captions expected afterwards.
    struct Case {
        qint16 first;
        QStringList expected;
    };
    // With 3, only columns 3 and 4 take their new captions. 0 works like 1, and 5 lies past the
    // last of the four columns.
    const QList<Case> cases = {
        {5, kCaptions},                             // beyond n: nothing happens
        {3, {"Type", "Title", "AUTHOR", "YEAR"}},
        {1, {"TYPE", "TITLE", "AUTHOR", "YEAR"}},
        {0, {"TYPE", "TITLE", "AUTHOR", "YEAR"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("first column " + std::to_string(c.first));
        GridWindow w;
        w.grid->setModel(&w.model);
        LayoutGrid(w.layout);
        w.show();
        // Taken before the captions change, column 0 included, so that index i is column i.
        QList<int> widths;
        for (int i = 0; i < 5; ++i)
            widths << w.grid->columnWidth(i);
        // Only the layout's list changes here; the header goes on showing the old captions until
        // they are put on again, which makes each renewed column visible.
        for (GridColumn& column : w.layout.ColumnList)
            column.ButtonCaption = column.ButtonCaption.toUpper();

        SyncGridHeaderButtons(w.layout, c.first);

        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(w.model.headerData(i, Qt::Horizontal).toString(), c.expected.at(i - 1))
                << "column " << i;
            // Upper-case captions may need more room, but renewing them must not resize a column.
            EXPECT_EQ(w.grid->columnWidth(i), widths.at(i)) << "column " << i;
        }
        expectSectionsOverColumns(w.grid);
    }
}

} // namespace
