#pragma once

#include <QAbstractProxyModel>
#include <QList>
#include <QStringList>

namespace folivar {
class EditableGridModel;
}

namespace folivar::editors {

// The editor core's rows with their fields in the order a window's grid
// shows them: column i of this model is the field fields[i] of the core's
// grid. Rows are the same rows; edits, header captions and the core's
// resets pass through.
class FieldOrderModel : public QAbstractProxyModel {
    Q_OBJECT
public:
    FieldOrderModel(EditableGridModel& rows, const QStringList& fields, QObject* parent = nullptr);

    // The column of a field; -1 when this model does not show it.
    int columnOf(const QString& field) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role = Qt::EditRole) override;

private:
    int sourceSection(int section, Qt::Orientation orientation) const;

    QStringList fields_;
    QList<int> sourceColumns_;
};

} // namespace folivar::editors
