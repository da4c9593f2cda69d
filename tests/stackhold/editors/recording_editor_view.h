/*
 * Gives editor tests a view and a status display without widgets, so that what the core says can
 * be compared as plain text. The view logs part of the calls as lines in one list and keeps the
 * rest as last values in public fields, so a test can check both the sequence and the final state.
 * The status display logs its changes and also hands the latest text and colour back through its
 * getters.
 */
#pragma once

#include "stackhold/editors/editor_view.h"

#include "shared/status_label.h"

#include <QStringList>

namespace folivar::test {

// Stands in for an editor window: records, in order, what the core told it.
class RecordingEditorView final : public editors::EditorView {
public:
    // Number, panel, cell and focus calls are logged here. Header, node, row link and command
    // calls leave no line, so their place in the sequence can't be read from this list.
    QStringList told;
    QString number;
    QString description;
    editors::HeaderValues header;
    bool panels = false;
    bool commandsEnabled = false;
    QStringList nodes;  // "Loaded BRNS", in the order added
    QString selectedNode;

    void showNumber(const QString& text) override
    {
        number = text;
        told << QStringLiteral("number ") + text;
    }
    void showRecord(const QString& text, const editors::HeaderValues& values) override
    {
        description = text;
        header = values;
    }
    void showPanels(bool shown) override
    {
        panels = shown;
        told << (shown ? QStringLiteral("panels shown") : QStringLiteral("panels hidden"));
    }
    void enableRecordCommands() override { commandsEnabled = true; }
    void setCurrentCell(int row, const QString& field) override
    {
        told << QStringLiteral("cell %1 %2").arg(row).arg(field);
    }
    void focusGrid() override { told << QStringLiteral("focus grid"); }
    void focusNumber() override { told << QStringLiteral("focus number"); }
    void showLoadedNode(const QString& brn) override
    {
        // A record told twice keeps its first place, but the selection still moves: 1, 2, 1 gives
        // nodes 1, 2 with 1 selected.
        if (!nodes.contains(brn))
            nodes << brn;
        selectedNode = brn;
    }
    void setBusyPointer(bool) override {}
    void showRowLinks(const editors::RowLinks& shown) override { links = shown; }
    editors::RowLinks links;
};

// The busy label: each change as "red text" or "green text".
class RecordingStatus final : public StatusDisplay {
public:
    QStringList steps;
    void showStatus(const QString& text, int colour) override
    {
        text_ = text;
        colour_ = colour;
        // Any third colour becomes "? ", so it can't pass for green or red in a comparison.
        steps << (colour == StatusGreen ? QStringLiteral("green ") : colour == StatusRed ? QStringLiteral("red ")
                                                                                           : QStringLiteral("? "))
                     + text;
    }
    QString statusText() const override { return text_; }
    int statusColour() const override { return colour_; }

private:
    QString text_;
    int colour_ = 0;
};

} // namespace folivar::test
