#pragma once

#include "stackhold/shell/grid_window.h"

class QAction;

namespace folivar::parameters {

// "Templates": the subfields a new record of each publication type starts
// with (PUBMARCS), their default values and compulsory flags. The filter
// menu shows one type's template, the only view in which rows are added;
// Generate adds the default template of 18 subfields to the type chosen last.
// Rows are deleted without a question.
class MaintPubMARCS : public shell::GridWindow {
    Q_OBJECT
public:
    explicit MaintPubMARCS(QWidget* parent = nullptr);

    // "Select by Publication": the template of one type, ready for new rows.
    void selectPublication(const QString& code);
    // "Select All": every type's rows whose type and tag are known; the
    // filter goes, the chosen type stays.
    void selectAll();
    // Generate: the default template for the chosen type, after asking.
    void generate();

    void activated() override;

private:
    // The sorted view of a header: every shown column, inner joins, the
    // filter's type when one is in force.
    shell::GridStatement sorted(const QString& field) const;
    void buildFilterMenu();
    bool storeRow(GridAction action, int row);

    QString chosenType_;  // the type chosen last; empty until one is
    QString filter_;      // the type the sorted views are restricted to
    QAction* selectAll_ = nullptr;
};

} // namespace folivar::parameters
