/*
 * Moves text between line boxes and cells by the display role, and leaves other editors to
 * QStyledItemDelegate.
 */
#include "box_delegate.h"

#include <QLineEdit>

namespace folivar {

void BoxDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QLineEdit*>(editor)) {
        box->setText(index.data(Qt::DisplayRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void BoxDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* box = qobject_cast<QLineEdit*>(editor);
    if (!box) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // A cell holding 2.348 and shown as 2.35 keeps 2.348 when its box is left untouched.
    if (box->text() == index.data(Qt::DisplayRole).toString())
        return;
    if (!model->setData(index, box->text()))
        setEditorData(editor, index);
}

} // namespace folivar
