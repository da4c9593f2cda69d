/*
 * Builds the window for one thesaurus term and its relations and passes user actions to term_,
 * which holds the state and does the work. Buttons go through run: pull copies the boxes into
 * term_, the command works there, and push shows the result. Entering a number and activation
 * follow the same pull, command, push order by themselves. The relation grid shows term_'s own
 * model, so push handles its visibility and not its rows.
 */
#include "thesaurus_window.h"

#include "authorities_window.h"

#include "search/engine/windows/catalogue_search.h"
#include "shared/grid/grid_view.h"
#include "shared/program_values.h"
#include "stackhold/authorities/thesaurus_store.h"
#include "stackhold/shell/mdi_parent.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace folivar::authorities {

ThesaurusWindow::ThesaurusWindow(NewAuthority newAuthority, QWidget* parent)
    : ChildWindow(parent), term_(g().gDB, ProgramSearchEngine(), std::move(newAuthority))
{
    setObjectName(QStringLiteral("Thesaurus"));
    setWindowTitle(QStringLiteral("Thesaurus"));
    sizeToScreen(this, 0.8);
    auto* column = new QVBoxLayout(this);
    boxes_ = makeAuthorityBoxes(this, g().gDB);
    partner_ = new QLineEdit(boxes_.panel);
    partner_->setObjectName(QStringLiteral("RelARN"));
    partner_->setMaxLength(8);
    partner_->setMaximumWidth(90);
    partner_->hide();
    // The cast relies on makeAuthorityBoxes giving its panel a QGridLayout; another layout type
    // there would make this undefined behaviour. The box stays hidden until push finds
    // partnerBoxShown true.
    static_cast<QGridLayout*>(boxes_.panel->layout())->addWidget(partner_, 1, 3);
    column->addWidget(boxes_.panel);

    grid_ = makeWindowGrid(this);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(grid_->parentWidget(), 1);
    layout_ = MakeGridLayout(grid_,
                             {{QStringLiteral("Rel"), 2, QStringLiteral("TermType")},
                              {QStringLiteral("ARN"), 4, QStringLiteral("ARN2")},
                              {QStringLiteral("Description"), 20, QStringLiteral("ARNValue")}},
                             {0, 30, 100, 80});
    grid_->setModel(&term_.relations());
    LayoutGrid(layout_);
    grid_->parentWidget()->hide();

    column->addStretch(0);  // takes the room while the grid panel is hidden
    QWidget* buttons = makeButtonPanel(this);
    column->addWidget(buttons);
    // The command runs before close, because close leads to closeEvent, which pulls once more and
    // calls closeList on the same term_.
    connect(addButton(buttons, QStringLiteral("E&xit"), QStringLiteral("SSCommand1(3)")), &QPushButton::clicked, this, [this] {
        run([this] { term_.exit(); });
        close();
    });
    connect(addButton(buttons, QStringLiteral("&Find"), QStringLiteral("SSCommand1(0)")), &QPushButton::clicked, this,
            [this] { run([this] { term_.find(); }); });
    connect(addButton(buttons, QStringLiteral("&New"), QStringLiteral("SSCommand1(1)")), &QPushButton::clicked, this,
            [this] { run([this] { term_.createNew(); }); });
    connect(addButton(buttons, QStringLiteral("&Catalog"), QStringLiteral("LoadAuthority")), &QPushButton::clicked, this,
            [this] {
                run([this] { term_.handToAuthorities(); });
                if (shell::MDIParent* main = shell::MDIParent::instance()) {
                    QWidget* window = main->openWindow(QStringLiteral("Authorities"));
                    if (auto* sub = window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr)
                        sub->showMaximized();
                }
            });
    QPushButton* deleteAll = addButton(buttons, QStringLiteral("&Catalog"), QStringLiteral("SSCommand3"));
    deleteAll->setIcon(struckGridIcon());
    connect(deleteAll, &QPushButton::clicked, this, [this] { run([this] { term_.deleteAllRelations(); }); });
    auto* relationPanel = new QWidget(buttons);
    relationPanel->setObjectName(QStringLiteral("SSPanel1"));
    auto* relationRow = new QHBoxLayout(relationPanel);
    relationRow->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < relationButtons().size(); ++i) {
        const RelationButton& relation = relationButtons().at(i);
        auto* button = new QPushButton(relation.caption, relationPanel);
        button->setObjectName(QStringLiteral("SSCommand2(%1)").arg(i));
        relationRow->addWidget(button);
        // The code is copied into the lambda, so each button keeps its own code after the loop has
        // moved on.
        connect(button, &QPushButton::clicked, this, [this, code = relation.code] { run([this, code] { term_.addRelation(code); }); });
    }
    static_cast<QHBoxLayout*>(buttons->layout())->insertWidget(buttons->layout()->count() - 1, relationPanel);
    makePopupMenu(this, {boxes_.panel, buttons});

    term_.showAuthorityWindow = [this](const QString& arnType, const QString& arn) { openAuthorities(arnType, arn); };
    // textEdited fires for typing and not for setText, so a typed number clears the old heading
    // while the heading that push fills in stays.
    connect(boxes_.number, &QLineEdit::textEdited, boxes_.heading, &QLineEdit::clear);
    connect(boxes_.number, &QLineEdit::returnPressed, this, [this] {
        // push comes before setFocus because it shows the grid's panel, and a hidden grid could
        // not take the focus at once.
        pull();
        term_.enterNumber();
        push();
        if (term_.isTermLoaded())
            grid_->setFocus();
    });
    setWindowState(Qt::WindowMaximized);
}

// Does nothing without a main window, and fills no boxes when the window that opens is not an
// AuthoritiesWindow.
void ThesaurusWindow::openAuthorities(const QString& arnType, const QString& arn)
{
    shell::MDIParent* main = shell::MDIParent::instance();
    if (!main)
        return;
    if (auto* window = qobject_cast<AuthoritiesWindow*>(main->openWindow(QStringLiteral("Authorities"))))
        window->fillBoxes(arnType, arn);
}

void ThesaurusWindow::pull()
{
    term_.selectedType = selectedTypeOf(boxes_.types);
    term_.number = boxes_.number->text();
    term_.pendingPartner = partner_->text();
}

// Writes term_ back to the boxes. With no term loaded the heading is left as it stands, and the
// grid's panel is hidden.
void ThesaurusWindow::push()
{
    selectType(boxes_.types, term_.selectedType);
    // An equal number is not set again, since setText would move the cursor to the end and drop
    // the undo history.
    if (boxes_.number->text() != term_.number)
        boxes_.number->setText(term_.number);
    if (term_.isTermLoaded())
        boxes_.heading->setText(term_.heading());
    partner_->setText(term_.pendingPartner);
    partner_->setVisible(term_.partnerBoxShown());
    grid_->parentWidget()->setVisible(term_.isTermLoaded());
}

void ThesaurusWindow::run(const std::function<void()>& command)
{
    pull();
    {
        // The inner block ends the hourglass before push updates the boxes.
        BusyCursor busy;
        command();
    }
    push();
}

void ThesaurusWindow::activated()
{
    if (shell::MDIParent* main = shell::MDIParent::instance())
        main->setButtonVisible(shell::MDIParent::Print, true);
    pull();
    term_.activated();
    push();
}

// The boxes are pulled first so that closeList works on what they show now. The event is accepted
// in every case, so closing cannot be refused here.
void ThesaurusWindow::closeEvent(QCloseEvent* event)
{
    pull();
    term_.closeList();
    if (shell::MDIParent* main = shell::MDIParent::instance()) {
        main->setButtonVisible(shell::MDIParent::Preview, false);
        main->setButtonVisible(shell::MDIParent::Print, false);
    }
    event->accept();
}

bool ThesaurusWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // row() is -1 when the grid has no current cell, and deleteRelation gets that value as it
        // is. Returning true below keeps the key from the grid itself.
        term_.deleteRelation(grid_->currentIndex().row());
        push();
        return true;
    }
    return ChildWindow::eventFilter(watched, event);
}

} // namespace folivar::authorities
