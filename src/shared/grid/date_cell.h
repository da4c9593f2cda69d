#pragma once

#include <QStyledItemDelegate>

class QAbstractItemModel;
class QModelIndex;

namespace folivar {

class DateBox;

// Dates in grid cells and in boxes bound to a model's cells, all edited in a
// DateBox. A cell holds dates when its model says so (EditableGridModel's
// HoldsDatesRole) or its value is a date.
bool holdsDates(const QModelIndex& index);

// A grid cell's date editor, named after its column's caption; it reads what
// was typed when the grid takes the cell.
DateBox* makeDateCellEditor(QWidget* parent, const QModelIndex& index);

// Shows the cell's date (the day of a date and time) in the box.
void showCellDate(DateBox& box, const QModelIndex& index);

// Hands the box's date to the cell when it is another day than the cell
// holds, or empties the cell; a date and time column takes the day typed
// with no time of day. A text that is no date is refused by the box, once,
// and the cell keeps its value. False when the box or the model refused it.
bool takeCellDate(DateBox& box, QAbstractItemModel& model, const QModelIndex& index);

// The delegate of a grid whose columns have no editor of their own: its date
// cells are edited in a DateBox, the others as Qt edits them.
class DateCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

} // namespace folivar
