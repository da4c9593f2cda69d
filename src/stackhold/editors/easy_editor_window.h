#pragma once

#include "editor_core.h"
#include "editor_grid_view.h"

#include "search/engine/web_link.h"
#include "shared/grid/grid_layout.h"
#include "stackhold/shell/child_window.h"

#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QAction;

namespace folivar {
class CodeComboBox;
class cSearchEngine;
namespace fastcat {
class RecordDialogs;
}
} // namespace folivar

namespace folivar::editors {

class FieldOrderModel;
class NotesBox;

// The easy editor "Easy Cataloging": one record at a time in a grid of
// subfield descriptions and values, with the record's master record, web
// link and reading ages above it. A thin window over the editor core: it
// shows what the core tells it and hands every action to the core.
class VuruViv : public shell::ChildWindow, public EditorView {
    Q_OBJECT
public:
    VuruViv(std::unique_ptr<fastcat::RecordDialogs> dialogs, cSearchEngine& engine, StockHandOff openStock,
            QWidget* parent = nullptr);
    ~VuruViv() override;

    EditorCore& core() { return *core_; }
    // What starts a web link (the desktop's by default); the window does not own it.
    void setLinkOpener(search::LinkOpener* opener) { linkOpener_ = opener; }

    void activated() override;

    // EditorView
    void showNumber(const QString& text) override;
    void showRecord(const QString& description, const HeaderValues& header) override;
    void showPanels(bool shown) override;
    void enableRecordCommands() override;
    void setCurrentCell(int row, const QString& field) override;
    void focusGrid() override;
    void focusNumber() override;
    void showLoadedNode(const QString&) override {}
    void showRowLinks(const RowLinks& links) override;
    void setBusyPointer(bool busy) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeTopBar();
    QWidget* makeReadingAgePanel(QWidget* topBar);
    QWidget* makeGridPanel();
    QWidget* makeButtonBar();
    void makePopupMenu();
    void makeNotesBox();
    void reportHeader();
    void openWebLink();
    void toggleExtras();
    void openNotesBox();
    void placeReadingAgePanel();
    void layOutGrid();
    void placeLinkIcon(int row);
    int valueColumn() const;
    int currentGridColumn() const;

    std::unique_ptr<fastcat::RecordDialogs> dialogs_;
    search::DesktopLinkOpener desktopOpener_;
    search::LinkOpener* linkOpener_ = &desktopOpener_;
    std::unique_ptr<EditorCore> core_;
    FieldOrderModel* rows_ = nullptr;
    GridLayout layout_;
    BusyPointer busyPointer_;

    QWidget* topBar_ = nullptr;
    QLineEdit* numberBox_ = nullptr;
    CodeComboBox* typeBox_ = nullptr;
    QLineEdit* masterBox_ = nullptr;
    QPlainTextEdit* isbdBox_ = nullptr;
    QLabel* linkLabel_ = nullptr;
    QLineEdit* linkBox_ = nullptr;
    QWidget* readingAgePanel_ = nullptr;
    QLabel* readingAgeLabel_ = nullptr;
    QLineEdit* readFromBox_ = nullptr;
    QLineEdit* readToBox_ = nullptr;
    QWidget* gridPanel_ = nullptr;
    QWidget* splitter_ = nullptr;
    QTableView* grid_ = nullptr;
    QWidget* linkIcon_ = nullptr;
    NotesBox* notesBox_ = nullptr;
    QProgressBar* notesGauge_ = nullptr;
    QMenu* popup_ = nullptr;
    QList<QPushButton*> recordButtons_;  // "&Stock", "&Link", "&Delete", "&Copy"
    QList<QAction*> recordItems_;        // "Copy From ...", "Stock ..."
    QPushButton* xrefButton_ = nullptr;
    QPushButton* linkButton_ = nullptr;
};

} // namespace folivar::editors
