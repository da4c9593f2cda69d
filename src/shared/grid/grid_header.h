#pragma once

#include "shared/grid/grid_layout.h"

#include <QHeaderView>
#include <QList>
#include <QMetaObject>

namespace folivar {

// The horizontal header of a grid window's grid: its sections are the header
// buttons. It holds what LayoutGrid decided (captions, fields, the widths of
// the data columns, which columns show) and puts it back whenever the model
// brings sections anew: another model attached, a model emptied and refilled.
// Captions and fields are written into the model's horizontal header data
// (Qt::DisplayRole and GridFieldRole) of columns 1 to n.
class GridHeader : public QHeaderView {
    Q_OBJECT

public:
    explicit GridHeader(QWidget* parent = nullptr);

    // The data columns 1 to n, left to right (element 0 is column 1).
    void setColumns(const QList<GridColumn>& columns);
    void setShowColumnZero(bool show);
    // Widths of the data columns 1 to n (element 0 is column 1), in pixels.
    void setColumnWidths(const QList<int>& widths);
    // Shares the grid's width among the data columns by weight, as
    // LayoutGrid tells, none narrower than its caption (but a column of no
    // weight): the wider columns give up what that takes. A grid that is not shown may not have its final size yet: it
    // shares its width again as it is shown, unless a column was given a
    // width in between.
    void shareWidth();
    // Changes the caption of data column `column` (1 to n).
    void setCaption(int column, const QString& caption);

    int dataColumns() const { return int(m_columns.size()); }
    QString fieldName(int column) const;

    void setModel(QAbstractItemModel* model) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applySections();
    void writeHeaderData();
    void keepWidth(int logicalIndex, int newSize);

    QList<GridColumn> m_columns;
    QList<int> m_widths; // -1 while LayoutGrid has given no width
    bool m_showColumnZero = false;
    bool m_applying = false;
    bool m_shareWhenShown = false;
    QList<QMetaObject::Connection> m_modelConnections;
};

} // namespace folivar
