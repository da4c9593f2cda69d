#include "stock_window_opening.h"

#include "mdi_parent.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace folivar::shell {

namespace {

// Rides on the stock window: when it goes, the window that last opened it
// comes forward again (the working area would otherwise bring the next
// window in its own order, often a menu page).
class ReturnToOpener final : public QObject {
public:
    using QObject::QObject;
    ~ReturnToOpener() override
    {
        QPointer<QMdiArea> area = area_;
        QPointer<QMdiSubWindow> opener = opener_;
        if (!area || !opener)
            return;
        QTimer::singleShot(0, area, [area, opener] {
            if (area && opener && opener->isVisible())
                area->setActiveSubWindow(opener);
        });
    }
    void setOpener(QMdiArea* area, QMdiSubWindow* opener)
    {
        area_ = area;
        opener_ = opener;
    }

private:
    QPointer<QMdiArea> area_;
    QPointer<QMdiSubWindow> opener_;
};

const QString ReturnName = QStringLiteral("returnToOpener");

} // namespace

void openStockWindow(bool enableDistribute, StockFrame frame)
{
    MDIParent* main = MDIParent::instance();
    QMdiSubWindow* opener = main ? main->area()->activeSubWindow() : nullptr;
    QWidget* stock = main ? main->openWindow(QStringLiteral("StockControl")) : nullptr;
    if (!stock)
        return;
    if (opener && opener != main->subWindowOf(stock)) {
        // Found by its name: the class has no meta-object of its own to be found by.
        auto* back = static_cast<ReturnToOpener*>(stock->findChild<QObject*>(ReturnName, Qt::FindDirectChildrenOnly));
        if (!back) {
            back = new ReturnToOpener(stock);
            back->setObjectName(ReturnName);
        }
        back->setOpener(main->area(), opener);
    }
    if (frame == StockFrame::Maximised) {
        if (QMdiSubWindow* window = main->subWindowOf(stock))
            window->showMaximized();
    }
    if (!enableDistribute)
        return;
    if (auto* distribute = stock->findChild<QPushButton*>(QStringLiteral("SSCommand2(2)")))
        distribute->setEnabled(true);
}

} // namespace folivar::shell
