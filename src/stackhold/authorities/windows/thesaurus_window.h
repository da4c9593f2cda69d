#pragma once

#include "authority_window_parts.h"

#include "stackhold/authorities/thesaurus_term.h"
#include "stackhold/shell/child_window.h"
#include "shared/grid/grid_layout.h"

#include <functional>

class QLineEdit;
class QTableView;

namespace folivar::authorities {

// The window "Thesaurus": one term with its relations, the seven relation
// buttons, the delete-all command, Find, New, "&Catalog" to the authority
// window and Exit. Its work is done by ThesaurusTerm.
class ThesaurusWindow : public shell::ChildWindow {
    Q_OBJECT
public:
    explicit ThesaurusWindow(NewAuthority newAuthority, QWidget* parent = nullptr);

    ThesaurusTerm& term() { return term_; }
    QTableView* grid() const { return grid_; }

    void activated() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void run(const std::function<void()>& command);
    void pull();
    void push();
    void openAuthorities(const QString& arnType, const QString& arn);

    ThesaurusTerm term_;
    AuthorityBoxes boxes_;
    QLineEdit* partner_ = nullptr;
    QTableView* grid_ = nullptr;
    GridLayout layout_;
};

} // namespace folivar::authorities
