#pragma once

#include "dialog_frame.h"

#include "stackhold/fastcat/new_accession.h"

class QLineEdit;

namespace folivar::fastcat {

// "New Accession Number" over NewAccessionForm, for the record in
// g().gCurrentBRN.
class NewAccession final : public RecordDialogFrame {
public:
    explicit NewAccession(const db::Database& db, QWidget* parent = nullptr);

protected:
    void confirmed() override;
    void cancelled() override;

private:
    NewAccessionForm form_;
    QLineEdit* number_;
    QLineEdit* barcode_;
};

} // namespace folivar::fastcat
