#include "shared/grid/grid_layout.h"

#include "shared/grid/grid_header.h"

#include <QLayout>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace folivar {

int GridLayout::dataColumns() const
{
    return std::clamp(int(ColumnCount), 0, int(ColumnList.size()));
}

const GridColumn* GridLayout::column(int column) const
{
    return column >= 1 && column <= dataColumns() ? &ColumnList.at(column - 1) : nullptr;
}

QString GridLayout::fieldOf(int column) const
{
    const GridColumn* c = this->column(column);
    return c ? c->FieldName : QString();
}

GridLayout MakeGridLayout(QTableView* grid, const QList<GridColumn>& columns,
                          const GridPlace& place, bool showColumnZero)
{
    GridLayout layout;
    layout.ColumnCount = qint16(std::min<qsizetype>(columns.size(), 32767));
    layout.LeftPercent = place.LeftPercent;
    layout.TopPercent = place.TopPercent;
    layout.WidthPercent = place.WidthPercent;
    layout.HeightPercent = place.HeightPercent;
    layout.Grid = grid;
    layout.ColumnList = columns;
    layout.ShowColumnZero = showColumnZero;
    return layout;
}

namespace {

bool holds(const QLayout* layout, const QWidget* widget)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget)
            return true;
        if (item->layout() && holds(item->layout(), widget))
            return true;
    }
    return false;
}

// Whether something other than our percentages decides where `widget` goes:
// a layout of its parent (a QMainWindow's central widget included) or a
// splitter. Such a container is "aligned" and keeps its place.
bool placedByParent(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    if (!parent || widget->isWindow())
        return true;
    if (parent->layout() && holds(parent->layout(), widget))
        return true;
    return qobject_cast<const QSplitter*>(parent) != nullptr;
}

// Lets the layouts from the top-level window down to `widget` place their
// children now, so that sizes read before the window is first shown are the
// ones it will show.
void settleLayouts(QWidget* widget)
{
    QList<QLayout*> layouts;
    for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (w->layout())
            layouts.prepend(w->layout());
    }
    for (QLayout* l : std::as_const(layouts))
        l->activate();
}

// The grid's header, made a GridHeader the first time. A replaced header's
// settings that a window may have made go over to the new one.
GridHeader* gridHeaderOf(QTableView* grid)
{
    QHeaderView* old = grid->horizontalHeader();
    if (auto* header = qobject_cast<GridHeader*>(old))
        return header;
    auto* header = new GridHeader(grid);
    header->setObjectName(old->objectName().isEmpty() ? QStringLiteral("Command1")
                                                      : old->objectName());
    header->setDefaultAlignment(old->defaultAlignment());
    header->setHighlightSections(old->highlightSections());
    header->setStretchLastSection(old->stretchLastSection());
    header->setSortIndicatorShown(old->isSortIndicatorShown());
    header->setDefaultSectionSize(old->defaultSectionSize());
    const bool hidden = old->isHidden() && old->testAttribute(Qt::WA_WState_ExplicitShowHide);
    grid->setHorizontalHeader(header);
    if (hidden)
        header->hide();
    else if (grid->isVisible())
        header->show();
    return header;
}

void fillContainer(QTableView* grid)
{
    QWidget* container = grid->parentWidget();
    if (!container)
        return;
    if (!placedByParent(grid)) {
        if (!container->layout()) {
            auto* fill = new QVBoxLayout(container);
            fill->setContentsMargins(0, 0, 0, 0);
            fill->setSpacing(0);
            fill->addWidget(grid);
        } else {
            grid->setGeometry(container->contentsRect());
        }
    }
    settleLayouts(container);
}

} // namespace

void LayoutGrid(GridLayout& layout)
{
    QTableView* grid = layout.Grid;
    if (!grid)
        return;

    QWidget* container = grid->parentWidget();
    if (container && !placedByParent(container)) {
        const QRect inner = container->parentWidget()->contentsRect();
        auto share = [](int percent, int length) {
            return qRound(double(percent) * length / 100.0);
        };
        container->setGeometry(inner.x() + share(layout.LeftPercent, inner.width()),
                               inner.y() + share(layout.TopPercent, inner.height()),
                               share(layout.WidthPercent, inner.width()),
                               share(layout.HeightPercent, inner.height()));
    }
    fillContainer(grid);

    const int n = layout.dataColumns();
    GridHeader* header = gridHeaderOf(grid);
    header->setColumns(layout.ColumnList.first(n));
    header->setShowColumnZero(layout.ShowColumnZero);
    header->shareWidth();
}

void SyncGridHeaderButtons(GridLayout& layout, qint16 firstColumn)
{
    if (firstColumn > layout.ColumnCount || !layout.Grid)
        return;
    // The header's sections already move and size with their columns when
    // the grid scrolls sideways or a column is resized; Qt keeps them in
    // step, so all that is left is to put the captions on again.
    auto* header = qobject_cast<GridHeader*>(layout.Grid->horizontalHeader());
    if (!header)
        return;
    for (int i = std::max<int>(firstColumn, 1); i <= layout.dataColumns(); ++i)
        header->setCaption(i, layout.column(i)->ButtonCaption);
}

QMetaObject::Connection OnGridHeaderClicked(const GridLayout& layout, QObject* receiver,
                                            GridHeaderClick onClick)
{
    if (!layout.Grid || !onClick)
        return {};
    GridHeader* header = gridHeaderOf(layout.Grid);
    if (header->dataColumns() == 0)
        header->setColumns(layout.ColumnList.first(layout.dataColumns()));
    return QObject::connect(header, &QHeaderView::sectionClicked, receiver ? receiver : header,
                            [header, onClick = std::move(onClick)](int section) {
                                if (section >= 1 && section <= header->dataColumns())
                                    onClick(section, header->fieldName(section));
                            });
}

} // namespace folivar
