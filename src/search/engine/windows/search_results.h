#pragma once

#include "search/engine/engine.h"

#include "shared/text_measure.h"

#include <QDialog>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QList>

class QLabel;
class QPushButton;
class QTreeView;
class QWidget;

namespace folivar {

// The results window: the tree of hits and their details, the five buttons
// (OK, Cancel, New Search, Amend Search, Print) and the hint. It decides
// nothing about searching: its buttons and mouse clicks call the engine,
// which writes the hand-off values, and the window then stays, hides or
// closes for good as the engine says.
class SearchResults final : public QDialog, public TextMeasure {
    Q_OBJECT
public:
    // Loads the window: the Print button's visibility, 95% of the screen,
    // centred, and the tree over the engine's result tree.
    explicit SearchResults(cSearchEngine& engine, QWidget* parent = nullptr);

    // The 92 pictures of the tree and of the publication types.
    static const QList<QIcon>& imageList();

    // Before the window is shown again: caption and New Search button as the
    // last display left them.
    void prepare();

    // What opens web links (the desktop's, unless a test puts in another).
    void setLinkOpener(search::LinkOpener* opener) { linkOpener_ = opener; }

    // Whether a button asked for the window to be closed for good.
    bool unloadRequested() const { return unload_; }

    // TextMeasure: the tree's width and font, which its lines are fitted to.
    // A text's width is the sum of its characters' advances, each measured
    // once: lines are fitted by measuring many texts that differ little.
    double width() const override;
    double textWidth(const QString& text) const override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void leave(cSearchEngine::Leave how);
    void ok();
    void print();
    void expandSelected();
    void followTree();

    cSearchEngine& engine_;
    QWidget* treePanel_ = nullptr;
    QTreeView* tree_ = nullptr;
    QPushButton* newSearch_ = nullptr;
    QPushButton* print_ = nullptr;
    QFont treeFont_;
    mutable QHash<char32_t, double> advances_;
    int treeWidth_ = 0;
    bool unload_ = false;
    search::DesktopLinkOpener desktopOpener_;
    search::LinkOpener* linkOpener_ = &desktopOpener_;
};

} // namespace folivar
