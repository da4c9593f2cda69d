#pragma once

#include "shared/grid/grid_layout.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTableView;

namespace folivar {
class cSearchEngine;
class EditableGridModel;
}

namespace folivar::bespeaks {

enum class BespeakList;

// "Bespeaks": a member's reservations of titles, listed, added, edited and
// purged. Both programs show it inside their main window.
class Bespeaks : public QWidget {
    Q_OBJECT
public:
    explicit Bespeaks(cSearchEngine& engine, QWidget* parent = nullptr);

    // The member box's key handler; the circulation desk calls it with 13
    // (Enter) after writing its member into Text2.
    void Text2_KeyPress(int keyAscii);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showList(BespeakList form);
    void memberEntry();
    void findMember();
    void titleEntry();
    void findTitle();
    void reserveTitle();
    void purge();
    bool confirmDelete();

    cSearchEngine& engine_;
    QLineEdit* member_;
    QLineEdit* memberName_;
    QLineEdit* title_;
    QLineEdit* isbd_;
    QPushButton* reserve_;
    QTableView* grid_;
    EditableGridModel* model_;
    GridLayout layout_;
};

} // namespace folivar::bespeaks
