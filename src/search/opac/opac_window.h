#pragma once

#include <QWidget>

class QTreeWidget;

namespace folivar {
class cSearchEngine;
}

namespace folivar::opac {

// The one window of the public catalogue: the visitor clears the list, adds
// the copies of a record found by searching, or leaves. It fills the screen,
// has no close box and cannot be closed any other way than by its exit
// button, nor minimised.
class OPAC : public QWidget {
    Q_OBJECT
public:
    explicit OPAC(cSearchEngine& engine, QWidget* parent = nullptr);

    QTreeWidget* list() const { return list_; }

    void clearList();
    void addBySearching();
    void exitOpac();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillScreen();
    void shareColumns();

    cSearchEngine& engine_;
    QWidget* panel2_ = nullptr;
    QTreeWidget* list_ = nullptr;
    int splitterDrag_ = 0;
    bool leaving_ = false;
};

} // namespace folivar::opac
