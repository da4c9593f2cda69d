#pragma once

#include "editor_core.h"
#include "editor_grid_view.h"
#include "editor_view.h"

#include "shared/grid/grid_layout.h"
#include "stackhold/fastcat/windows/widget_record_dialogs.h"
#include "stackhold/shell/child_window.h"

#include <QHash>

#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace folivar {
class CodeComboBox;
}

namespace folivar::editors {

class NotesBox;

// The classic MARC editor "Cataloguing": the record's raw CAT rows in the
// grid TDBGridS1, its ISBD text and type above, and on the left the tree
// TreeView1 of the records loaded here and of the MARC areas, through which
// the grid narrows to one area or tag. The window only shows: every action
// goes to its EditorCore, which tells it what to show through EditorView.
class CataloguingUBound : public shell::ChildWindow, public EditorView {
    Q_OBJECT
public:
    explicit CataloguingUBound(QWidget* parent = nullptr);
    ~CataloguingUBound() override;

    EditorCore& core() { return *core_; }
    QTableView* grid() const { return grid_; }

    // Row height and the grid cell kept while another window was in front;
    // the main toolbar stays as the window before left it.
    void activated() override;

    // EditorView
    void showNumber(const QString& text) override;
    void showRecord(const QString& description, const HeaderValues& header) override;
    void showPanels(bool shown) override;
    void enableRecordCommands() override;
    void setCurrentCell(int row, const QString& field) override;
    void focusGrid() override;
    void focusNumber() override;
    void showLoadedNode(const QString& brn) override;
    void showRowLinks(const RowLinks& links) override;
    void setBusyPointer(bool busy) override;

protected:
    // Whatever closes the window (E&xit, the frame at program end) stores the
    // pending PUBS row; the records are saved by E&xit alone.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildTopBar();
    QWidget* buildTreePanel();
    QWidget* buildGridPanel();
    QWidget* buildButtonBar();
    void buildPopup(QWidget* topBar);
    void addNode(const QString& key, const QString& text, const QString& parentKey, int image, int selectedImage);
    void placeRefreshButton();
    void widenTree();
    void fitTreeToLabels();
    void setTreeWidth(int width);
    // The grid column (the model's) of a field; -1 for none.
    int columnOf(const QString& field) const;
    int rowHeight() const;
    int currentRow() const;
    int currentColumn() const;

    fastcat::WidgetRecordDialogs dialogs_;
    std::unique_ptr<EditorCore> core_;
    GridLayout layout_;
    QWidget* treePanel_ = nullptr;
    QWidget* splitter_ = nullptr;
    QWidget* gridPanel_ = nullptr;
    QLabel* keyLabel_ = nullptr;
    QLineEdit* number_ = nullptr;
    CodeComboBox* types_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QHash<QString, QTreeWidgetItem*> nodes_;
    QTableView* grid_ = nullptr;
    QPushButton* refresh_ = nullptr;
    QLabel* linkIcon_ = nullptr;
    NotesBox* notes_ = nullptr;
    QHash<QString, QPushButton*> buttons_;
    QMenu* popup_ = nullptr;
    QList<QAction*> popupItems_;
    BusyPointer busyPointer_;
    bool laidOut_ = false;
};

} // namespace folivar::editors
