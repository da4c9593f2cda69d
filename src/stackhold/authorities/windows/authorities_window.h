#pragma once

#include "authority_window_parts.h"

#include "stackhold/authorities/authority_record.h"
#include "stackhold/shell/child_window.h"
#include "shared/grid/grid_layout.h"

#include <functional>

class QPushButton;
class QTableView;

namespace folivar::authorities {

// The window "Authorities": one authority's type, number, heading and
// subfields, with Find, New, Relink ("&Update"), "X&Ref" to the thesaurus,
// Delete and Exit. Its work is done by AuthorityRecord.
class AuthoritiesWindow : public shell::ChildWindow {
    Q_OBJECT
public:
    explicit AuthoritiesWindow(NewAuthority newAuthority, QWidget* parent = nullptr);

    AuthorityRecord& record() { return record_; }
    QTableView* grid() const { return grid_; }
    // Fills the type and number boxes, as the thesaurus does after New.
    void fillBoxes(const QString& arnType, const QString& arn);

    void activated() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A button's command: the boxes read, the hourglass, the pending row
    // stored and the heading rebuilt, the command, the boxes shown again.
    void run(const std::function<void()>& command);
    void pull();
    void push();

    AuthorityRecord record_;
    AuthorityBoxes boxes_;
    QTableView* grid_ = nullptr;
    GridLayout layout_;
    QPushButton* thesaurus_ = nullptr;
};

} // namespace folivar::authorities
