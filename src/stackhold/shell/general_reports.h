#pragma once

#include "child_window.h"
#include "general_reports_model.h"

#include "shared/grid/grid_layout.h"

class QAction;
class QDataWidgetMapper;
class QMenu;
class QTableView;

namespace folivar::shell {

// "General Reports": the library's own reports (REPORTS), each a template
// with a selection formula under a category and a caption. The grid's
// current row is the report the toolbar's Preview and Print run. The rows
// can be edited in the grid and in the boxes below it, added in the grid's
// last row, copied with the copy button and deleted with the Delete key after
// a confirmation; the Filter menu shows every row or one category's, and the
// header buttons sort.
class GeneralReports : public ChildWindow {
    Q_OBJECT
public:
    explicit GeneralReports(QWidget* parent = nullptr);

    GeneralReportsModel& model() { return *model_; }
    QTableView* grid() const { return grid_; }
    // The hidden pop-up menu "Filter" that the right mouse button and the
    // toolbar's Filter and Find open.
    QMenu* popupMenu() const { return popup_; }

    // The pop-up menu's entries, the header buttons (grid columns 1 to 4)
    // and the copy button.
    void selectAll();
    void selectCategory(const QString& category);
    void sortByColumn(int column);
    void copyCurrentReport();

    void activated() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPanel();
    void buildPopup();
    void fillCategories();
    void showRows(const UserReportSelection& selection, int column);
    void makeCurrent(int row, int column);
    void registerCurrentReport();
    void deleteCurrentReport();

    GeneralReportsModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QWidget* picture2_ = nullptr;
    QDataWidgetMapper* boxes_ = nullptr;
    QMenu* popup_ = nullptr;
    QAction* selectAll_ = nullptr;
    QMenu* categories_ = nullptr;
    GridLayout layout_;
};

} // namespace folivar::shell
