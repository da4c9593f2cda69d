#include "stock_window_opening.h"

#include "mdi_parent.h"

#include <QMdiSubWindow>
#include <QPushButton>

namespace folivar::shell {

void openStockWindow(bool enableDistribute, StockFrame frame)
{
    MDIParent* main = MDIParent::instance();
    QWidget* stock = main ? main->openWindow(QStringLiteral("StockControl")) : nullptr;
    if (!stock)
        return;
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
