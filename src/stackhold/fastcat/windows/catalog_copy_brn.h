#pragma once

#include "dialog_frame.h"

#include "stackhold/fastcat/copy_record.h"

class QLineEdit;

namespace folivar::fastcat {

// "Copy Bibliographic Reference Number" over CopyRecordForm, centred on the
// screen. Leaving the source box pads its number.
class CatalogCopyBRN final : public RecordDialogFrame {
public:
    CatalogCopyBRN(const db::Database& db, const QString& sourceBRN, const QString& newBRN, QWidget* parent = nullptr);

protected:
    void confirmed() override;
    void cancelled() override;

private:
    CopyRecordForm form_;
    QLineEdit* source_;
    QLineEdit* target_;
};

} // namespace folivar::fastcat
