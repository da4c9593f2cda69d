/*
 * Presents the columns of an EditableGridModel in a chosen order while leaving the rows as they
 * are. sourceColumns_ holds the source column for each shown column, and every index and header
 * translation goes through it. The model stores no cell data; it passes the source's change
 * signals on in its own coordinates. With source columns 4 and 1 shown, column 0 maps to 4, and
 * source column 2 maps to nothing.
 */
#include "field_order_model.h"

#include "shared/editable_grid_model.h"

namespace folivar::editors {

// The positions are looked up once, here, so the source must already know its fields and keep
// their order.
FieldOrderModel::FieldOrderModel(EditableGridModel& rows, const QStringList& fields, QObject* parent)
    : QAbstractProxyModel(parent), fields_(fields)
{
    for (const QString& field : fields)
        sourceColumns_ << rows.fieldIndex(field);
    QAbstractProxyModel::setSourceModel(&rows);
    // Begin and end calls are paired with the source's own signals, so views hear of a change
    // before the row count, which is read live from the source, moves.
    connect(&rows, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&rows, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    connect(&rows, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) { beginInsertRows({}, first, last); });
    connect(&rows, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(&rows, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { beginRemoveRows({}, first, last); });
    connect(&rows, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(&rows, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                // Neighbouring source columns may be far apart or hidden here, so the changed rows
                // are announced across their full width.
                if (columnCount() > 0)
                    emit dataChanged(index(topLeft.row(), 0), index(bottomRight.row(), columnCount() - 1), roles);
            });
    // The changed sections are not translated; all sections of that orientation are announced
    // instead.
    connect(&rows, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation orientation, int, int) {
        if (orientation == Qt::Vertical && rowCount() > 0)
            emit headerDataChanged(orientation, 0, rowCount() - 1);
        else if (orientation == Qt::Horizontal && columnCount() > 0)
            emit headerDataChanged(orientation, 0, columnCount() - 1);
    });
}

int FieldOrderModel::columnOf(const QString& field) const
{
    return int(fields_.indexOf(field));
}

QModelIndex FieldOrderModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

// The model is a flat table, so no index has a parent and a valid parent has no rows or columns.
QModelIndex FieldOrderModel::parent(const QModelIndex&) const
{
    return {};
}

int FieldOrderModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : sourceModel()->rowCount();
}

int FieldOrderModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(sourceColumns_.size());
}

// A column outside the list becomes -1, for which the source is asked for an invalid index.
QModelIndex FieldOrderModel::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid())
        return {};
    return sourceModel()->index(proxyIndex.row(), sourceColumns_.value(proxyIndex.column(), -1));
}

// Gives an invalid index for source columns that are not shown.
QModelIndex FieldOrderModel::mapFromSource(const QModelIndex& sourceIndex) const
{
    const int column = int(sourceColumns_.indexOf(sourceIndex.column()));
    if (!sourceIndex.isValid() || column < 0)
        return {};
    return index(sourceIndex.row(), column);
}

// Only columns are reordered; a row section is the same number on both sides. The result is -1 for
// an unknown column, which both header methods test before asking the source.
int FieldOrderModel::sourceSection(int section, Qt::Orientation orientation) const
{
    return orientation == Qt::Horizontal ? sourceColumns_.value(section, -1) : section;
}

QVariant FieldOrderModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const int source = sourceSection(section, orientation);
    return source < 0 ? QVariant() : sourceModel()->headerData(source, orientation, role);
}

bool FieldOrderModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    const int source = sourceSection(section, orientation);
    return source >= 0 && sourceModel()->setHeaderData(source, orientation, value, role);
}

} // namespace folivar::editors
