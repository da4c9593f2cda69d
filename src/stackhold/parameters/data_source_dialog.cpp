/*
 * Shows a data source in a small form and hands back what was entered. The constructor builds the
 * boxes in one of two shapes, depending on whether the entry is editable, and entry() reads them
 * back by the same distinction. Nothing is stored here; the caller does that after the dialog is
 * accepted.
 */
#include "data_source_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace folivar::parameters {

namespace {

QLineEdit* field(const QString& objectName, const QString& text, bool editable, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(objectName);
    edit->setReadOnly(!editable);
    edit->setMinimumWidth(320);
    return edit;
}

} // namespace

DataSourceDialog::DataSourceDialog(const db::ServiceEntry& entry, bool editable, QWidget* parent)
    : QDialog(parent), name_(entry.name)
{
    setObjectName(QStringLiteral("DataSourceDialog"));
    setWindowTitle(QStringLiteral("ODBC Data Source"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto* name = new QLabel(entry.name, this);
    name->setObjectName(QStringLiteral("DataSourceName"));
    form->addRow(QStringLiteral("Data source"), name);
    if (editable) {
        // These three boxes exist only in the editable form; otherwise their pointers stay null,
        // which the code below and entry() test.
        host_ = field(QStringLiteral("Host"), entry.host, true, this);
        // A port of 0 or less is shown as an empty box, and entry() turns an empty box back into
        // 0.
        port_ = field(QStringLiteral("Port"), entry.port > 0 ? QString::number(entry.port) : QString(), true, this);
        port_->setValidator(new QIntValidator(1, 65535, port_));
        user_ = field(QStringLiteral("User"), entry.user, true, this);
        form->addRow(QStringLiteral("Server"), host_);
        form->addRow(QStringLiteral("Port"), port_);
    }
    database_ = field(QStringLiteral("Database"), entry.database, editable, this);
    form->addRow(editable ? QStringLiteral("Database") : QStringLiteral("Database file"), database_);
    // The user row is added only now so that it stands below the database row.
    if (user_)
        form->addRow(QStringLiteral("User"), user_);
    layout->addLayout(form);
    // The read-only form has nothing to discard, so it gets no Cancel.
    auto* buttons = new QDialogButtonBox(editable ? QDialogButtonBox::Ok | QDialogButtonBox::Cancel : QDialogButtonBox::Ok,
                                         this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

db::ServiceEntry DataSourceDialog::entry() const
{
    db::ServiceEntry entry;
    // The name is only a label in the form, so it comes from the entry passed in.
    entry.name = name_;
    entry.database = database_->text();
    if (host_) {
        entry.host = host_->text();
        entry.port = port_->text().toInt();
        entry.user = user_->text();
    }
    return entry;
}

} // namespace folivar::parameters
