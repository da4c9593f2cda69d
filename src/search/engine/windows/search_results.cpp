/*
 * Shows the engine's result tree and turns clicks and keys into engine calls. The model and the
 * view follow each other: the model's signals open and select rows, and the view's signals write
 * the user's changes back to the nodes. The constructor wires this up once; prepare() then brings
 * the caption, the New Search button and the view into line with the engine. The leaving actions
 * ask the engine for an answer, and leave() either stays or ends the dialog, keeping in unload_
 * whether the answer was Unload.
 */
#include "search_results.h"

#include "results_printer.h"

#include "search/engine/record_pictures.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>
#include <QVBoxLayout>

namespace folivar {

namespace {

constexpr int kButtonPanel = 53;  // 795 twips

QPushButton* button(const QString& caption, int index, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QStringLiteral("Command1(%1)").arg(index));
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Built on the first call and then shared. Picture number n sits at position n - 1. The
// application object must exist by then, since QPixmap depends on it.
const QList<QIcon>& SearchResults::imageList()
{
    static const QList<QIcon> pictures = [] {
        QList<QIcon> list;
        for (int number = 1; number <= search::kRecordTypePictures; ++number)
            list.append(QIcon(QPixmap::fromImage(search::RecordTypePicture(number))));
        return list;
    }();
    return pictures;
}

SearchResults::SearchResults(cSearchEngine& engine, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      engine_(engine)
{
    setObjectName(QStringLiteral("SearchResults"));
    setWindowTitle(QStringLiteral("Search Results"));
    setModal(true);

    // Takes 95 percent of the free screen area and centres it: on 2000 by 1000 pixels the window
    // is 1900 by 950, with margins of 50 and 25.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize size(int(screen.width() * 0.95), int(screen.height() * 0.95));
    resize(size);
    move(screen.x() + (screen.width() - size.width()) / 2, screen.y() + (screen.height() - size.height()) / 2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    treePanel_ = new QWidget(this);
    treePanel_->setObjectName(QStringLiteral("Picture2"));
    auto* treeLayout = new QVBoxLayout(treePanel_);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    tree_ = new QTreeView(treePanel_);
    tree_->setObjectName(QStringLiteral("TreeView1"));
    tree_->setHeaderHidden(true);
    tree_->setIconSize(QSize(16, 16));
    // A double-click runs expandSelected() instead; with the view's own toggling on, both would
    // act on the same node.
    tree_->setExpandsOnDoubleClick(false);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setUniformRowHeights(true);
    treeLayout->addWidget(tree_);
    layout->addWidget(treePanel_, 1);

    auto* buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("Picture1"));
    buttons->setFixedHeight(kButtonPanel);
    auto* row = new QHBoxLayout(buttons);
    newSearch_ = button(QStringLiteral("&New Search"), 2, buttons);
    QPushButton* amend = button(QStringLiteral("&Amend Search"), 3, buttons);
    QPushButton* okButton = button(QStringLiteral("&OK"), 0, buttons);
    okButton->setDefault(true);
    QPushButton* cancel = button(QStringLiteral("&Cancel"), 1, buttons);
    print_ = button(QStringLiteral("&Print"), 4, buttons);
    auto* hint = new QLabel(QStringLiteral("Click to highlight; double-click to expand on the selected item. Right click to "
                                           "display full ISBD.  Select OK to select item.  "),
                            buttons);
    hint->setObjectName(QStringLiteral("Label1"));
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128);"));
    for (QWidget* w : {static_cast<QWidget*>(newSearch_), static_cast<QWidget*>(amend), static_cast<QWidget*>(okButton),
                       static_cast<QWidget*>(cancel), static_cast<QWidget*>(print_)})
        row->addWidget(w);
    row->addWidget(hint, 1);
    layout->addWidget(buttons);
    // Tab starts from OK and Cancel, although New Search and Amend Search stand left of them.
    setTabOrder(okButton, cancel);
    setTabOrder(cancel, newSearch_);
    setTabOrder(newSearch_, amend);
    setTabOrder(amend, print_);

    print_->setVisible(PrintButtonShown());
    treeFont_ = tree_->font();
    // Worked out from the planned size, because the view has no final width before it is laid out.
    // A 1900-pixel window with a frame of 1 and an indentation of 20 leaves 1878.
    treeWidth_ = size.width() - 2 * tree_->frameWidth() - tree_->indentation();

    search::ResultTree& model = engine_.resultTree();
    // Picture numbers start at 1; a number outside the list gives an empty icon.
    model.setPictureSource([](int picture) {
        const QList<QIcon>& list = imageList();
        return picture >= 1 && picture <= list.size() ? list[picture - 1] : QIcon();
    });
    tree_->setModel(&model);
    connect(&model, &search::ResultTree::expansionChanged, tree_, [this](const QModelIndex& index, bool open) {
        tree_->setExpanded(index, open);
    });
    connect(&model, &search::ResultTree::selectionChanged, tree_, [this](search::ResultNode* node) {
        const QModelIndex index = engine_.resultTree().indexOf(node);
        // This handler and the one for currentChanged both compare before they act, so that view
        // and model do not keep answering each other.
        if (tree_->currentIndex() != index)
            tree_->setCurrentIndex(index);
    });
    // setModel() gives the view a new selection model, so this connection has to come after it.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        search::ResultTree& tree = engine_.resultTree();
        if (search::ResultNode* node = tree.nodeAt(current); node != tree.selected())
            tree.select(node);
    });
    // Keeps the node's state in step with the view, so that followTree() can open the same nodes
    // again later.
    connect(tree_, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (search::ResultNode* node = engine_.resultTree().nodeAt(index))
            node->expanded = true;
    });
    connect(tree_, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (search::ResultNode* node = engine_.resultTree().nodeAt(index))
            node->expanded = false;
    });
    connect(tree_, &QTreeView::doubleClicked, this, &SearchResults::expandSelected);
    // Key presses arrive at the tree and mouse presses at its viewport, so both are watched.
    tree_->installEventFilter(this);
    tree_->viewport()->installEventFilter(this);

    connect(okButton, &QPushButton::clicked, this, &SearchResults::ok);
    connect(cancel, &QPushButton::clicked, this, [this] { leave(engine_.resultsCancel()); });
    connect(newSearch_, &QPushButton::clicked, this, [this] { leave(engine_.resultsNewSearch()); });
    connect(amend, &QPushButton::clicked, this, [this] { leave(engine_.resultsAmendSearch()); });
    connect(print_, &QPushButton::clicked, this, &SearchResults::print);
}

// Hides QWidget::width(): a plain width() in this class means the room for a line in the tree.
double SearchResults::width() const
{
    return treeWidth_;
}

// Adds up the widths of single characters, each measured once and then kept in advances_, so
// kerning between neighbours is not counted. The kept widths hold for treeFont_ alone; a change of
// font would have to empty them. Going through UCS-4 keeps a character made of two UTF-16 units
// whole.
double SearchResults::textWidth(const QString& text) const
{
    double width = 0;
    for (const char32_t c : text.toUcs4()) {
        auto found = advances_.constFind(c);
        if (found == advances_.constEnd())
            found = advances_.insert(c, QFontMetricsF(treeFont_).horizontalAdvance(QString::fromUcs4(&c, 1)));
        width += *found;
    }
    return width;
}

void SearchResults::prepare()
{
    // Without a caption from the engine the window keeps the title it has.
    if (const auto& caption = engine_.resultsCaption())
        setWindowTitle(*caption);
    newSearch_->setVisible(engine_.seUseNewSearchButton);
    followTree();
}

// The view shows the tree's open nodes and its selected node.
void SearchResults::followTree()
{
    search::ResultTree& model = engine_.resultTree();
    // Nodes are numbered from 1. This opens rows but closes none.
    for (int i = 1; i <= model.nodeCount(); ++i)
        if (const search::ResultNode* node = model.node(i); node->expanded)
            tree_->setExpanded(model.indexOf(node), true);
    tree_->setCurrentIndex(model.indexOf(model.selected()));
}

void SearchResults::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    tree_->setFocus();
}

void SearchResults::leave(cSearchEngine::Leave how)
{
    if (how == cSearchEngine::Leave::Stay)
        return;
    // Set before done(), which ends the modal showing. The result code is Accepted for every way
    // out, so it does not tell them apart.
    unload_ = how == cSearchEngine::Leave::Unload;
    done(QDialog::Accepted);
}

void SearchResults::ok()
{
    leave(engine_.resultsOk());
}

void SearchResults::print()
{
    // Hands over the function uncalled, so no device is opened before the engine asks for one.
    engine_.printResults(OpenResultsPrinter);
}

void SearchResults::expandSelected()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Works on the model's selected node; the first press of the double-click has already selected
    // it.
    engine_.expand(engine_.resultTree().selected());
    QApplication::restoreOverrideCursor();
}

// The close box counts as Cancel.
void SearchResults::closeEvent(QCloseEvent* event)
{
    event->accept();
    leave(engine_.resultsCancel());
}

// Esc presses Print, when Print is shown.
void SearchResults::reject()
{
    // A hidden button would still answer click(), so its visibility is tested first.
    if (print_->isVisible())
        print_->click();
}

bool SearchResults::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tree_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            ok();
            // Stops the key here; passed on, it could reach the default button and run ok() a
            // second time.
            return true;
        }
    }
    if (watched == tree_->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The filter sees the press before the view does. A right click on a node ends here, so
        // the selection does not move. Any other press on a node goes to openLink() and then on to
        // the view, which selects the row.
        search::ResultNode* node = engine_.resultTree().nodeAt(tree_->indexAt(mouse->position().toPoint()));
        if (node && mouse->button() == Qt::RightButton) {
            engine_.showDetails(*node);
            return true;
        }
        if (node)
            engine_.openLink(*node, *linkOpener_);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace folivar
