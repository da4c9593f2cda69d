/*
 * Connects the fast-cataloguing controls to a FastCatSession. Enter in the number box and the
 * command buttons go through run(), which reads the controls with pull(), calls one session method
 * and shows the outcome with push(). busy_ and the queue waiting_ let one command run at a time,
 * and later ones follow in the order they came. Closing passes the same gate but drops what still
 * waits. Look-up queries go straight to the session, outside this gate.
 */
#include "fastcat_window.h"

#include "platform/db/db_error.h"
#include "shared/database_error_box.h"
#include "shared/grid/code_combo_box.h"
#include "shared/grid/window_controls.h"
#include "shared/program_values.h"
#include "stackhold/shell/stock_window_opening.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include <optional>

namespace folivar::fastcat {

// session_ is constructed from *dialogs_, so dialogs_ must stay declared before it in the class.
FastCat::FastCat(cSearchEngine& engine, std::unique_ptr<RecordDialogs> dialogs, QWidget* parent)
    : ChildWindow(parent),
      dialogs_(std::move(dialogs)),
      session_(engine, *dialogs_, [this] { openStock(); })
{
    setObjectName(QStringLiteral("FastCat"));
    setWindowTitle(QStringLiteral("Fast Cataloging"));
    c_ = buildFastCatControls(this, [this](int box, const QString& text) { return session_.lookUp(box, text); });
    c_.header->installEventFilter(this);

    connect(c_.key, &QLineEdit::returnPressed, this,
            [this] { run(&FastCatSession::enter, Caret::Moved, Pointer::Hourglass); });
    // Caret::Moved lets push() set the focus after the command, while Kept leaves it where the
    // user had it.
    const struct {
        const char* button;
        void (FastCatSession::*command)();
        Caret caret;
        Pointer pointer;
    } commands[] = {
        {"SSCommand2", &FastCatSession::next, Caret::Moved, Pointer::Normal},
        {"SSCommand4(0)", &FastCatSession::update, Caret::Kept, Pointer::Hourglass},
        {"btnFind", &FastCatSession::find, Caret::Moved, Pointer::Normal},
        {"btnNew", &FastCatSession::newRecord, Caret::Moved, Pointer::Normal},
        {"btnCopy", &FastCatSession::copy, Caret::Moved, Pointer::Normal},
        {"btnDelete", &FastCatSession::deleteRecord, Caret::Kept, Pointer::Normal},
        {"btnStock", &FastCatSession::stock, Caret::Kept, Pointer::Normal},
    };
    // The lambda copies the table entry, because the table is gone by the time a button is
    // clicked.
    for (const auto& c : commands)
        connect(c_.buttons.value(QString::fromLatin1(c.button)), &QPushButton::clicked, this,
                [this, c] { run(c.command, c.caret, c.pointer); });
    connect(c_.buttons.value(QStringLiteral("btnExit")), &QPushButton::clicked, this, [this] { whenFree([this] { exit(); }); });

    // A database error is told to the user and the window still opens.
    try {
        c_.type->fill(g().gDB, QStringLiteral("SELECT PubType, Description FROM TYPEPUBS ORDER BY Description"));
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
    c_.readingAges->setText(session_.open());
    push(Caret::Kept);
    setWindowState(Qt::WindowMaximized);
}

FastCat::~FastCat() = default;

void FastCat::whenFree(std::function<void()> action)
{
    if (busy_) {
        waiting_.push_back(std::move(action));
        return;
    }
    action();
}

void FastCat::run(void (FastCatSession::*command)(), Caret caret, Pointer pointer)
{
    if (busy_) {
        // The whole call is queued, pull() included, so when its turn comes it reads the controls
        // as the earlier command's push() left them.
        waiting_.push_back([this, command, caret, pointer] { run(command, caret, pointer); });
        return;
    }
    busy_ = true;
    pull();
    // Lives until run() returns, and so also spans the queued commands started below.
    std::optional<Hourglass> busy;
    if (pointer == Pointer::Hourglass)
        busy.emplace();
    (session_.*command)();
    push(caret);
    busy_ = false;
    // A queued command enters run() again and empties the queue from there. With Find and Copy
    // waiting, the run of Find starts Copy, and this loop then finds nothing left.
    while (!busy_ && !waiting_.empty()) {
        // Taken out before it is called, because the action can change the queue itself, as a
        // close does with clear().
        const std::function<void()> next = std::move(waiting_.front());
        waiting_.pop_front();
        next();
    }
}

// Called through whenFree(), so no command is running and closeEvent() does not put the close off.
// Disabling the window first stops further input.
void FastCat::exit()
{
    setEnabled(false);
    close();
}

void FastCat::closeEvent(QCloseEvent* event)
{
    if (busy_) {
        event->ignore();
        // The event cannot be kept beyond this call, so it is refused and a new close is queued.
        waiting_.push_back([this] { close(); });
        return;
    }
    // A command that arrives while the session closes is queued because of this flag, then dropped
    // by clear() instead of running on a closed session.
    busy_ = true;
    pull();
    session_.close();
    waiting_.clear();
    busy_ = false;
    event->accept();
}

void FastCat::pull()
{
    FastCatScreen& s = session_.screen();
    s.key = c_.key->text();
    s.pubType = c_.type->code().toString();
    s.readFrom = c_.readFrom->text();
    s.readTo = c_.readTo->text();
    // Slots without a box keep the text the screen already has; the notes fill theirs separately
    // below.
    for (std::size_t i = 0; i < c_.text.size(); ++i)
        if (c_.text[i])
            s.text[i] = c_.text[i]->text();
    s.text[NotesBox] = c_.notes->toPlainText();
    for (std::size_t i = 0; i < c_.lookups.size(); ++i) {
        s.combo[i] = c_.lookups[i]->currentText();
        s.link[i] = c_.links[i]->text();
    }
    for (std::size_t i = 0; i < c_.copy.size(); ++i)
        s.copy[i] = c_.copy[i]->text();
}

void FastCat::push(Caret caret)
{
    const FastCatScreen& s = session_.screen();
    c_.key->setText(s.key);
    // setPlainText() resets the cursor and the undo history even for equal text, so it is called
    // only for a change. The notes are treated the same way.
    if (c_.isbd->toPlainText() != s.isbd)
        c_.isbd->setPlainText(s.isbd);
    c_.type->setCode(s.pubType);
    c_.readFrom->setText(s.readFrom);
    c_.readTo->setText(s.readTo);
    for (std::size_t i = 0; i < c_.text.size(); ++i)
        if (c_.text[i])
            c_.text[i]->setText(s.text[i]);
    if (c_.notes->toPlainText() != s.text[NotesBox])
        c_.notes->setPlainText(s.text[NotesBox]);
    // A record put into the fields gives each look-up box its one entry;
    // otherwise only a value the save changed (a link it made) is shown.
    const bool filled = s.fills != shownFills_;
    // Remembers the count just shown. If fills went from 2 to 3, this push calls showLoaded(); the
    // next one, still at 3, only updates differing text and the links.
    shownFills_ = s.fills;
    for (std::size_t i = 0; i < c_.lookups.size(); ++i) {
        if (filled) {
            c_.lookups[i]->showLoaded(s.combo[i], s.link[i]);
            continue;
        }
        if (c_.lookups[i]->currentText() != s.combo[i])
            c_.lookups[i]->setEditText(s.combo[i]);
        c_.links[i]->setText(s.link[i]);
    }
    for (std::size_t i = 0; i < c_.copy.size(); ++i)
        c_.copy[i]->setText(s.copy[i]);
    c_.copy[0]->setEnabled(s.accessionEnabled);
    c_.body->setVisible(s.bodyShown);
    c_.divider->setVisible(s.bodyShown);
    for (const char* name : {"btnCopy", "btnRelink", "btnStock", "btnDelete"})
        c_.buttons.value(QString::fromLatin1(name))->setEnabled(s.loadedOnce);
    c_.popupStock->setEnabled(s.loadedOnce);
    // The ISBN box gets the focus only while the body is visible; otherwise it goes to the number
    // box.
    if (caret == Caret::Moved)
        (s.bodyShown && s.caret == FastCatScreen::Caret::IsbnBox ? c_.text[8] : c_.key)->setFocus();
}

void FastCat::openStock()
{
    shell::openStockWindow(true, shell::StockFrame::Maximised);
}

// A right press on the header opens the menu at the pointer and is consumed; other events go on to
// the base class.
bool FastCat::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == c_.header && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            c_.popup->popup(mouse->globalPosition().toPoint());
            return true;
        }
    }
    return ChildWindow::eventFilter(watched, event);
}

} // namespace folivar::fastcat
