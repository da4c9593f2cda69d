#pragma once

#include <QStyledItemDelegate>

namespace folivar {

// Binds line boxes to the cells of a grid model as the grid shows them:
// a box shows the cell's displayed text (a date as "17 Dec 2026", an amount
// with two decimals) and hands back only a text the user changed, so an
// amount shown rounded keeps its decimals. A text the model refuses is told
// once: the box then shows what the cell kept. Other editors bind as usual.
class BoxDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

} // namespace folivar
