#pragma once

#include <QCheckBox>
#include <QStyledItemDelegate>
#include <QVariant>

namespace folivar::shell {

// A check box bound to a Yes/No column that may be Null: Null shows partly
// checked and stays Null until the box is ticked or cleared; a click then
// turns it between ticked and cleared. Its user property is the value.
class NullableCheckBox : public QCheckBox {
    Q_OBJECT
    Q_PROPERTY(QVariant value READ value WRITE setValue USER true)
public:
    explicit NullableCheckBox(const QString& text, QWidget* parent = nullptr);

    QVariant value() const;
    void setValue(const QVariant& value);

protected:
    void nextCheckState() override;
};

// The delegate of a form's QDataWidgetMapper: a box hands its value to the
// model only when it differs from the model's (Null and an empty text
// alike), so a store writes only the boxes that were edited. Date boxes are
// bound as grid cells' dates are (date_cell.h).
class EditedOnlyDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

// The delegate of a form's QDataWidgetMapper whose text boxes show a column
// as the grid shows it (a short date, an amount with two decimals) and hand
// the model only a text that was changed, which it reads as typed; after a
// refused text the box keeps what was typed. Date boxes are bound as grid
// cells' dates are (date_cell.h); other boxes as usual.
class ShownTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    struct Refused {
        const QWidget* box = nullptr;
        QString text;
    };
    mutable Refused refusedNow_;
};

} // namespace folivar::shell
