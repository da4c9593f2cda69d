#pragma once

#include <QPersistentModelIndex>
#include <QString>
#include <QStyledItemDelegate>

class QAbstractItemView;

namespace folivar {

// The editor of a grid window's cell. A value the model refuses closes the
// editor on the cell's old value, unless the model keeps the refused text in
// the cell for correction (a text too long): that text is reopened in the
// editor after the model's message. Tab and Shift+Tab move on only when the
// cell took what was typed. A cell that takes no more than a number of
// characters cuts off what is typed or pasted beyond them (0: no limit).
// Dates are edited as every date is (date_cell.h).
class CellEditor : public QStyledItemDelegate {
public:
    CellEditor(QAbstractItemView* view, int length);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QAbstractItemView* view_;
    int length_;
    mutable bool refusedNow_ = false;  // the last value handed to the model was refused
    mutable QString refused_;
    mutable QPersistentModelIndex refusedAt_;
};

} // namespace folivar
