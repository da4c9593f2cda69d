#pragma once

#include "stackhold/fastcat/record_dialogs.h"

class QWidget;

namespace folivar::fastcat {

// The record dialogs as the program shows them, on g().gDB, over a parent
// window (none: the active window).
class WidgetRecordDialogs final : public RecordDialogs {
public:
    explicit WidgetRecordDialogs(QWidget* parent = nullptr) : parent_(parent) {}

    void catalogNewBRN() override;
    void catalogCopyBRN(const QString& sourceBRN, const QString& newBRN) override;
    void newARN(const QString& heading = {}) override;
    void newAccession() override;

private:
    QWidget* parent_;
};

} // namespace folivar::fastcat
