#pragma once

#include <QPersistentModelIndex>
#include <QString>
#include <QStyledItemDelegate>

class QAbstractItemView;

namespace folivar {

// The editor of a grid window's cell: what the model refuses stays typed in
// the cell, reopened for correction after the model's message, and a cell
// that takes no more than a number of characters cuts off what is typed or
// pasted beyond them (0: no limit). Dates are edited as every date is
// (date_cell.h).
class CellEditor : public QStyledItemDelegate {
public:
    CellEditor(QAbstractItemView* view, int length);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    QAbstractItemView* view_;
    int length_;
    mutable QString refused_;
    mutable QPersistentModelIndex refusedAt_;
};

} // namespace folivar
