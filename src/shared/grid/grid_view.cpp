#include "grid_view.h"

#include "date_cell.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>

namespace folivar {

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
    return grid;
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
