#pragma once

#include "stackhold/shell/grid_window.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace folivar::parameters {

// The publication types: their codes, names, general material designation,
// the picture the search results show their records with, and their issue
// cap. The icon tree beside the grid offers the record-type pictures; "&Update"
// writes a type's GMD description into its records.
class MaintPublications : public shell::GridWindow {
    Q_OBJECT
public:
    explicit MaintPublications(QWidget* parent = nullptr);

    QTreeWidget* iconTree() const { return tree_; }
    // Puts the picture's number into the current row's "Icon" cell and stores it.
    void pickIcon(QTreeWidgetItem* node);
    // The GMD update of the current row's type.
    void updateGmd();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool deleteType(int row);

    QWidget* panel_ = nullptr;
    QTreeWidget* tree_ = nullptr;
};

} // namespace folivar::parameters
