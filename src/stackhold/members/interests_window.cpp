/*
 * Lets the user register, list and delete members' interests in headings, and starts the report
 * and the e-mail reminders from the same form. The text of the member box is shared state: the
 * list, registration, deletion, report and reminders all read it when they run. A heading has to
 * be looked up before the Register button is enabled, and a hidden box keeps its type beside the
 * visible ARN. Enter in the member or ARN box is caught by the event filter and sent to the
 * handlers that the search buttons also end in.
 */
#include "interests_window.h"

#include "interest_reminders.h"

#include "platform/clock/clock.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/show_report.h"
#include "search/engine/engine.h"
#include "shared/grid/grid_row_keys.h"
#include "shared/database_error_box.h"
#include "shared/editable_grid_model.h"
#include "shared/grid/date_box.h"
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

namespace folivar::members {

namespace {

// Makes one end of the date range. Both ends are created with the setting that refuses an empty
// date, because the report and the reminders read them without testing for one.
DateBox* picker(QWidget* parent, const QString& name, const QDate& date)
{
    auto* p = new DateBox(parent, DateBox::Emptiness::Refused);
    p->setObjectName(name);
    p->setCaption(QStringLiteral("Report Date Range"));
    p->setDate(date);
    return p;
}

} // namespace

// Builds the controls, then the grid and its model, then the connections, and reads the first list
// last, because that read needs both the member box and the model.
Interests::Interests(cSearchEngine& engine, QWidget* parent) : QWidget(parent), engine_(engine)
{
    setObjectName(QStringLiteral("Interests"));
    setWindowTitle(QStringLiteral("Interests"));
    sizeToScreen(this, 0.8);

    auto* top = new QGridLayout;
    member_ = namedBox(this, QStringLiteral("Text2"));
    memberName_ = namedBox(this, QStringLiteral("MemberName"), true);
    arn_ = namedBox(this, QStringLiteral("Text1"));
    type_ = namedBox(this, QStringLiteral("Text3"));
    // Holds the type that belongs to the ARN. The user does not see it; findHeading and
    // headingEntry fill it, and registerHeading stores it with the ARN.
    type_->setVisible(false);
    heading_ = namedBox(this, QStringLiteral("ISBD"), true);
    auto* findMemberButton = namedButton(this, QStringLiteral("Command3"), QStringLiteral("Find &Member"));
    auto* findHeadingButton = namedButton(this, QStringLiteral("Command2"), QStringLiteral("Find &ARN"));
    register_ = namedButton(this, QStringLiteral("SSCommand1"), QStringLiteral("Register"));
    auto* memberLabel = new QLabel(QStringLiteral("Member"), this);
    memberLabel->setObjectName(QStringLiteral("Label2"));
    auto* arnLabel = new QLabel(QStringLiteral("ARN"), this);
    arnLabel->setObjectName(QStringLiteral("Label1"));
    top->addWidget(memberLabel, 0, 0);
    top->addWidget(member_, 0, 1);
    top->addWidget(findMemberButton, 0, 2);
    top->addWidget(memberName_, 1, 1, 1, 3);
    top->addWidget(arnLabel, 2, 0);
    top->addWidget(arn_, 2, 1);
    top->addWidget(findHeadingButton, 2, 2);
    top->addWidget(heading_, 3, 1, 1, 3);
    top->addWidget(register_, 3, 4);
    top->setColumnStretch(3, 1);

    grid_ = makeWindowGrid(this);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    model_ = new EditableGridModel(g().gDB, this);
    const QString interests = QStringLiteral("INTERESTS");
    // Column 0 is bound to no field; the header buttons carry the captions.
    model_->setColumns({{QString(), QString(), QString()},
                        {QStringLiteral("MemberNo"), QStringLiteral("MEMBER No"), interests, {}, {}, true},
                        {QStringLiteral("ARNTYPE"), QStringLiteral("ARNType"), interests, QStringLiteral("ARNType"), {},
                         true},
                        {QStringLiteral("ARN"), QStringLiteral("ARN"), interests, {}, {}, true},
                        {QStringLiteral("ARNValue"), QStringLiteral("Description"), QString(), {}, {}, true},
                        {QStringLiteral("DateAdded"), QStringLiteral("Date Added"), interests, {},
                         EditableGridModel::Format::ShortDate, true}});
    // Names INTERESTS with the three fields that pick out one of its rows. The description column
    // above has no table name because its text does not belong to INTERESTS.
    model_->setTables({{interests, {QStringLiteral("MemberNo"), QStringLiteral("ARNTYPE"), QStringLiteral("ARN")}}});
    model_->setAllowAdd(false);
    // Actions other than deleting a row pass at once; a row deletion goes ahead only if
    // confirmDelete returns true.
    model_->setHook([this](GridAction action, int) { return action != GridAction::DeleteRow || confirmDelete(); });
    // Kept as a member because resizeEvent lays the columns out again from it.
    layout_ = MakeGridLayout(grid_, {{QStringLiteral("MEMBER No"), 1, QStringLiteral("MemberNo")},
                                     {QStringLiteral("ARNType"), 1, QStringLiteral("ARNTYPE")},
                                     {QStringLiteral("ARN"), 1, QStringLiteral("ARN")},
                                     {QStringLiteral("Description"), 7, QStringLiteral("ARNValue")},
                                     {QStringLiteral("Date Added"), 2, QStringLiteral("DateAdded")}});
    LayoutGrid(layout_);
    grid_->setModel(model_);

    auto* bottom = new QHBoxLayout;
    auto* exit = namedButton(this, QStringLiteral("SSCommand3"), QStringLiteral("E&xit"));
    auto* deleteButton = namedButton(this, QStringLiteral("SSCommand2"), QStringLiteral("&Delete"));
    auto* reportButton = namedButton(this, QStringLiteral("SSCommand4"), QStringLiteral("&Report"));
    auto* mailButton = namedButton(this, QStringLiteral("SSCommand6"), QStringLiteral("&eMail"));
    // Read once so that both boxes start from the same day. addMonths falls back to the last day
    // of a shorter month: on 31 March 2024 the range starts at 29 February 2024.
    const QDate today = clock().today();
    start_ = picker(this, QStringLiteral("DTPicker1"), today.addMonths(-1));
    end_ = picker(this, QStringLiteral("DTPicker2"), today);
    auto* range = new QVBoxLayout;
    auto* rangeLabel = new QLabel(QStringLiteral("Report Date Range"), this);
    rangeLabel->setObjectName(QStringLiteral("Label3"));
    range->addWidget(rangeLabel);
    range->addWidget(start_);
    range->addWidget(end_);
    bottom->addWidget(exit);
    bottom->addWidget(deleteButton);
    bottom->addStretch();
    bottom->addLayout(range);
    bottom->addWidget(reportButton);
    bottom->addWidget(mailButton);

    auto* whole = new QVBoxLayout(this);
    whole->addLayout(top);
    // The grid sits in a container made by makeWindowGrid, so the container goes into the layout,
    // not the grid itself.
    whole->addWidget(grid_->parentWidget(), 1);
    whole->addLayout(bottom);

    // Without these two filters, eventFilter would not see Enter in the member and ARN boxes.
    member_->installEventFilter(this);
    arn_->installEventFilter(this);
    connect(findMemberButton, &QPushButton::clicked, this, &Interests::findMember);
    connect(findHeadingButton, &QPushButton::clicked, this, &Interests::findHeading);
    connect(register_, &QPushButton::clicked, this, &Interests::registerHeading);
    connect(deleteButton, &QPushButton::clicked, this, &Interests::deleteMemberInterests);
    connect(reportButton, &QPushButton::clicked, this, &Interests::showReport);
    connect(mailButton, &QPushButton::clicked, this, &Interests::sendReminders);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);

    showList(InterestList::All);
    // No heading has been looked up yet, so there is nothing to register; headingEntry enables the
    // button.
    register_->setEnabled(false);
    member_->setFocus();
    setWindowState(Qt::WindowMaximized);
}

// Remembers the form of the list, so that rereadList can repeat it after a registration or a
// deletion.
void Interests::showList(InterestList form)
{
    list_ = form;
    rereadList();
}

// Builds the statement from the remembered form and the member box as it stands now, not as it
// stood when the form was chosen. A failed read is shown to the user and goes no further, so
// callers carry on.
void Interests::rereadList()
{
    const InterestStatement statement = interestList(list_, member_->text());
    model_->setStatement(statement.sql, statement.values);
    try {
        model_->select();
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
}

// An empty box brings back the list of all interests. Otherwise the list is narrowed first and the
// name looked up afterwards, so an unknown number still changes the list before the message
// appears. The focus moves on to the ARN box only when a name was found.
void Interests::Text2_KeyPress(int keyAscii)
{
    if (keyAscii != 13)
        return;
    if (member_->text().isEmpty()) {
        memberName_->clear();
        showList(InterestList::All);
        return;
    }
    showList(InterestList::Member);
    std::optional<QString> name;
    try {
        name = memberNameFor(g().gDB, member_->text());
    } catch (const db::DbError&) {
        return;  // the member box passes its failures over in silence
    }
    if (!name) {
        dialogs::msgBox(QStringLiteral("Member Not Found"), dialogs::Buttons::Ok, dialogs::Icon::None, dialogs::NoTitle);
        memberName_->clear();
        return;
    }
    memberName_->setText(*name);
    arn_->setFocus();
}

// Looks the heading up by the ARN and the hidden type. A hit writes back the type of the heading
// found, so that registerHeading uses that one, and opens the Register button. A miss clears the
// heading and closes the button. After a database error the boxes and the button stay as they
// were.
void Interests::headingEntry()
{
    std::optional<Heading> found;
    try {
        found = lookUpHeading(g().gDB, arn_->text(), type_->text());
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return;
    }
    if (!found) {
        heading_->clear();
        dialogs::msgBox(QStringLiteral("No such Authority"), dialogs::Buttons::Ok, dialogs::Icon::None, dialogs::NoTitle);
        register_->setEnabled(false);
        arn_->setFocus();
        return;
    }
    heading_->setText(found->value);
    type_->setText(found->type);
    register_->setEnabled(true);
    register_->setFocus();
}

// Runs a heading search through the search engine object, which is held by reference and keeps its
// state between calls. The flags must be set before seRequest is called. Leaving the request, or
// giving no term, returns with the boxes untouched.
void Interests::findHeading()
{
    engine_.seNewSearch = true;
    engine_.seField = 0;
    engine_.seBRN = false;
    engine_.seARN = true;
    if (!engine_.seRequest() || engine_.seTerm.isEmpty())
        return;
    if (!engine_.seGetTerms(g().gDB, engine_.seTerm, engine_.seField, engine_.seBinary, engine_.seMatch,
                            engine_.seLocn, engine_.sePubType)) {
        dialogs::msgBox(QStringLiteral("No items where found matching this request"), dialogs::Buttons::Ok,
                        dialogs::Icon::Information, dialogs::NoTitle);
        engine_.seNewSearch = true;
        return;
    }
    engine_.seNewSearch = !engine_.seDisplay(engine_.seSelectedItems);
    // The first four characters of the key are the type and the rest is the ARN: "ABCD1234" gives
    // type "ABCD" and ARN "1234". Both must be in their boxes before headingEntry looks them up.
    arn_->setText(engine_.seKey.mid(4));
    type_->setText(engine_.seKey.left(4));
    headingEntry();
}

// A picked member goes through the same path as a typed number followed by Enter, so the list and
// the name are filled in the same way. With nothing picked, the list of all interests ordered for
// AllByNumber is shown and Register is disabled.
void Interests::findMember()
{
    const QString picked = FindMember(dialogs::inputBox(QStringLiteral("Enter the first few characters of the surname"), dialogs::NoTitle));
    if (picked.isEmpty()) {
        showList(InterestList::AllByNumber);
        register_->setEnabled(false);
        return;
    }
    member_->setText(picked);
    Text2_KeyPress(13);
}

// Registers what the boxes hold, dated today. A success rereads the list in its present form so
// the new row can show. A failure comes back as an outcome, with the database's own text in
// engineText for the message.
void Interests::registerHeading()
{
    QString engineText;
    switch (registerInterest(g().gDB, member_->text(), type_->text(), arn_->text(), clock().today(), &engineText)) {
    case RegisterOutcome::Registered:
        rereadList();
        break;
    case RegisterOutcome::AlreadyRegistered:
        dialogs::msgBox(QStringLiteral("This member has already registered an interest in this item"), dialogs::Buttons::Ok,
                        dialogs::Icon::None, dialogs::NoTitle);
        break;
    case RegisterOutcome::Failed:
        dialogs::msgBox(QStringLiteral("Cannot Add Interest.  Check that it hasn't been added already. \r") + engineText,
                        dialogs::Buttons::Ok, dialogs::Icon::None, dialogs::NoTitle);
        break;
    }
}

// Works on the member in the box, not on the selected grid row; single rows are deleted through
// the grid and confirmDelete. No is the preset answer. The list is read again in every case, also
// after No or an error.
void Interests::deleteMemberInterests()
{
    if (dialogs::msgBox(QStringLiteral("Do you wish to delete interests for this member?"), dialogs::Buttons::YesNo,
                        dialogs::Icon::Question, dialogs::Answer::No, dialogs::NoTitle)
        == dialogs::Answer::Yes) {
        try {
            deleteInterests(g().gDB, member_->text());
        } catch (const db::DbError& e) {
            tellDatabaseError(e);
        }
    }
    rereadList();
}

// Uses the same member box and dates as sendReminders.
void Interests::showReport()
{
    report::LaunchReport({QStringLiteral("Interests by Members"), QStringLiteral("reports\\InterestsByMember.rpt"),
                          interestsReportFormula(member_->text(), start_->date(), end_->date())});
}

// Collects the run's data from the form, the global values and the settings. Trimming turns a
// library name of blanks into an empty one, which sendInterestReminders refuses.
void Interests::sendReminders()
{
    ReminderRun run;
    run.start = start_->date();
    run.end = end_->date();
    run.memberNo = member_->text();
    run.libraryName = GlobalValue(QStringLiteral("CompanyName")).toString().trimmed();
    run.libraryEmail = GlobalValue(QStringLiteral("email")).toString().trimmed();
    // Without a settings store the sender stays empty, and the library's own address is used
    // instead.
    if (g().settings)
        run.mail = readMailSettings(*g().settings);
    std::optional<QString> failure;
    {
        // The inner block ends the hourglass before the failure text is shown below.
        Hourglass hourglass;
        try {
            failure = sendInterestReminders(g().gDB, run);
        } catch (const db::DbError& e) {
            // Only a failure to read the member list arrives here; later database errors come back
            // as text in failure.
            tellDatabaseError(e);
            return;
        }
    }
    if (failure)
        dialogs::msgBox(*failure, dialogs::Buttons::Ok, dialogs::Icon::None, dialogs::NoTitle);
}

// Asked by the model's hook for each row deletion. Cancel is preset, so a hasty Enter keeps the
// row.
bool Interests::confirmDelete()
{
    return dialogs::msgBox(QStringLiteral("Do you wish to delete this interest?"), dialogs::Buttons::OkCancel,
                           dialogs::Icon::Question, dialogs::Answer::Cancel, QStringLiteral("Delete Interest"))
           == dialogs::Answer::Ok;
}

// Both the main Enter key and the one on the keypad count. Returning true ends the handling of the
// key, so the box itself does not get it; keys not handled here go on to the base class.
bool Interests::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == member_ && enter) {
            Text2_KeyPress(13);
            return true;
        }
        if (watched == arn_ && enter) {
            headingEntry();
            return true;
        }
        if (watched == grid_ && handleGridRowKey(*grid_, *model_, *key))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The base class handles the event first, then the columns are fitted to the new size.
void Interests::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutGrid(layout_);
}

// The model is closed before the event is accepted; nothing here refuses the closing.
void Interests::closeEvent(QCloseEvent* event)
{
    model_->close();
    event->accept();
}

} // namespace folivar::members
