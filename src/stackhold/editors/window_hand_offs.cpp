#include "window_hand_offs.h"

#include "stackhold/shell/mdi_parent.h"

#include <QPushButton>

namespace folivar::editors {

StockHandOff stockWindowHandOff()
{
    return [](bool enableDistribute) {
        auto* main = shell::MDIParent::instance();
        QWidget* window = main ? main->openWindow(QStringLiteral("StockControl")) : nullptr;
        if (!window || !enableDistribute)
            return;
        if (auto* distribute = window->findChild<QPushButton*>(QStringLiteral("SSCommand2(2)")))
            distribute->setEnabled(true);
    };
}

std::function<void()> thesaurusWindowHandOff()
{
    return [] {
        if (auto* main = shell::MDIParent::instance())
            main->openWindow(QStringLiteral("Thesaurus"));
    };
}

} // namespace folivar::editors
