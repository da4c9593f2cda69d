#pragma once

#include "child_window.h"

#include "shared/editable_grid_model.h"
#include "shared/grid/grid_layout.h"

#include <QVariantList>

#include <functional>
#include <optional>

class QMenu;
class QPushButton;
class QTableView;

namespace folivar::shell {

// One column of a grid window: its header caption, its share of the width,
// the field it shows, and how it is shown and edited.
struct GridWindowColumn {
    QString caption;
    qint16 weight = 1;
    QString field;
    EditableGridModel::Format format = EditableGridModel::Format::Plain;
    bool locked = false;
    QString table = {};  // empty: the window's main table; "-": read-only
    int maxLength = 0;   // text typed into the cell is cut to this many characters; 0: no cut
};

// A statement with the values it binds.
struct GridStatement {
    QString sql;
    QVariantList values;
};

// What a member of the grid-window family is: its table or join, columns,
// report, toolbar and the variations it takes.
struct GridWindowSpec {
    QString caption;
    double heightFactor = 0.95;
    GridPlace place{5, 10, 90, 80};
    QList<GridWindowColumn> columns;
    // Fields the rows carry beyond the columns shown (a key not shown, a
    // value the window keeps for its own rules); the grid hides them.
    QList<EditableGridModel::Column> hiddenColumns;
    QList<EditableGridModel::Table> tables;  // the first is the main table
    QString statement;                       // the first statement
    QVariantList values;
    // The statement a header sorts by; the default adds " ORDER BY field" to
    // the first statement.
    std::function<GridStatement(const QString& field)> sortStatement;
    QString report;  // the template named for the toolbar's Preview and Print
    // Preview and Print on the toolbar; by default shown when the window
    // names a report.
    std::optional<bool> showPreviewPrint;
    bool showFilter = false;
    enum class AfterStore { Nothing, FocusGrid, FirstColumnAndFocus };
    AfterStore afterStore = AfterStore::Nothing;
    bool disableOnUnload = false;
    bool allowAdd = true;
    bool allowDelete = true;
    bool headersSort = true;
    bool fixedColumnWidths = false;  // a column border dragged by the user snaps back
    bool popupOnWindow = false;      // the right mouse button opens the pop-up on the window, not in the grid
    QString refusedStoreText;        // the window's own text for a refused store; empty for the engine's
    bool toggleYesNoOnClick = false;  // a click on a Yes/No cell turns it over; stored when the row is left
    EditableGridModel::StoreRule storeRule = EditableGridModel::StoreRule::WhenCellAccepted;
};

// The grid window every code table of the system is kept in: a maximised
// child window with an editable grid under a row of header buttons that sort
// by their column; a cell is stored as soon as it is accepted, Yes/No cells
// take Y or N, the Delete key deletes the selected row after the window's
// guard, Esc abandons an edit and, outside an editor, the row's pending
// changes.
class GridWindow : public ChildWindow {
    Q_OBJECT
public:
    explicit GridWindow(const GridWindowSpec& spec, QWidget* parent = nullptr);

    EditableGridModel& model() { return *model_; }
    QTableView* grid() const { return grid_; }
    bool loaded() const { return loaded_; }

    // The member's rules before a new row, a store, a delete and the close.
    void setHook(EditableGridModel::Hook hook);
    // Shows the rows of another statement; false (after the engine's text)
    // when it cannot be read.
    bool showStatement(const QString& sql, const QVariantList& values = {});
    // Re-reads the rows shown.
    bool refresh();
    // Sorts by a grid column (1 to n), as its header button does.
    void sortByColumn(int column);

    // The hidden pop-up menu the right mouse button and the toolbar's Filter
    // and Find open.
    QMenu* popupMenu();
    // A panel docked at the bottom of the window for the window's own buttons.
    QWidget* buttonPanel();
    // Adds a button of the window's own to that panel, after the buttons
    // already there.
    QPushButton* addPanelButton(const QString& caption, const QString& objectName);

    void activated() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void layOutGrid();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void afterStore();
    void toggleCell(const QModelIndex& index);

    GridWindowSpec spec_;
    EditableGridModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QWidget* picture2_ = nullptr;
    QMenu* popup_ = nullptr;
    GridLayout layout_;
    bool loaded_ = false;
    bool layingOut_ = false;
};

} // namespace folivar::shell
