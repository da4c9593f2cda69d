/*
 * Opens, fills and reads the editor of a grid's cell: a DateBox for dates, Qt's usual editor
 * otherwise. setModelData notes in refusedNow_ whether the value was refused, and eventFilter
 * reads that after committing on Tab. A refused text that the model wants corrected waits in
 * refused_ and refusedAt_ until setEditorData puts it in the reopened editor.
 */
#include "cell_editor.h"

#include "date_box.h"
#include "date_cell.h"
#include "shared/editable_grid_model.h"

#include <QAbstractItemView>
#include <QKeyEvent>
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
    // The refused text is shown once: its place is cleared so that a later edit of the cell starts
    // from the model's value.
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
        refusedNow_ = !takeCellDate(*box, *model, index);
        // A date the box refused was told by the box; the grid's window
        // hears it as every refused value, and stays open over it.
        if (refusedNow_)
            if (auto* grid = qobject_cast<EditableGridModel*>(model))
                emit grid->valueRefused(index.row(), index.column());
        return;
    }
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    refusedNow_ = !model->setData(index, line->text(), Qt::EditRole);
    const auto* grid = qobject_cast<const EditableGridModel*>(model);
    if (!refusedNow_ || !grid || !grid->keepsRefusedText(index))
        return;
    refused_ = line->text();
    refusedAt_ = index;
    // The view has yet to close this editor, so the reopening waits for the event loop. The
    // persistent index follows the cell if rows move meanwhile and turns invalid if its row is
    // removed.
    QTimer::singleShot(0, view_, [view = view_, at = refusedAt_] {
        if (!at.isValid())
            return;
        view->setCurrentIndex(at);
        view->edit(at);
    });
}

bool CellEditor::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            // The view runs setModelData before commitData returns, so the flag is ready for the
            // hint below. It is cleared first because the branch for other editors leaves it
            // untouched.
            refusedNow_ = false;
            emit commitData(editor);
            const EndEditHint next = key == Qt::Key_Tab ? EditNextItem : EditPreviousItem;
            emit closeEditor(editor, refusedNow_ ? NoHint : next);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace folivar
