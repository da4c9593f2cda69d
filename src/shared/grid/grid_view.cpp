#include "grid_view.h"

#include "date_cell.h"

#include <QAbstractItemDelegate>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>

namespace folivar {

namespace {

// A click on a row's selector makes that row the current one, selected whole,
// in the column the grid was in (its first shown column when it was in none),
// and gives the grid the keys: Delete then acts on that row. Qt's own handling
// selects nothing in a grid that selects one cell at a time.
void chooseRowsBySelector(QTableView* grid)
{
    QObject::connect(grid->verticalHeader(), &QHeaderView::sectionPressed, grid, [grid](int row) {
        const QAbstractItemModel* model = grid->model();
        if (!model || row < 0 || row >= model->rowCount())
            return;
        int column = grid->currentIndex().column();
        if (column < 0 || grid->isColumnHidden(column))
            column = grid->horizontalHeader()->logicalIndexAt(0);
        if (column < 0)
            return;
        grid->setFocus(Qt::MouseFocusReason);
        grid->selectionModel()->setCurrentIndex(model->index(row, column),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });
}

} // namespace

QTableView* makeWindowGrid(QWidget* window)
{
    auto* picture1 = new QWidget(window);
    picture1->setObjectName(QStringLiteral("Picture1"));
    auto* grid = new QTableView(picture1);
    grid->setObjectName(QStringLiteral("TDBGridS1"));
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->setItemDelegate(new DateCellDelegate(grid));
    grid->installEventFilter(window);
    chooseRowsBySelector(grid);
    return grid;
}

void endCellEdit(QTableView* grid)
{
    const QModelIndex cell = grid->currentIndex();
    QWidget* editor = grid->indexWidget(cell);
    QAbstractItemDelegate* delegate = grid->itemDelegateForIndex(cell);
    if (!editor || !delegate)
        return;
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void sizeToScreen(QWidget* window, double heightShare)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->resize(screen->geometry().width(), int(screen->geometry().height() * heightShare));
}

void endGridAbovePanel(QTableView* grid, const QWidget* panel)
{
    QWidget* container = grid->parentWidget();
    if (!panel || panel->isHidden() || !container || container->parentWidget() != panel->parentWidget())
        return;
    QRect place = container->geometry();
    if (place.bottom() >= panel->y()) {
        place.setBottom(panel->y() - 1);
        container->setGeometry(place);
    }
}

} // namespace folivar
