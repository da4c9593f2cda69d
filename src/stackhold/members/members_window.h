#pragma once

#include "stackhold/shell/child_window.h"

#include "shared/editable_grid_model.h"

#include <QHash>

class QDataWidgetMapper;
class QLineEdit;
class QMenu;
class QModelIndex;
class QPlainTextEdit;
class QStandardItem;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QTreeView;

namespace folivar::members {

// "Members": finds a member by number, barcode or name (or from the tree of
// member types and categories), shows the member row on eight pages for
// editing, creates members under the next member number, deletes members
// with nothing on loan and lists a member's loans. The rules live in the
// member engine; the window binds boxes and forwards.
class Members : public shell::ChildWindow {
    Q_OBJECT
public:
    explicit Members(QWidget* parent = nullptr);

    // What the buttons, the member box's Enter and the pop-up entries do.
    void enterMemberBox();
    void findByName();
    void newMember();
    void deleteMember();
    void showIssues();
    void findFromPopup();
    void deletePopupMember();
    void openNode(const QModelIndex& node);
    // Leaving the reason box of page 6.
    void reasonLeft();

    // Adds the member and shows it; false (after a message) when the pending
    // edits or the new row cannot be written.
    bool AddNewMember(const QString& memberNo);

    bool isMemberShown() const;
    EditableGridModel& memberRow() { return *member_; }
    EditableGridModel& distribution() { return *distribution_; }
    QMenu* popupMenu() const { return popup_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeStrip(const QString& objectName);
    void buildTopStrip();
    void buildPages();
    void buildButtons();
    void buildPopup();
    void buildTree();
    void readLookUps();
    // Writes the edits of the member shown; false after a message when the
    // database refuses them (the edits stay in the boxes).
    bool saveCurrentMember();
    void LoadMember(const QString& text);
    void readMember(const QString& memberNo);
    void showMemberPanels(bool shown);
    void showReadOnlyBoxes();
    QStandardItem* addNode(QStandardItem* parent, const QString& key, const QString& text);

    EditableGridModel* member_ = nullptr;
    EditableGridModel* distribution_ = nullptr;
    QDataWidgetMapper* boxes_ = nullptr;
    QHash<QString, QLineEdit*> readOnly_;  // shown from the row, never written by the window's boxes
    QLineEdit* memberBox_ = nullptr;
    QLineEdit* surname_ = nullptr;
    QPlainTextEdit* reason_ = nullptr;
    QWidget* namePanel_ = nullptr;
    QWidget* memberArea_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QTableView* distributionGrid_ = nullptr;
    QTreeView* tree_ = nullptr;
    QStandardItemModel* nodes_ = nullptr;
    QHash<QString, QStandardItem*> nodeKeys_;
    QMenu* popup_ = nullptr;
    QList<QWidget*> lookUps_;
};

} // namespace folivar::members
