/*
 * Shows one menu page as a list and passes the user's choice to RunMenuEntry. A page starts with
 * an icon list, and fill replaces it with a one-column tree when the page's description asks for
 * the report view. From then on list_ points to whichever view is alive, so the reading methods
 * work on its model without knowing the kind. Positions are 1-based outside and become model rows
 * in entry. Closing depends on the page number: page 0 shuts the main window down, the others are
 * just hidden.
 */
#include "menu_main.h"

#include "mdi_parent.h"
#include "menu_catalogue.h"
#include "menu_dispatcher.h"
#include "menu_icons.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTreeWidget>

namespace folivar::shell {

namespace {
// Both views store these values under the same roles, so isGhosted and iconOf can read them
// through the model. They lie above Qt::UserRole to keep clear of Qt's own roles.
constexpr int GhostedRole = Qt::UserRole + 1;
constexpr int IconRole = Qt::UserRole + 2;
const QColor Ghost(128, 128, 128);
} // namespace

MenuMain::MenuMain(int pageNumber, QWidget* parent) : ChildWindow(parent), pageNumber_(pageNumber)
{
    setObjectName(QStringLiteral("MenuMain%1").arg(pageNumber));
    setWindowTitle(QStringLiteral("Stackhold Main Menu"));
    setWindowIcon(menuIcon(1));
    icons_ = new QListWidget(this);
    icons_->setObjectName(QStringLiteral("ListView1"));
    icons_->setViewMode(QListView::IconMode);
    icons_->setIconSize(QSize(32, 32));
    icons_->setGridSize(QSize(110, 76));
    icons_->setWordWrap(true);
    icons_->setResizeMode(QListView::Adjust);
    icons_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    setArrange(ArrangeTop);

    mnuArrange_ = new QMenu(this);
    mnuArrange_->setObjectName(QStringLiteral("mnuArrange"));
    const QStringList items{QStringLiteral("Arrange Left"), QStringLiteral("Arrange Top"), QStringLiteral("-"),
                            QStringLiteral("No Arrange")};
    // Runs parallel to items, so both must change together. The -1 belongs to the separator, which
    // gets an object name but no action: index 0 is Arrange Left, index 3 No Arrange.
    const int arrangements[] = {ArrangeLeft, ArrangeTop, -1, NoArrange};
    for (int i = 0; i < items.size(); ++i) {
        QAction* action = items[i] == QLatin1String("-") ? mnuArrange_->addSeparator() : mnuArrange_->addAction(items[i]);
        action->setObjectName(QStringLiteral("mnuItem(%1)").arg(i));
        const int arrangement = arrangements[i];
        if (arrangement >= 0)
            connect(action, &QAction::triggered, this, [this, arrangement] { setArrange(arrangement); });
    }
    useList(icons_);
}

// The list's keys, double-click and right button reach the page.
void MenuMain::useList(QAbstractItemView* list)
{
    list_ = list;
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    // This runs a second time when the tree replaces the icon list; the connections of the old
    // list end when it is deleted.
    connect(list, &QAbstractItemView::doubleClicked, this, [this] { RunMenuEntry(*this); });
    connect(list, &QWidget::customContextMenuRequested, this,
            [this, list](const QPoint& at) { mnuArrange_->popup(list->viewport()->mapToGlobal(at)); });
}

// Position 1 is row 0. Position 0, or one past the end, gives an invalid index, whose data is
// empty: the text is then empty, the ghosted mark false and the icon number 0.
QModelIndex MenuMain::entry(int position) const
{
    return list_->model()->index(position - 1, 0);
}

// The change is one-way, and a second call returns at once, so a refill keeps the same tree.
void MenuMain::useReportView()
{
    if (report_)
        return;
    report_ = new QTreeWidget(this);
    report_->setObjectName(QStringLiteral("ListView1"));
    report_->setColumnCount(1);
    report_->setHeaderLabels({QStringLiteral("Report Name")});
    report_->setRootIsDecorated(false);
    report_->setIconSize(QSize(16, 16));
    report_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    report_->setGeometry(icons_->geometry());
    // list_ must move to the tree before the icon list is deleted, or it would point to a dead
    // widget. The null icons_ afterwards is what sends addEntry to the tree and makes setArrange
    // leave the view alone.
    useList(report_);
    delete icons_;
    icons_ = nullptr;
    // A child made after its parent is already visible stays hidden until it is shown.
    report_->show();
}

void MenuMain::fill(bool photosAvailable)
{
    const MenuPageSpec& spec = menuPageSpecs().at(pageNumber_);
    if (pageNumber_ != 0)
        setWindowTitle(spec.caption);
    if (spec.reportView)
        useReportView();
    if (icons_)
        icons_->clear();
    if (report_)
        report_->clear();
    for (int i = 0; i < spec.entries.size(); ++i) {
        const int position = i + 1;
        // Only page 0 has ghosted entries: the one at InterLibraryLoansPosition in every case, the
        // one at IdPhotosPosition only without photos.
        const bool ghosted = pageNumber_ == 0
            && (position == InterLibraryLoansPosition || (position == IdPhotosPosition && !photosAvailable));
        addEntry(spec.entries[i].text, spec.entries[i].icon, ghosted);
        // The first entry becomes current as soon as it exists; a page without entries has no
        // selection.
        if (position == 1)
            selectEntry(1);
    }
    // The single column takes nine tenths of the tree's width at this moment, 360 of 400 pixels
    // for instance; a later resize of the page does not adjust it here.
    if (report_)
        report_->header()->resizeSection(0, int(0.9 * report_->width()));
    if (pageNumber_ == 0)
        setArrange(ArrangeTop);
}

// Ghosting changes the picture and text colour and sets a mark, but the item stays enabled and can
// still be selected and run. Each item is created with its view as parent, which appends it and
// takes ownership.
void MenuMain::addEntry(const QString& text, int icon, bool ghosted)
{
    const QIcon picture = menuIcon(icon);
    const QIcon shown = ghosted ? QIcon(picture.pixmap(32, 32, QIcon::Disabled)) : picture;
    if (icons_) {
        auto* item = new QListWidgetItem(shown, text, icons_);
        item->setData(GhostedRole, ghosted);
        item->setData(IconRole, icon);
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        if (ghosted)
            item->setForeground(Ghost);
    } else {
        auto* item = new QTreeWidgetItem(report_, {text});
        item->setIcon(0, shown);
        item->setData(0, GhostedRole, ghosted);
        item->setData(0, IconRole, icon);
        if (ghosted)
            item->setForeground(0, Ghost);
    }
}

int MenuMain::entryCount() const
{
    return list_->model()->rowCount();
}

QString MenuMain::entryText(int position) const
{
    return entry(position).data().toString();
}

bool MenuMain::isGhosted(int position) const
{
    return entry(position).data(GhostedRole).toBool();
}

int MenuMain::iconOf(int position) const
{
    return entry(position).data(IconRole).toInt();
}

int MenuMain::selectedPosition() const
{
    const QModelIndex current = list_->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void MenuMain::selectEntry(int position)
{
    list_->setCurrentIndex(entry(position));
}

bool MenuMain::isReportView() const
{
    return report_ != nullptr;
}

// The value is remembered on a report page too, though it has no effect there. NoArrange lets the
// user drag entries about and leaves the flow as it was; the other two fix the entries and fill
// columns downwards or rows across.
void MenuMain::setArrange(int arrange)
{
    arrange_ = arrange;
    if (!icons_)
        return;
    if (arrange == NoArrange) {
        icons_->setMovement(QListView::Free);
        return;
    }
    icons_->setMovement(QListView::Static);
    icons_->setFlow(arrange == ArrangeLeft ? QListView::TopToBottom : QListView::LeftToRight);
    icons_->setWrapping(true);
    icons_->doItemsLayout();
}

void MenuMain::activated()
{
    if (MDIParent* main = MDIParent::instance()) {
        main->setButtonVisible(MDIParent::Exit, true);
        for (int hidden : {MDIParent::Preview, MDIParent::Print, MDIParent::Filter, MDIParent::Find})
            main->setButtonVisible(hidden, false);
    }
}

// A sub page refuses the close so that it can be shown again. Its frame is hidden rather than the
// page alone, which would leave an empty frame in the main window.
void MenuMain::closeEvent(QCloseEvent* event)
{
    if (pageNumber_ != 0) {
        event->ignore();
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            frame->hide();
        else
            hide();
        return;
    }
    event->accept();
    if (MDIParent* main = MDIParent::instance())
        main->shutDown();
}

bool MenuMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == list_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is the main key and Enter the one on the keypad. The result true keeps the list
        // from acting on the key as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RunMenuEntry(*this);
            return true;
        }
        if (key == Qt::Key_Escape) {
            // Closing the frame makes it ask the page inside to close, so closeEvent decides what
            // happens either way.
            if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
                frame->close();
            else
                close();
            return true;
        }
    }
    return ChildWindow::eventFilter(watched, event);
}

void MenuMain::resizeEvent(QResizeEvent* event)
{
    ChildWindow::resizeEvent(event);
    // The list sits 120 twips below the top and fills the rest of the page.
    list_->setGeometry(0, 8, width(), height() - 8);
}

} // namespace folivar::shell
