#pragma once

#include "platform/db/service_file.h"

#include <QDialog>

class QLineEdit;

namespace folivar::parameters {

// "ODBC Data Source": the data source the reports read through. Editable,
// it names the server, port, database and user of a service (never a
// password); read-only, it shows the data source of file mode and its file.
class DataSourceDialog : public QDialog {
    Q_OBJECT
public:
    DataSourceDialog(const db::ServiceEntry& entry, bool editable, QWidget* parent = nullptr);

    db::ServiceEntry entry() const;

private:
    QString name_;
    QLineEdit* host_ = nullptr;
    QLineEdit* port_ = nullptr;
    QLineEdit* database_ = nullptr;
    QLineEdit* user_ = nullptr;
};

} // namespace folivar::parameters
