#pragma once

#include "child_window.h"

class QAbstractItemView;
class QListWidget;
class QModelIndex;
class QMenu;
class QTreeWidget;

namespace folivar::shell {

// One menu page: a list of entries shown as large icons (or, on the report
// pages, as one column headed "Report Name"). Double-click or Enter runs the
// selected entry through the dispatcher; Esc closes the page, which only
// hides a sub page and ends the program on the main menu.
class MenuMain : public ChildWindow {
    Q_OBJECT
public:
    // How the entries of the icon view arrange themselves.
    enum Arrange { NoArrange = 0, ArrangeLeft = 1, ArrangeTop = 2 };

    explicit MenuMain(int pageNumber, QWidget* parent = nullptr);

    int pageNumber() const { return pageNumber_; }

    // Fills the page from its description; empties it first.
    void fill(bool photosAvailable);

    int entryCount() const;
    QString entryText(int position) const;
    bool isGhosted(int position) const;
    int iconOf(int position) const;
    // 1-based; 0 when no entry is current.
    int selectedPosition() const;
    void selectEntry(int position);
    bool isReportView() const;
    QAbstractItemView* list() const { return list_; }

    void setArrange(int arrange);
    int arrange() const { return arrange_; }

    void activated() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void useReportView();
    void useList(QAbstractItemView* list);
    QModelIndex entry(int position) const;
    void addEntry(const QString& text, int icon, bool ghosted);

    int pageNumber_;
    QAbstractItemView* list_ = nullptr;
    QListWidget* icons_ = nullptr;
    QTreeWidget* report_ = nullptr;
    QMenu* mnuArrange_ = nullptr;
    int arrange_ = ArrangeTop;
};

} // namespace folivar::shell
