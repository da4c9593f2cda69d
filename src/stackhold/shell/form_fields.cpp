/*
 * Carries values between form boxes and a model without writing what nobody edited. The check box
 * keeps Null apart from No; the two delegates compare a box with the model before they write, one
 * by value and the other by the text shown. Both pass date boxes on to the date cell functions.
 */
#include "form_fields.h"

#include "shared/editable_grid_model.h"
#include "shared/grid/date_box.h"
#include "shared/grid/date_cell.h"

#include <QLineEdit>
#include <QMetaProperty>
#include <QTimer>

namespace folivar::shell {

NullableCheckBox::NullableCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent)
{
    setTristate(true);
    setCheckState(Qt::PartiallyChecked);
}

QVariant NullableCheckBox::value() const
{
    return checkState() == Qt::PartiallyChecked ? QVariant() : QVariant(checkState() == Qt::Checked);
}

void NullableCheckBox::setValue(const QVariant& value)
{
    setCheckState(value.isNull() ? Qt::PartiallyChecked : (value.toBool() ? Qt::Checked : Qt::Unchecked));
}

void NullableCheckBox::nextCheckState()
{
    // Replaces the usual three-step cycle of a tristate box: partly checked goes to ticked, then
    // cleared, then ticked. Only setValue with Null brings the partly checked state back.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

namespace {

bool sameValue(const QVariant& a, const QVariant& b)
{
    const auto empty = [](const QVariant& v) {
        return v.isNull() || (v.metaType().id() == QMetaType::QString && v.toString().isEmpty());
    };
    if (empty(a) || empty(b))
        return empty(a) == empty(b);
    if (a.metaType() == b.metaType())
        return a == b;
    // Values of different types are compared as text: the number 5 equals a typed "5", but not
    // "5.0", which counts as an edit.
    return a.canConvert<QString>() && b.canConvert<QString>() && a.toString() == b.toString();
}

} // namespace

void EditedOnlyDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<DateBox*>(editor)) {
        takeCellDate(*box, *model, index);
        return;
    }
    const QMetaProperty user = editor->metaObject()->userProperty();
    const QVariant value = user.read(editor);
    if (!sameValue(value, model->data(index, Qt::EditRole)))
        model->setData(index, value, Qt::EditRole);
}

void ShownTextDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* date = qobject_cast<DateBox*>(editor))
        showCellDate(*date, index);
    else if (auto* box = qobject_cast<QLineEdit*>(editor))
        box->setText(index.data(Qt::DisplayRole).toString());
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void ShownTextDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* date = qobject_cast<DateBox*>(editor)) {
        takeCellDate(*date, *model, index);
        return;
    }
    auto* box = qobject_cast<QLineEdit*>(editor);
    if (!box) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    const QString typed = box->text();
    // Compared with the shown text, not the stored value: an amount of 12.3456 shown as 12.35 is
    // not overwritten by its rounded form when the box is merely left.
    if (typed == index.data(Qt::DisplayRole).toString())
        return;
    // One leave of a box commits it twice (Tab, then the focus moving on): a
    // text refused a moment ago is refused again without a second box. The
    // typed text stays in the box for the librarian to mend.
    if (refusedNow_.box == box && refusedNow_.text == typed) {
        if (auto* grid = qobject_cast<EditableGridModel*>(model))
            emit grid->valueRefused(index.row(), index.column());
        return;
    }
    if (model->setData(index, typed, Qt::EditRole))
        return;
    refusedNow_ = {box, typed};
    // The refusal is remembered only until the event loop runs again, which covers the second
    // commit of the same leave. A later attempt with the same text is tried afresh and gets its
    // message again.
    QTimer::singleShot(0, this, [this] { refusedNow_ = {}; });
}

} // namespace folivar::shell
