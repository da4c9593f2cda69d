#include "cell_editor.h"

#include "date_box.h"
#include "date_cell.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTimer>

namespace folivar {

CellEditor::CellEditor(QAbstractItemView* view, int length) : QStyledItemDelegate(view), view_(view), length_(length) {}

QWidget* CellEditor::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (holdsDates(index))
        return makeDateCellEditor(parent, index);
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && length_ > 0)
        line->setMaxLength(length_);
    return editor;
}

void CellEditor::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<DateBox*>(editor)) {
        showCellDate(*box, index);
        return;
    }
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line && refusedAt_ == index) {
        line->setText(refused_);
        refusedAt_ = QPersistentModelIndex();
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void CellEditor::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<DateBox*>(editor)) {
        takeCellDate(*box, *model, index);
        return;
    }
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    if (model->setData(index, line->text(), Qt::EditRole))
        return;
    refused_ = line->text();
    refusedAt_ = index;
    QTimer::singleShot(0, view_, [view = view_, at = refusedAt_] {
        if (!at.isValid())
            return;
        view->setCurrentIndex(at);
        view->edit(at);
    });
}

} // namespace folivar
