/*
 * Shows the GLOBAL row as a form and stores it when the window closes. An EditableGridModel holds
 * the row and a data widget mapper ties the boxes to its columns; edits stay in the boxes until
 * save() submits them. The override password goes round the mapper and is moved by hand in both
 * directions. Calc only fills boxes, while Initialise saves first and then resets the library. Two
 * flags steer saving: loaded_ says there is a row to store, reset_ that the boxes are out of date
 * after a reset.
 */
#include "global_parameters_window.h"

#include "counter_proposals.h"
#include "data_source_dialog.h"
#include "reinitialisation.h"

#include "platform/clock/clock.h"
#include "platform/db/db_error.h"
#include "platform/db/service_file.h"
#include "platform/dialogs/dialogs.h"
#include "shared/grid/bound_boxes.h"
#include "shared/database_error_box.h"
#include "shared/program_values.h"
#include "shared/secrets.h"
#include "shared/grid/code_combo_box.h"
#include "stackhold/shell/form_fields.h"
#include "stackhold/shell/mdi_parent.h"
#include "stackhold/shell/user_settings.h"
#include "stackhold/shell/yes_no_list_box.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDataWidgetMapper>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>
#include <stdexcept>
#include <tuple>

namespace folivar::parameters {

namespace {

// Must stand before Fields, which copies it while the file's constants are initialised from top to
// bottom.
const QString OverrideColumn = QStringLiteral("OverrideNoIssue");
// What the override box shows while the stored password is kept.
const QString KeptPassword = QStringLiteral("********");
// Shown by setUpDataSource() both when the dialog is cancelled and when the entry cannot be read
// or written.
const QString NoDataSource = QStringLiteral("Until an ODBC Data Set Name is installed for Folivar, reports will not function");

// The GLOBAL columns the window shows and changes; no others.
const QStringList Fields{
    QStringLiteral("CompanyName"), QStringLiteral("nextbrn"),       QStringLiteral("NextARN"),
    QStringLiteral("NextRecpNo"),  QStringLiteral("NextAccNo"),     QStringLiteral("NextMemberNo"),
    QStringLiteral("Items"),       QStringLiteral("Days"),          QStringLiteral("DaysGrace"),
    QStringLiteral("Fine"),        QStringLiteral("DaysPerFine"),   OverrideColumn,
    QStringLiteral("DefaultMemberType"), QStringLiteral("DefaultPubType"), QStringLiteral("DefaultLocation"),
    QStringLiteral("RevealMember"), QStringLiteral("ReadingAgeDescription"), QStringLiteral("OPACPrint"),
    QStringLiteral("Articles"),    QStringLiteral("CommonTerms")};

// The form layout installs itself on the box through its parent argument; formOf() relies on that.
QGroupBox* frame(const QString& caption, QWidget* parent)
{
    auto* box = new QGroupBox(caption, parent);
    new QFormLayout(box);
    return box;
}

// The cast is unchecked, so only boxes made by frame() may be passed in.
QFormLayout* formOf(QGroupBox* box)
{
    return static_cast<QFormLayout*>(box->layout());
}

QPushButton* button(const QString& caption, const QString& objectName, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    return b;
}

} // namespace

// The order matters: the model gets its columns and the mapper its model before the first
// addBox(), which looks up a column index. The data is read last, once the boxes are there to be
// filled.
MaintGlobal::MaintGlobal(const QString& workingFolder, QWidget* parent)
    : ChildWindow(parent), workingFolder_(workingFolder)
{
    setObjectName(QStringLiteral("MaintGlobal"));
    setWindowTitle(QStringLiteral("Global Parameters"));
    setWindowState(windowState() | Qt::WindowMaximized);

    model_ = new EditableGridModel(g().gDB, this);
    QList<EditableGridModel::Column> columns;
    // Columns and SELECT are both built from Fields, so a column added there reaches both in the
    // same order.
    for (const QString& field : Fields)
        columns.append({field, field, QStringLiteral("GLOBAL")});
    model_->setColumns(columns);
    model_->setTables({{QStringLiteral("GLOBAL"), {}}});
    model_->setStatement(QStringLiteral("SELECT %1 FROM GLOBAL").arg(Fields.join(QStringLiteral(", "))));
    model_->setStoreRule(EditableGridModel::StoreRule::WhenRowLeft);
    // The window edits an existing row only, so rows can be neither added nor deleted.
    model_->setAllowAdd(false);
    model_->setAllowDelete(false);
    mapper_ = new QDataWidgetMapper(this);
    mapper_->setModel(model_);
    // With manual submit, neither typing nor calc() touches the model before save() submits the
    // boxes.
    mapper_->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    mapper_->setItemDelegate(new shell::ShownTextDelegate(mapper_));

    auto* layout = new QVBoxLayout(this);
    QLineEdit* name = addBox(QStringLiteral("Text1(0)"), QStringLiteral("CompanyName"));
    name->setAlignment(Qt::AlignCenter);
    QFont large = name->font();
    large.setBold(true);
    // The company name is enlarged in proportion to the default font: 10 points become 16.
    large.setPointSizeF(large.pointSizeF() * 1.6);
    name->setFont(large);
    layout->addWidget(name);

    auto* frames = new QGridLayout;
    layout->addLayout(frames);
    layout->addStretch();

    QGroupBox* counters = frame(QStringLiteral("Counters"), this);
    // Each entry gives the object name, the GLOBAL column and the label. calc() finds the boxes by
    // the column names as spelled here.
    const QList<std::tuple<const char*, const char*, const char*>> counterBoxes{
        {"Text1(3)", "nextbrn", "Next BRN"},
        {"Text1(4)", "NextARN", "Next ARN"},
        {"Text1(5)", "NextRecpNo", "Next Receipt Number"},
        {"Text1(6)", "NextAccNo", "Next Accession Number"},
        {"Text1(9)", "NextMemberNo", "Next Member Number"}};
    for (const auto& [objectName, field, label] : counterBoxes) {
        QLineEdit* box = addBox(QString::fromLatin1(objectName), QString::fromLatin1(field));
        // The validator works with int, so a counter typed here can be at most 2147483647.
        box->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), box));
        formOf(counters)->addRow(QString::fromLatin1(label), box);
    }
    auto* counterButtons = new QHBoxLayout;
    QPushButton* initialiseButton = button(QStringLiteral("Initialise"), QStringLiteral("SSCommand4"), counters);
    QPushButton* calcButton = button(QStringLiteral("Calc"), QStringLiteral("SSCommand5"), counters);
    counterButtons->addWidget(initialiseButton);
    counterButtons->addWidget(calcButton);
    formOf(counters)->addRow(counterButtons);
    frames->addWidget(counters, 0, 0);

    QGroupBox* loans = frame(QStringLiteral("Loanhall"), this);
    const QList<std::tuple<const char*, const char*, const char*>> loanBoxes{
        {"Text2(0)", "Items", "Quota"},
        {"Text2(1)", "Days", "Days for Loan"},
        {"Text2(2)", "DaysGrace", "Days Grace"},
        {"Text2(3)", "Fine", "Fine"},
        {"Text2(4)", "DaysPerFine", "Days Per Fine"}};
    for (const auto& [objectName, field, label] : loanBoxes)
        formOf(loans)->addRow(QString::fromLatin1(label), addBox(QString::fromLatin1(objectName), QString::fromLatin1(field)));
    // Made without addBox() on purpose: a mapped box would be filled with the stored hash.
    // showOverridePassword() and takeOverridePassword() do the mapper's work for it.
    override_ = new QLineEdit(this);
    override_->setObjectName(QStringLiteral("Text2(5)"));
    override_->setEchoMode(QLineEdit::Password);
    formOf(loans)->addRow(QStringLiteral("Override Password"), override_);
    frames->addWidget(loans, 0, 1);

    QGroupBox* defaults = frame(QStringLiteral("Default Cataloguing Values"), this);
    auto* memberType = new CodeComboBox(defaults);
    memberType->setObjectName(QStringLiteral("DBCombo1"));
    auto* pubType = new CodeComboBox(defaults);
    pubType->setObjectName(QStringLiteral("DBCombo2"));
    formOf(defaults)->addRow(QStringLiteral("Member Type"), memberType);
    formOf(defaults)->addRow(QStringLiteral("Stock Type"), pubType);
    QLineEdit* location = addBox(QStringLiteral("DefaultLocation"), QStringLiteral("DefaultLocation"));
    location->setMaxLength(8);
    formOf(defaults)->addRow(QStringLiteral("Location"), location);
    frames->addWidget(defaults, 1, 0);

    QGroupBox* user = frame(QStringLiteral("User Settings"), this);
    auto* reveal = new shell::YesNoListBox(user);
    reveal->setObjectName(QStringLiteral("RevealMember"));
    auto* opacPrint = new shell::YesNoListBox(user);
    opacPrint->setObjectName(QStringLiteral("OPACPrint"));
    formOf(user)->addRow(QStringLiteral("Reveal Member"), reveal);
    QLineEdit* readingAge = addBox(QStringLiteral("ReadingAgeDescription"), QStringLiteral("ReadingAgeDescription"));
    readingAge->setMaxLength(10);
    formOf(user)->addRow(QStringLiteral("Reading Age"), readingAge);
    formOf(user)->addRow(QStringLiteral("OPAC Print"), opacPrint);
    auto* userButtons = new QHBoxLayout;
    QPushButton* optionsButton = button(QStringLiteral("Options"), QStringLiteral("SSCommand3"), user);
    QPushButton* odbcButton = button(QStringLiteral("ODBC"), QStringLiteral("SSCommand2"), user);
    userButtons->addWidget(optionsButton);
    userButtons->addWidget(odbcButton);
    formOf(user)->addRow(userButtons);
    frames->addWidget(user, 1, 1);

    QGroupBox* terms = frame(QStringLiteral("Terms"), this);
    formOf(terms)->addRow(QStringLiteral("Articles"), addBox(QStringLiteral("Text1(7)"), QStringLiteral("Articles")));
    formOf(terms)->addRow(QStringLiteral("Common Terms"), addBox(QStringLiteral("Text1(8)"), QStringLiteral("CommonTerms")));
    // Spans both columns of the grid, below the four other frames.
    frames->addWidget(terms, 2, 0, 1, 2);

    connect(calcButton, &QPushButton::clicked, this, &MaintGlobal::calc);
    connect(initialiseButton, &QPushButton::clicked, this, &MaintGlobal::initialise);
    connect(odbcButton, &QPushButton::clicked, this, &MaintGlobal::setUpDataSource);
    connect(optionsButton, &QPushButton::clicked, this, &MaintGlobal::showOptions);

    // The combo boxes get their lists before the mapper shows the row, so its codes have entries
    // to match. If a query fails, the window stays open but disabled, and the return leaves
    // loaded_ unset, so closing it stores nothing.
    try {
        memberType->fill(g().gDB, QStringLiteral("SELECT MemberType, Description FROM TYPEMEMBERS ORDER BY Description"));
        pubType->fill(g().gDB, QStringLiteral("SELECT PubType, Description FROM TYPEPUBS ORDER BY Description"));
        model_->select();
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        setEnabled(false);
        return;
    }
    // addBox() makes only line edits, so the combo boxes and yes/no lists are mapped here. They
    // are not in boxes_ and cannot be found through it.
    mapper_->addMapping(memberType, model_->fieldIndex(QStringLiteral("DefaultMemberType")));
    mapper_->addMapping(pubType, model_->fieldIndex(QStringLiteral("DefaultPubType")));
    mapper_->addMapping(reveal, model_->fieldIndex(QStringLiteral("RevealMember")));
    mapper_->addMapping(opacPrint, model_->fieldIndex(QStringLiteral("OPACPrint")));
    // Fills the mapped boxes from the first row, so it has to come after the select and the last
    // mapping.
    mapper_->toFirst();
    showOverridePassword();
    // An empty GLOBAL table leaves nothing to store, and save() then does nothing.
    loaded_ = model_->dataRowCount() > 0;
}

// Creates a line edit, maps it to its column and files it in boxes_ under the column name. save()
// and calc() use the pointer they look up there without a check, so their names must match one
// registered here.
QLineEdit* MaintGlobal::addBox(const QString& objectName, const QString& field)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(objectName);
    mapper_->addMapping(box, model_->fieldIndex(field));
    boxes_.insert(field, box);
    return box;
}

// Shows the stars or an empty box according to the stored value, not the edited one. It is called
// after loading and again after a store, when it replaces a newly typed password with the stars.
void MaintGlobal::showOverridePassword()
{
    const QVariant stored = model_->storedValue(0, OverrideColumn);
    override_->setText(stored.toString().isEmpty() ? QString() : KeptPassword);
}

// The box never holds the stored hash: the eight stars keep it, an empty
// box clears it and any other text becomes the new password.
void MaintGlobal::takeOverridePassword()
{
    const QString typed = override_->text();
    // The stars mean "keep" only while a password is stored; without one they are taken as typed
    // text like any other.
    const bool stored = !model_->storedValue(0, OverrideColumn).toString().isEmpty();
    if (stored && typed == KeptPassword)
        return;
    model_->setValue(0, OverrideColumn, typed.isEmpty() ? QVariant() : QVariant(hashSecret(typed)));
}

// Moves the boxes into the model, stores the row if it changed and reads it again. True means that
// the caller may go on, which includes having nothing to store; a failed submit or store gives
// false.
bool MaintGlobal::save()
{
    if (!loaded_)
        return true;
    QLineEdit* readingAge = boxes_.value(QStringLiteral("ReadingAgeDescription"));
    // An empty reading age description becomes "Grade". This is set in the box before the submit,
    // so that the mapper carries it into the model.
    if (readingAge->text().isEmpty())
        readingAge->setText(QStringLiteral("Grade"));
    if (!submitBoundBoxes(*mapper_, *model_))
        return false;
    // Has to come before the check for changes, or a new password alone would go unnoticed and not
    // be stored.
    takeOverridePassword();
    if (!model_->isChanged(0))
        return true;
    if (!model_->storeRow(0, false))
        return false;
    showOverridePassword();
    try {
        // The row is already stored at this point, so a failure here concerns only the reading
        // back, though save() then returns false.
        ReadGlobalRow();
    } catch (const db::DbError& e) {
        dialogs::msgBox(e.text());
        return false;
    }
    return true;
}

// Puts the proposals into the boxes only; they reach the database with the next save(), and until
// then the user can still alter them. Next Receipt Number has no proposal and keeps its value.
void MaintGlobal::calc()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const CounterProposals p = proposeCounters(g().gDB, clock().today().year());
        const auto fill = [this](const char* field, const std::optional<qint64>& value) {
            // A counter without a proposal keeps what its box shows, including an edit not yet
            // saved.
            if (value)
                boxes_.value(QString::fromLatin1(field))->setText(QString::number(*value));
        };
        fill("nextbrn", p.nextBrn);
        fill("NextARN", p.nextArn);
        fill("NextAccNo", p.nextAccNo);
        fill("NextMemberNo", p.nextMemberNo);
    } catch (const db::DbError& e) {
        // Override cursors are stacked, so each way out restores exactly once. Here it happens
        // before the message, which would otherwise appear under the wait cursor.
        QApplication::restoreOverrideCursor();
        tellDatabaseError(e);
        return;
    }
    QApplication::restoreOverrideCursor();
}

// Each step can end the whole: a failed save, a cancelled or refused password, or another window
// that does not close. Only after all of them is the library reset.
void MaintGlobal::initialise()
{
    if (!save())
        return;
    dialogs::msgBox(QStringLiteral("Please ensure that everyone is out of the Folivar Database"), dialogs::Buttons::Ok,
                    dialogs::Icon::Exclamation);
    const std::optional<QString> typed =
        dialogs::askPassword(QStringLiteral("Please enter the password"), QStringLiteral("Reinitialise database"));
    if (!typed || !reinitialisationPasswordAccepted(*typed, SettingsStore(SettingsStore::SystemWide{})))
        return;
    // This window is left out because its own code is still running; it closes itself at the end.
    // Without a main window there are no others to close.
    if (shell::MDIParent* main = shell::MDIParent::instance(); main && !main->closeWorkingWindowsExcept(this))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = reinitialiseLibrary(g().gDB, workingFolder_);
    try {
        // Read again whether or not the reset succeeded. A failure is told but does not change
        // what follows.
        ReadGlobalRow();
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
    QApplication::restoreOverrideCursor();
    if (done) {
        // Set before close(), because closeEvent() runs within that call and would otherwise save
        // the old contents of the boxes over the reset row.
        reset_ = true;
        close();
    }
}

// With SQLite the dialog only shows the database file and nothing is written. With another engine
// it edits the entry for Folivar_SQL and writes it to the service file once accepted.
void MaintGlobal::setUpDataSource()
{
    const db::Database& db = g().gDB;
    if (db.engine() == db::Engine::SQLite) {
        db::ServiceEntry file;
        file.name = QStringLiteral("Folivar");
        // A relative path is resolved against the current folder, so the dialog shows the full
        // location.
        file.database = QFileInfo(db.path()).absoluteFilePath();
        DataSourceDialog(file, false, this).exec();
        return;
    }
    try {
        DataSourceDialog dialog(db::serviceEntryFor(db, QStringLiteral("Folivar_SQL")), true, this);
        // Cancelling is thrown as an exception to share the handler below with a failed read or
        // write, so all of them end in the same notice.
        if (dialog.exec() != QDialog::Accepted)
            throw std::runtime_error("cancelled");
        db::writeServiceEntry(db::serviceFilePath(), dialog.entry());
    } catch (const std::exception&) {
        dialogs::msgBox(NoDataSource, dialogs::Buttons::Ok, dialogs::Icon::Information);
    }
}

void MaintGlobal::showOptions()
{
    shell::UserSettings settings(this);
    settings.exec();
}

// Sets the main window's buttons for this form: Exit is offered, while Preview, Print and Filter
// are hidden. Without a main window nothing is done.
void MaintGlobal::activated()
{
    shell::MDIParent* main = shell::MDIParent::instance();
    if (!main)
        return;
    main->setButtonVisible(shell::MDIParent::Exit, true);
    main->setButtonVisible(shell::MDIParent::Preview, false);
    main->setButtonVisible(shell::MDIParent::Print, false);
    main->setButtonVisible(shell::MDIParent::Filter, false);
}

// Closing stores the row; a failure is told and the window closes all the
// same. After a re-initialisation nothing is stored again.
void MaintGlobal::closeEvent(QCloseEvent* event)
{
    // The result of save() is not looked at, since the window closes either way.
    if (!reset_)
        save();
    event->accept();
}

} // namespace folivar::parameters
