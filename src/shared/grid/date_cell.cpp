/*
 * Gives delegates one shared way to edit date cells, which DateCellDelegate applies as it stands.
 * makeDateCellEditor builds the box, showCellDate fills it, and takeCellDate reads it and writes
 * to the model.
 */
#include "date_cell.h"

#include "date_box.h"

#include "platform/db/sql.h"
#include "shared/editable_grid_model.h"

namespace folivar {

namespace {

bool isDateValue(const QVariant& value)
{
    const int type = value.metaType().id();
    return type == QMetaType::QDate || type == QMetaType::QDateTime;
}

QDate dayOf(const QVariant& value)
{
    return value.isNull() || !value.isValid() ? QDate() : db::readDate(value);
}

} // namespace

bool holdsDates(const QModelIndex& index)
{
    // The role is asked as well as the value for the sake of empty cells, whose value has no date
    // type to go by.
    return index.data(EditableGridModel::HoldsDatesRole).toBool() || isDateValue(index.data(Qt::EditRole));
}

DateBox* makeDateCellEditor(QWidget* parent, const QModelIndex& index)
{
    auto* box = new DateBox(parent, DateBox::Emptiness::Allowed, DateBox::Reading::WhenAsked);
    box->setCaption(index.model()->headerData(index.column(), Qt::Horizontal).toString());
    return box;
}

void showCellDate(DateBox& box, const QModelIndex& index)
{
    box.setDate(dayOf(index.data(Qt::EditRole)));
}

bool takeCellDate(DateBox& box, QAbstractItemModel& model, const QModelIndex& index)
{
    // This has to come before date(): a refused text is replaced by the box's last date, which
    // would then pass for the one typed.
    if (!box.takeTypedText())
        return false;
    const QDate typed = box.date();
    // A cell of 17 Dec 2026 14:30 whose box still reads 17 Dec 2026 is not written, and so keeps
    // its 14:30. An empty box over an empty cell also ends here.
    if (typed == dayOf(index.data(Qt::EditRole)))
        return true;
    return model.setData(index, typed.isValid() ? QVariant(typed) : QVariant(), Qt::EditRole);
}

QWidget* DateCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (holdsDates(index))
        return makeDateCellEditor(parent, index);
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void DateCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<DateBox*>(editor))
        showCellDate(*box, index);
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void DateCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<DateBox*>(editor))
        takeCellDate(*box, *model, index);
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace folivar
