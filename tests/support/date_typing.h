#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace folivar::test {

// Types into a box as the librarian does: a click on the date shown, the
// text, then Enter.
inline void typeIntoBox(QLineEdit* box, const QString& text)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(12, box->height() / 2));
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    QApplication::processEvents();
}

// The ways a librarian comes to type into a grid cell.
enum class CellEntry {
    KeyOnCell,             // the first key typed on the cell opens its editor
    EditKey,               // F2, then the text
    DoubleClickThenClick,  // a double click opens the editor, a click in it, then the text
};

inline const char* entryName(CellEntry entry)
{
    switch (entry) {
    case CellEntry::KeyOnCell:
        return "key on the cell";
    case CellEntry::EditKey:
        return "F2";
    case CellEntry::DoubleClickThenClick:
        return "double click, click";
    }
    return "";
}

// The editor open in the grid, if any.
inline QLineEdit* cellEditor(QTableView* grid)
{
    for (QLineEdit* editor : grid->viewport()->findChildren<QLineEdit*>())
        if (editor->isVisible())
            return editor;
    return nullptr;
}

// Opens the cell's own editor the given way and types the text into it; the
// editor, still open.
inline QLineEdit* openAndType(QTableView* grid, const QModelIndex& index, const QString& text, CellEntry entry)
{
    grid->setFocus();
    grid->setCurrentIndex(index);
    QString rest = text;
    switch (entry) {
    case CellEntry::KeyOnCell:
        QTest::keyClicks(grid, text.left(1));
        rest = text.mid(1);
        break;
    case CellEntry::EditKey:
        QTest::keyClick(grid, Qt::Key_F2);
        break;
    case CellEntry::DoubleClickThenClick: {
        // A double click reaches a widget as a click, then the double click.
        const QPoint centre = grid->visualRect(index).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
        if (QLineEdit* editor = cellEditor(grid))
            QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(12, editor->height() / 2));
        break;
    }
    }
    QLineEdit* editor = cellEditor(grid);
    if (editor)
        QTest::keyClicks(editor, rest);
    return editor;
}

// The same, ended with Enter; false when no editor opened.
inline bool typeIntoCell(QTableView* grid, const QModelIndex& index, const QString& text, CellEntry entry)
{
    QLineEdit* editor = openAndType(grid, index, text, entry);
    if (!editor)
        return false;
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

} // namespace folivar::test
