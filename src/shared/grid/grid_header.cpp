#include "shared/grid/grid_header.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QTableView>

#include <algorithm>
#include <utility>

namespace folivar {

namespace {

// The width the vertical header (the record selectors) takes: what the view
// gives it when it lays itself out, which it may not have done yet.
int recordSelectorWidth(const QTableView* grid)
{
    const QHeaderView* selectors = grid->verticalHeader();
    if (selectors->isHidden() && selectors->testAttribute(Qt::WA_WState_ExplicitShowHide))
        return 0;
    const int width = std::max(selectors->minimumWidth(), selectors->sizeHint().width());
    return std::min(width, selectors->maximumWidth());
}

// Widens the columns narrower than their caption to it, taking the width
// they gain from the columns wider than theirs, each in proportion to what
// it has beyond its caption, so the grid still fits `available` when it can.
QList<int> keepCaptionsInView(QList<int> widths, const QList<int>& least, int available)
{
    int total = 0;
    int spare = 0;
    for (qsizetype i = 0; i < widths.size(); ++i) {
        widths[i] = std::max(widths.at(i), least.at(i));
        total += widths.at(i);
        spare += widths.at(i) - least.at(i);
    }
    const int over = std::min(total - available, spare);
    if (over <= 0)
        return widths;
    for (qsizetype i = 0; i < widths.size(); ++i)
        widths[i] -= int(qint64(over) * (widths.at(i) - least.at(i)) / spare);
    return widths;
}

} // namespace

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(true);
    // Sections come anew when a model is attached, or emptied and refilled;
    // they start at the default size, so the layout goes back on them.
    connect(this, &QHeaderView::sectionCountChanged, this, [this] { applySections(); });
    connect(this, &QHeaderView::sectionResized, this,
            [this](int logicalIndex, int, int newSize) { keepWidth(logicalIndex, newSize); });
}

void GridHeader::setColumns(const QList<GridColumn>& columns)
{
    m_columns = columns;
    m_widths.fill(-1, m_columns.size());
    writeHeaderData();
    applySections();
}

void GridHeader::setShowColumnZero(bool show)
{
    m_showColumnZero = show;
    applySections();
}

void GridHeader::setColumnWidths(const QList<int>& widths)
{
    for (qsizetype i = 0; i < m_widths.size() && i < widths.size(); ++i)
        m_widths[i] = widths.at(i);
    applySections();
}

void GridHeader::setCaption(int column, const QString& caption)
{
    if (column < 1 || column > dataColumns())
        return;
    m_columns[column - 1].ButtonCaption = caption;
    writeHeaderData();
}

void GridHeader::shareWidth()
{
    auto* grid = qobject_cast<QTableView*>(parentWidget());
    if (!grid)
        return;
    // The width right of column 0. Column 0 that the model has not brought
    // yet will come at the header's default size.
    int columnZero = 0;
    if (m_showColumnZero)
        columnZero = count() > 0 ? sectionSize(0) : defaultSectionSize();
    float available = float(grid->contentsRect().width() - recordSelectorWidth(grid) - columnZero);
    if (grid->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        available *= 0.95f;
    available = std::max(available, 0.0f);

    const int n = dataColumns();
    float totalWeight = 0;
    for (const GridColumn& c : std::as_const(m_columns))
        totalWeight += float(std::max<qint16>(c.Weight, 0));
    QList<int> widths;
    QList<int> least;
    for (int i = 1; i <= n; ++i) {
        const float share = totalWeight > 0
            ? float(std::max<qint16>(m_columns.at(i - 1).Weight, 0)) * available / totalWeight
            : available / float(n);
        const int caption = share > 0 && i < count() ? sectionSizeFromContents(i).width() : 0;
        widths << qRound(share);
        least << caption;
    }
    setColumnWidths(keepCaptionsInView(widths, least, qRound(available)));

    m_shareWhenShown = !grid->isVisible();
    if (m_shareWhenShown)
        grid->installEventFilter(this);
}

bool GridHeader::eventFilter(QObject* watched, QEvent* event)
{
    if (m_shareWhenShown && watched == parentWidget() && event->type() == QEvent::Show)
        shareWidth();
    return QHeaderView::eventFilter(watched, event);
}

QString GridHeader::fieldName(int column) const
{
    return column >= 1 && column <= dataColumns() ? m_columns.at(column - 1).FieldName
                                                  : QString();
}

void GridHeader::setModel(QAbstractItemModel* newModel)
{
    for (const auto& connection : std::as_const(m_modelConnections))
        disconnect(connection);
    m_modelConnections.clear();
    QHeaderView::setModel(newModel);
    // A model that forgets its header data when it is reset or gets its
    // columns again (QStandardItemModel::clear does) is told them again.
    if (QAbstractItemModel* m = model()) {
        m_modelConnections << connect(m, &QAbstractItemModel::modelReset, this,
                                      [this] { writeHeaderData(); })
                           << connect(m, &QAbstractItemModel::columnsInserted, this,
                                      [this] { writeHeaderData(); });
    }
    writeHeaderData();
    applySections();
}

void GridHeader::applySections()
{
    m_applying = true;
    for (int section = 0; section < count(); ++section) {
        if (section == 0) {
            setSectionHidden(0, !m_showColumnZero);
        } else if (section <= dataColumns()) {
            setSectionHidden(section, false);
            const int width = m_widths.at(section - 1);
            if (width >= 0 && sectionSize(section) != width)
                resizeSection(section, width);
        } else {
            // The grid shows columns 0 to n only, whatever else the result
            // set brings along.
            setSectionHidden(section, true);
        }
    }
    m_applying = false;
}

void GridHeader::writeHeaderData()
{
    QAbstractItemModel* m = model();
    if (!m)
        return;
    const int columns = m->columnCount();
    for (int column = 1; column <= dataColumns() && column < columns; ++column) {
        const GridColumn& c = m_columns.at(column - 1);
        // Only changes are written, so nothing repaints for nothing.
        if (m->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() != c.ButtonCaption)
            m->setHeaderData(column, Qt::Horizontal, c.ButtonCaption, Qt::DisplayRole);
        if (m->headerData(column, Qt::Horizontal, GridFieldRole).toString() != c.FieldName)
            m->setHeaderData(column, Qt::Horizontal, c.FieldName, GridFieldRole);
    }
}

void GridHeader::keepWidth(int logicalIndex, int newSize)
{
    // A width the user (or the window) gives a data column is kept, so that a
    // refilled model shows it again. Hiding a section passes through size 0,
    // which is no width to keep.
    if (m_applying || newSize <= 0 || logicalIndex < 1 || logicalIndex > dataColumns())
        return;
    m_widths[logicalIndex - 1] = newSize;
    m_shareWhenShown = false;
}

} // namespace folivar
