/*
 * Builds the Authorities window and turns its buttons, keys and focus changes into calls on an
 * AuthorityRecord. Data moves in a loop: pull() copies the type and number boxes into the record,
 * a record method does the work, and push() shows the outcome. run() wraps that loop for the
 * button commands. Subfields take another path: the grid shows the record's own model, so edits
 * reach it without pull().
 */
#include "authorities_window.h"

#include "search/engine/windows/catalogue_search.h"
#include "shared/grid/grid_row_keys.h"
#include "shared/grid/grid_view.h"
#include "shared/program_values.h"
#include "stackhold/shell/mdi_parent.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace folivar::authorities {

AuthoritiesWindow::AuthoritiesWindow(NewAuthority newAuthority, QWidget* parent)
    : ChildWindow(parent), record_(g().gDB, ProgramSearchEngine(), std::move(newAuthority))
{
    setObjectName(QStringLiteral("Authorities"));
    setWindowTitle(QStringLiteral("Authorities"));
    sizeToScreen(this, 0.8);
    auto* column = new QVBoxLayout(this);
    boxes_ = makeAuthorityBoxes(this, g().gDB);
    column->addWidget(boxes_.panel);

    grid_ = makeWindowGrid(this);
    // The grid sits in a panel of its own, and that parent is what gets laid out, hidden and
    // shown.
    column->addWidget(grid_->parentWidget(), 1);
    layout_ = MakeGridLayout(grid_,
                             {{QStringLiteral("Item"), 2, QStringLiteral("Item")},
                              {QStringLiteral("Lev"), 2, QStringLiteral("ItemLevel")},
                              {QStringLiteral("Ind"), 2, QStringLiteral("Indicators")},
                              {QStringLiteral("Value"), 12, QStringLiteral("ARNValue")}},
                             {0, 30, 100, 80});
    // The model must be set before the connection below, because setModel() gives the view a new
    // selection model and a connection to the former one would be lost.
    grid_->setModel(&record_.subfields());
    LayoutGrid(layout_);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                // When the record refuses the move, the old cell becomes current again. That emits
                // the signal once more, so this handler also runs for the old row. There is no
                // cell to go back to when before is invalid.
                if (!record_.subfields().setCurrentRow(now.row()) && before.isValid()) {
                    grid_->selectionModel()->setCurrentIndex(before, QItemSelectionModel::NoUpdate);
                    return;
                }
                record_.gridLeft();
                push();
            });
    grid_->parentWidget()->hide();

    column->addStretch(0);  // takes the room while the grid panel is hidden
    QWidget* buttons = makeButtonPanel(this);
    column->addWidget(buttons);
    // Exit goes through close(), so closeEvent() can still keep the window open.
    connect(addButton(buttons, QStringLiteral("E&xit"), QStringLiteral("SSCommand1(3)")), &QPushButton::clicked, this,
            &QWidget::close);
    connect(addButton(buttons, QStringLiteral("&Find"), QStringLiteral("SSCommand1(0)")), &QPushButton::clicked, this,
            [this] { run([this] { record_.find(); }); });
    connect(addButton(buttons, QStringLiteral("&New"), QStringLiteral("SSCommand1(1)")), &QPushButton::clicked, this,
            [this] { run([this] { record_.createNew(); }); });
    thesaurus_ = addButton(buttons, QStringLiteral("X&Ref"), QStringLiteral("SSCommand1(4)"));
    connect(thesaurus_, &QPushButton::clicked, this, [this] {
        // The term is handed over before the window opens, because the thesaurus reads which term
        // to show when it is activated. Without a main window nothing is opened.
        run([this] { record_.handToThesaurus(); });
        if (shell::MDIParent* main = shell::MDIParent::instance())
            main->openWindow(QStringLiteral("Thesaurus"));
    });
    connect(addButton(buttons, QStringLiteral("&Update"), QStringLiteral("SSCommand1(2)")), &QPushButton::clicked, this,
            [this] { run([this] { record_.relink(); }); });
    connect(addButton(buttons, QStringLiteral("&Delete"), QStringLiteral("SSCommand1(5)")), &QPushButton::clicked, this,
            [this] { run([this] { record_.remove(); }); });
    makePopupMenu(this, {boxes_.panel, buttons});

    // Enter does not go through run(), so neither beginCommand() nor the busy cursor applies.
    // Focus moves to the grid if an authority is shown, since the panel is hidden otherwise.
    connect(boxes_.number, &QLineEdit::returnPressed, this, [this] {
        pull();
        record_.enterNumber();
        push();
        if (record_.isShown())
            grid_->setFocus();
    });
    setWindowState(Qt::WindowMaximized);
}

void AuthoritiesWindow::pull()
{
    // The heading is not read back: its box is disabled and just displays the record's value.
    record_.selectedType = selectedTypeOf(boxes_.types);
    record_.number = boxes_.number->text();
}

void AuthoritiesWindow::push()
{
    selectType(boxes_.types, record_.selectedType);
    // QLineEdit::setText() moves the cursor to the end and drops the undo history, so an unchanged
    // number is left alone.
    if (boxes_.number->text() != record_.number)
        boxes_.number->setText(record_.number);
    boxes_.heading->setText(record_.heading());
    grid_->parentWidget()->setVisible(record_.isShown());
    thesaurus_->setEnabled(record_.thesaurusEnabled());
}

void AuthoritiesWindow::run(const std::function<void()>& command)
{
    pull();
    {
        // The inner block ends the busy cursor before the boxes are refreshed, and also if the
        // command throws.
        BusyCursor busy;
        record_.beginCommand();
        command();
    }
    push();
}

void AuthoritiesWindow::fillBoxes(const QString& arnType, const QString& arn)
{
    // The values go into the record first because push() copies from it. No authority is looked up
    // here.
    record_.selectedType = arnType;
    record_.number = arn;
    push();
}

void AuthoritiesWindow::activated()
{
    if (shell::MDIParent* main = shell::MDIParent::instance()) {
        main->setButtonVisible(shell::MDIParent::Preview, true);
        main->setButtonVisible(shell::MDIParent::Print, true);
    }
    pull();
    // Read before record_.activated() runs, so the test further down reflects the state on arrival
    // even if that call changes the global.
    const bool reload = !g().gCurrentARN.isEmpty();
    record_.activated();
    push();
    if (reload && record_.isShown()) {
        grid_->setCurrentIndex(record_.subfields().index(0, 1));
        grid_->setFocus();
    }
}

void AuthoritiesWindow::closeEvent(QCloseEvent* event)
{
    pull();
    // A false answer from leave() keeps the window open, with the boxes as the user typed them.
    if (!record_.leave()) {
        event->ignore();
        return;
    }
    event->accept();
}

bool AuthoritiesWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        // Returning true consumes a key that was handled as a row command, so the grid does not
        // act on it as well.
        if (handleGridRowKey(*grid_, record_.subfields(), *static_cast<QKeyEvent*>(event)))
            return true;
    }
    // Leaving the grid for another control of the window rebuilds the
    // heading; a cell's own editor and a box over the window do not count.
    if (watched == grid_ && event->type() == QEvent::FocusOut) {
        // This is null when the application itself loses focus, so switching to another program
        // does not trigger the rebuild.
        QWidget* now = QApplication::focusWidget();
        if (now && isAncestorOf(now) && !grid_->isAncestorOf(now)) {
            record_.gridLeft();
            push();
        }
    }
    // Focus events continue to the base class even after the heading was rebuilt, so the grid
    // still gets its own focus handling.
    return ChildWindow::eventFilter(watched, event);
}

} // namespace folivar::authorities
