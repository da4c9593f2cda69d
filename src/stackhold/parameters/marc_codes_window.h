#pragma once

#include "stackhold/shell/grid_window.h"

class QAction;

namespace folivar::parameters {

// The MARC code table: the label of each UNIMARC tag and subfield, whether it
// is looked up and repeats, its authority type and its MARC 21 counterpart.
// The pop-up menu filters the rows on the start of the tag. The record
// editors see the changes when they next load the code table.
class MaintMARCCodes : public shell::GridWindow {
    Q_OBJECT
public:
    explicit MaintMARCCodes(QWidget* parent = nullptr);

    // "Select All": every code in the table's own order; the filter is off.
    void selectAll();
    // "Select by MARC": asks for the start of the tag (its first three
    // characters count) until some code matches or the answer is empty.
    void selectByMarc();

private:
    // The rows of the filter in force, ordered by a field of the layout.
    shell::GridStatement statement(const QString& orderBy = {}) const;

    QString prefix_;  // the start of the tags shown; empty: every tag
    QAction* selectAll_ = nullptr;
};

} // namespace folivar::parameters
