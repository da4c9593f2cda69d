/*
 * Shows bespeaks in an editable grid under a Member box and a BRN box, and connects boxes, buttons
 * and keys to the database functions. Entering a member reloads the grid for that member; entering
 * a title resolves it to a BRN and enables Reserve, which reads both boxes again when clicked.
 * Each reload goes through showList, which takes the member number from the box, so that box is
 * the state the steps share. Database errors are caught in the handlers and shown in a box,
 * leaving the window open.
 */
#include "bespeaks_window.h"

#include "bespeak_book.h"
#include "title_search.h"

#include "platform/clock/clock.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"
#include "shared/grid/grid_row_keys.h"
#include "shared/database_error_box.h"
#include "shared/editable_grid_model.h"
#include "shared/grid/grid_view.h"
#include "shared/grid/window_controls.h"
#include "shared/member_helpers.h"
#include "shared/program_values.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace folivar::bespeaks {

// Creates the boxes, then the model and grid, then the connections, and loads the first list last,
// when everything showList uses exists.
Bespeaks::Bespeaks(cSearchEngine& engine, QWidget* parent) : QWidget(parent), engine_(engine)
{
    setObjectName(QStringLiteral("Bespeaks"));
    setWindowTitle(QStringLiteral("Bespeaks"));
    sizeToScreen(this, 0.8);

    auto* top = new QGridLayout;
    member_ = namedBox(this, QStringLiteral("Text2"));
    memberName_ = namedBox(this, QStringLiteral("MemberName"), true);
    title_ = namedBox(this, QStringLiteral("Text1"));
    isbd_ = namedBox(this, QStringLiteral("ISBD"), true);
    auto* findMember = namedButton(this, QStringLiteral("Command3"), QStringLiteral("Find &Member"));
    auto* findTitle = namedButton(this, QStringLiteral("Command2"), QStringLiteral("Find &BRN"));
    reserve_ = namedButton(this, QStringLiteral("SSCommand1"), QStringLiteral("Reserve"));
    top->addWidget(new QLabel(QStringLiteral("Member"), this), 0, 0);
    top->addWidget(member_, 0, 1);
    top->addWidget(findMember, 0, 2);
    top->addWidget(memberName_, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("BRN"), this), 1, 0);
    top->addWidget(title_, 1, 1);
    top->addWidget(findTitle, 1, 2);
    top->addWidget(isbd_, 1, 3);
    top->addWidget(reserve_, 1, 4);
    top->setColumnStretch(3, 1);

    grid_ = makeWindowGrid(this);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    model_ = new EditableGridModel(g().gDB, this);
    const QString reservations = QStringLiteral("RESERVATIONS");
    // Column 0 is bound to no field; the header buttons carry the captions.
    model_->setColumns({{QString(), QString(), QString()},
                        {QStringLiteral("MemberNo"), QStringLiteral("MEMBER No"), QString(), {}, {}, true},
                        {QStringLiteral("FullName"), QStringLiteral("Member"), QString(), {}, {}, true},
                        {QStringLiteral("BRN"), QStringLiteral("BRN"), QString(), {}, {}, true},
                        {QStringLiteral("ISBD"), QStringLiteral("ISBD"), QStringLiteral("PUBS")},
                        {QStringLiteral("DateReserved"), QStringLiteral("Reserved On"), reservations, {},
                         EditableGridModel::Format::ShortDate},
                        {QStringLiteral("DateReservedFrom"), QStringLiteral("From"), reservations, {},
                         EditableGridModel::Format::ShortDate},
                        {QStringLiteral("DateReservedTo"), QStringLiteral("To"), reservations, {},
                         EditableGridModel::Format::ShortDate},
                        {QStringLiteral("BarCode"), QStringLiteral("Barcode"), QString(), {}, {}, true}});
    // A member can bespeak many titles and a title can be bespoken by many members, so a bespeak
    // needs both columns to be found, while a PUBS row needs its BRN alone.
    model_->setTables({{reservations, {QStringLiteral("MemberNo"), QStringLiteral("BRN")}},
                       {QStringLiteral("PUBS"), {QStringLiteral("BRN")}}});
    model_->setStoreRule(EditableGridModel::StoreRule::WhenCellAccepted);
    model_->setAllowAdd(false);
    // The hook answers true to every action but DeleteRow, so deleting a row is the one step that
    // asks first.
    model_->setHook([this](GridAction action, int) { return action != GridAction::DeleteRow || confirmDelete(); });
    // Once a row is stored the focus returns to the grid, on column 2 (FullName) of that row.
    connect(model_, &EditableGridModel::rowStored, this, [this](int row) {
        grid_->setFocus();
        grid_->setCurrentIndex(model_->index(row, 2));
    });
    layout_ = MakeGridLayout(grid_, {{QStringLiteral("MEMBER No"), 2, QStringLiteral("MemberNo")},
                                     {QStringLiteral("Member"), 4, QStringLiteral("FullName")},
                                     {QStringLiteral("BRN"), 2, QStringLiteral("BRN")},
                                     {QStringLiteral("ISBD"), 12, QStringLiteral("ISBD")},
                                     {QStringLiteral("Reserved On"), 2, QStringLiteral("DateReserved")},
                                     {QStringLiteral("From"), 2, QStringLiteral("DateReservedFrom")},
                                     {QStringLiteral("To"), 2, QStringLiteral("DateReservedTo")},
                                     {QStringLiteral("Barcode"), 2, QStringLiteral("BarCode")}});
    LayoutGrid(layout_);
    // The view gets its selection model for this model here, so the connection below has to come
    // after it.
    grid_->setModel(model_);
    // When the model refuses to leave the row, the current cell is put back where it was. NoUpdate
    // moves the current cell without touching the selection. Moving back emits the signal again,
    // so this handler runs a second time with the old row as the new one.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                if (!model_->setCurrentRow(now.row()) && before.isValid())
                    grid_->selectionModel()->setCurrentIndex(before, QItemSelectionModel::NoUpdate);
            });

    auto* bottom = new QHBoxLayout;
    auto* exit = namedButton(this, QStringLiteral("SSCommand3"), QStringLiteral("E&xit"), QStringLiteral("Exit Bespeaks"));
    auto* purgeButton = namedButton(this, QStringLiteral("SSCommand2"), QStringLiteral("&Delete"),
                               QStringLiteral("Delete Bespeaks that have expired"));
    bottom->addWidget(exit);
    bottom->addWidget(purgeButton);
    bottom->addStretch();

    auto* whole = new QVBoxLayout(this);
    whole->addLayout(top);
    // The grid goes into the layout through the widget that holds it.
    whole->addWidget(grid_->parentWidget(), 1);
    whole->addLayout(bottom);

    // Enter in the Member box is caught by eventFilter and not by returnPressed, so a typed Enter
    // takes the same path as an outside call of Text2_KeyPress.
    member_->installEventFilter(this);
    connect(title_, &QLineEdit::returnPressed, this, &Bespeaks::titleEntry);
    connect(findMember, &QPushButton::clicked, this, &Bespeaks::findMember);
    connect(findTitle, &QPushButton::clicked, this, &Bespeaks::findTitle);
    connect(reserve_, &QPushButton::clicked, this, &Bespeaks::reserveTitle);
    connect(purgeButton, &QPushButton::clicked, this, &Bespeaks::purge);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);

    // The Member box is still empty here, which does no harm: this form binds no member number.
    // Reserve stays disabled until titleEntry finds a title.
    showList(BespeakList::AllDistinct);
    reserve_->setEnabled(false);
    member_->setFocus();
    setWindowState(Qt::WindowMaximized);
}

// The member number is passed for every form, and listStatement ignores it in the two that list
// all members. The model gets the statement first and reads it in select().
void Bespeaks::showList(BespeakList form)
{
    const ListStatement statement = listStatement(form, member_->text());
    model_->setStatement(statement.sql, statement.values);
    try {
        model_->select();
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
}

// Any key but Enter, and Enter in an empty box, does nothing, so the list on show stays.
void Bespeaks::Text2_KeyPress(int keyAscii)
{
    if (keyAscii == 13 && !member_->text().isEmpty())
        memberEntry();
}

// The list is loaded before the number is checked, so an unknown number leaves an empty grid
// behind the message. The focus moves on to the BRN box only when the member exists.
void Bespeaks::memberEntry()
{
    showList(BespeakList::MemberByTitle);
    try {
        const std::optional<QString> name = memberName(g().gDB, member_->text());
        if (!name) {
            dialogs::msgBox(QStringLiteral("Member Not Found"));
            memberName_->clear();
            return;
        }
        memberName_->setText(*name);
        title_->setFocus();
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
}

void Bespeaks::findMember()
{
    const QString picked = FindMember(dialogs::inputBox(QStringLiteral("Enter the first few characters of the surname"), dialogs::NoTitle));
    // With no member picked, the grid goes back to all bespeaks and Reserve is disabled until a
    // title is entered again.
    if (picked.isEmpty()) {
        showList(BespeakList::AllByTitle);
        reserve_->setEnabled(false);
        return;
    }
    member_->setText(picked);
    memberEntry();
    // memberEntry has filled in the name and loaded this member's rows by title; this second load
    // replaces them with the same rows unsorted.
    showList(BespeakList::MemberAsStored);
}

// Replaces what was typed by the record's BRN. reserveTitle sends the box's text as the BRN, so an
// accession number or barcode must not stay there once its title is found.
void Bespeaks::titleEntry()
{
    try {
        const TitleLookup found = lookUpTitle(g().gDB, title_->text());
        switch (found.outcome) {
        // Both title boxes are emptied and the focus returns, ready for another try.
        case TitleLookup::Outcome::NoSuchTitle:
            dialogs::msgBox(QStringLiteral("No such BRN, Accession number or Barcode"));
            isbd_->clear();
            title_->clear();
            title_->setFocus();
            return;
        case TitleLookup::Outcome::RecordMissing:
            title_->setText(found.brn);
            dialogs::msgBox(QStringLiteral("BRN Missing!"));
            return;
        case TitleLookup::Outcome::Found:
            title_->setText(found.brn);
            isbd_->setText(found.isbd);
            reserve_->setEnabled(true);
            reserve_->setFocus();
            return;
        }
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
}

// A key from the search goes through the same lookup as a typed one, which fills in the
// description and enables Reserve. Without a key the boxes keep their contents.
void Bespeaks::findTitle()
{
    const std::optional<QString> key = findTitleThroughSearch(engine_, g().gDB);
    if (!key)
        return;
    title_->setText(*key);
    titleEntry();
}

// Uses the boxes as they stand at the click. The Member box may have been changed since its last
// Enter, so the member can turn out to be unknown even here. The grid is reloaded only after a
// successful insert.
void Bespeaks::reserveTitle()
{
    QString engineText;
    switch (reserve(g().gDB, member_->text(), title_->text(), clock().today(), &engineText)) {
    case ReserveOutcome::Reserved:
        showList(BespeakList::MemberByTitle);
        break;
    case ReserveOutcome::AlreadyBespoken:
        dialogs::msgBox(QStringLiteral("This member has already bespoken this item"));
        break;
    case ReserveOutcome::MemberNotFound:
        dialogs::msgBox(QStringLiteral("Member Not Found"));
        break;
    case ReserveOutcome::Failed:
        dialogs::msgBox(QStringLiteral("Cannot Add Reservation.  Check to see if it already has been reserved by "
                                       "this person\r") + engineText);
        break;
    }
}

// The purge covers the expired bespeaks of all members, whoever is in the Member box. The reload
// at the end runs after either answer, and after an error too, and shows the member in the box.
void Bespeaks::purge()
{
    if (dialogs::msgBox(QStringLiteral("Do you wish to delete obsolete bespeaks?"), dialogs::Buttons::YesNo,
                        dialogs::Icon::Question, dialogs::Answer::No, dialogs::NoTitle)
        == dialogs::Answer::Yes) {
        try {
            purgeExpired(g().gDB, clock().today());
        } catch (const db::DbError& e) {
            tellDatabaseError(e);
        }
    }
    showList(BespeakList::MemberByTitle);
}

// Answers the model's hook: Ok lets the deletion go on, and any other answer stops it.
bool Bespeaks::confirmDelete()
{
    return dialogs::msgBox(QStringLiteral("Do you wish to delete this bespeak?"), dialogs::Buttons::OkCancel,
                           dialogs::Icon::Question, dialogs::Answer::Cancel, QStringLiteral("Delete Bespeak"))
           == dialogs::Answer::Ok;
}

// Returning true ends the event here, so the Member box itself does not see the Enter. Key_Return
// is the main key and Key_Enter the one on the keypad; both count. Grid keys that handleGridRowKey
// does not take go on to the base class.
bool Bespeaks::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == member_ && enter) {
            Text2_KeyPress(13);
            return true;
        }
        if (watched == grid_ && handleGridRowKey(*grid_, *model_, *key))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The base class handles the resize first; then the columns are laid out again for the new size.
void Bespeaks::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutGrid(layout_);
}

// The model is closed while the window and its grid still exist, and the close is then accepted
// without a question.
void Bespeaks::closeEvent(QCloseEvent* event)
{
    model_->close();
    event->accept();
}

} // namespace folivar::bespeaks
