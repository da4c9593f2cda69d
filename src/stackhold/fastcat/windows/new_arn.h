#pragma once

#include "dialog_frame.h"

#include "stackhold/fastcat/new_authority.h"

class QLineEdit;

namespace folivar::fastcat {

// "New Authority Reference Number" over NewAuthorityForm, for the type in
// g().gCurrentARNType; the heading sits in the hidden box Text1(1).
class NewARN final : public RecordDialogFrame {
public:
    explicit NewARN(const db::Database& db, QWidget* parent = nullptr);
    void setHeading(const QString& heading);

protected:
    void confirmed() override;
    void cancelled() override;

private:
    NewAuthorityForm form_;
    QLineEdit* number_;
    QLineEdit* heading_;
};

} // namespace folivar::fastcat
