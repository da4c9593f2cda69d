#pragma once

#include "dialog_frame.h"

#include "stackhold/fastcat/new_record.h"

class QComboBox;
class QLineEdit;

namespace folivar::fastcat {

// "New Bibliographic Reference Number" over NewRecordForm. The form opens
// with the dialog; when opened() is false its failure has been told and the
// dialog is not to be shown.
class CatalogNewBRN final : public RecordDialogFrame {
public:
    explicit CatalogNewBRN(const db::Database& db, QWidget* parent = nullptr);
    bool opened() const { return opened_; }

protected:
    void confirmed() override;
    void cancelled() override;

private:
    NewRecordForm form_;
    bool opened_;
    QLineEdit* number_;
    QComboBox* types_;
};

} // namespace folivar::fastcat
