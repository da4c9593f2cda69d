#include "shared/grid/grid_header.h"

#include <QAbstractItemModel>

#include <utility>

namespace folivar {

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
}

} // namespace folivar
