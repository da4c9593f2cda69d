#pragma once

#include <QString>

namespace folivar::editors {

// The values of the record's PUBS row that an editor window shows above its
// grid: the type in both editors, the rest in the easy editor only.
struct HeaderValues {
    QString pubType;
    QString masterBRN;
    QString hyperLink;
    QString readFrom;
    QString readTo;

    bool operator==(const HeaderValues&) const = default;
};

// How the current row stands towards authorities: whether "X&Ref" and
// "&Link" are enabled, the classic value column's caption (the subfield's
// label; empty: keep the caption), and the row beside which the link icon
// stands (-1: hidden).
struct RowLinks {
    bool linkable = false;
    QString valueCaption;
    int iconRow = -1;

    bool operator==(const RowLinks&) const = default;
};

// What the editor core tells its window to show. The window only shows; it
// hands every user action to the core and keeps no record state of its own.
class EditorView {
public:
    virtual ~EditorView() = default;

    // The number box (the BRN box) takes this text.
    virtual void showNumber(const QString& text) = 0;
    // The description box and the header boxes show the record's PUBS row
    // (empty values when the window holds no record).
    virtual void showRecord(const QString& description, const HeaderValues& header) = 0;
    // Shows or hides the grid with its panel and splitter (the classic
    // editor: its tree panel too).
    virtual void showPanels(bool shown) = 0;
    // Enables "&Stock", "&Link", "&Delete", "&Copy" and the pop-up's "Stock ...".
    virtual void enableRecordCommands() = 0;
    // Makes a grid cell current; row -1 keeps the current row, an empty
    // field the current column.
    virtual void setCurrentCell(int row, const QString& field) = 0;
    virtual void focusGrid() = 0;
    virtual void focusNumber() = 0;
    // The classic tree: adds the record's node "BRN " + brn under
    // "Loaded BRNS" when it is missing, then selects it (not a click).
    virtual void showLoadedNode(const QString& brn) = 0;
    virtual void showRowLinks(const RowLinks& links) = 0;
    // The hourglass while the core works.
    virtual void setBusyPointer(bool busy) = 0;
};

} // namespace folivar::editors
