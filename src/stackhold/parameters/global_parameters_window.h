#pragma once

#include "stackhold/shell/child_window.h"

#include "shared/editable_grid_model.h"

#include <QDir>
#include <QHash>

class QDataWidgetMapper;
class QLineEdit;
class QPushButton;

namespace folivar::parameters {

// "Global Parameters": the one GLOBAL row in a form, with the counters'
// "Calc" and "Initialise", the workstation's "Options" and the reports'
// data source ("ODBC"). The row is stored, and gGlobalRS read again, when
// the window closes and before "Initialise"; only the boxes changed since
// the row was read are written, so numbers other workstations take
// meanwhile stay as they are.
class MaintGlobal : public shell::ChildWindow {
    Q_OBJECT
public:
    // workingFolder: where the re-initialisation keeps the compacted copy.
    explicit MaintGlobal(const QString& workingFolder = QDir::currentPath(), QWidget* parent = nullptr);

    // Stores the row; false (after the engine's text) when it cannot be stored.
    bool save();
    void calc();
    void initialise();
    void setUpDataSource();
    void showOptions();

    void activated() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLineEdit* addBox(const QString& objectName, const QString& field);
    void showOverridePassword();
    void takeOverridePassword();

    QString workingFolder_;
    EditableGridModel* model_ = nullptr;
    QDataWidgetMapper* mapper_ = nullptr;
    QHash<QString, QLineEdit*> boxes_;  // by column
    QLineEdit* override_ = nullptr;
    bool loaded_ = false;
    bool reset_ = false;
};

} // namespace folivar::parameters
