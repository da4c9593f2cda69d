/*
 * Shows one serial title at a time: a model over the title's SERIALS row feeds the boxes through a
 * data widget mapper, while the grid's own model holds the title's copies. A title comes in by the
 * key box, the search or the BRN left in g().gCurrentBRN, and each way ends in loadSerialBRN,
 * which sets loadedBrn_; while that is empty, checkIn and storePending leave the database alone.
 * Check-in, a new key, Next and Stock call storePending first, so that edits are handed to the
 * database before it is read again or the title is dropped.
 */
#include "serials_window.h"

#include "stock_copies.h"

#include "platform/clock/clock.h"
#include "platform/db/db_error.h"
#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"
#include "shared/grid/bound_boxes.h"
#include "shared/grid/date_box.h"
#include "shared/program_values.h"
#include "shared/text_helpers.h"
#include "stackhold/fastcat/record_dialogs.h"
#include "stackhold/shell/form_fields.h"
#include "stackhold/shell/mdi_parent.h"

#include <QCloseEvent>
#include <QDataWidgetMapper>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace folivar::stock {

namespace {

using Format = EditableGridModel::Format;

shell::GridWindowSpec serialsSpec()
{
    shell::GridWindowSpec spec;
    spec.caption = QStringLiteral("Serials");
    spec.place = {2, 40, 96, 45};
    spec.columns = {{QStringLiteral("AccNo"), 8, QStringLiteral("AccNo")},
                    {QStringLiteral("BarCode"), 6, QStringLiteral("BarCode")},
                    {QStringLiteral("Date"), 6, QStringLiteral("IssueDate"), Format::ShortDate},
                    {QStringLiteral("Vol"), 8, QStringLiteral("Volume")},
                    {QStringLiteral("No"), 6, QStringLiteral("VolNo")},
                    {QStringLiteral("Status"), 3, QStringLiteral("IssueStatus"), Format::YesNo}};
    // BRN is not shown but has to be in the model, because hook writes it into each new row by
    // this name.
    spec.hiddenColumns = {{QStringLiteral("BRN"), QStringLiteral("BRN"), QStringLiteral("STOCK")}};
    spec.tables = {{QStringLiteral("STOCK"), {QStringLiteral("AccNo")}}};
    spec.statement = serialCopiesStatement();
    // The statement has one placeholder and so needs one value even before a title is chosen;
    // loadSerialBRN puts the BRN in its place.
    spec.values = {QString()};
    spec.showPreviewPrint = true;
    spec.headersSort = false;
    spec.fixedColumnWidths = true;
    spec.popupOnWindow = true;
    spec.storeRule = EditableGridModel::StoreRule::WhenRowLeft;
    spec.refusedStoreText =
        QStringLiteral("Please check that the Sequence Number is unique.\rCheck that Shelf is not blank");
    spec.afterStore = shell::GridWindowSpec::AfterStore::FirstColumnAndFocus;
    return spec;
}

struct SerialBox {
    const char* field;
    const char* caption;
    bool date = false;
};
// The position in this table is at once the model column, the mapper section, the number in the
// box's object name and its place on the panel. A new entry in the middle therefore renumbers the
// boxes after it.
constexpr SerialBox serialBoxes[] = {
    {"Commenced", "Commenced", true},    {"LastIssue", "Last Received", true}, {"NextIssue", "Next Due", true},
    {"FreqYY", "Frequency YY"},          {"FreqMM", "MM"},                     {"FreqWW", "WW"},
    {"FreqDD", "DD"},                    {"RenewalDate", "Renewal Date", true}, {"LastPayment", "Last Payment"},
    {"OrderDate", "Order Date", true},   {"OrderRef", "Order Ref"},            {"OrderPayment", "Order Payment"},
    {"Comments", "Comment"},
};

} // namespace

Serials::Serials(StockWindowServices services, QWidget* parent)
    : GridWindow(serialsSpec(), parent), services_(std::move(services))
{
    setObjectName(QStringLiteral("Serials"));
    setHook([this](GridAction action, int row) { return hook(action, row); });

    serial_ = new EditableGridModel(g().gDB, this);
    QList<EditableGridModel::Column> columns;
    for (const SerialBox& box : serialBoxes)
        columns.append({QLatin1String(box.field), QLatin1String(box.caption), QStringLiteral("SERIALS")});
    // BRN, the key by which the row is stored, comes after the box fields so that box i still maps
    // to column i.
    columns.append({QStringLiteral("BRN"), QStringLiteral("BRN"), QStringLiteral("SERIALS")});
    serial_->setColumns(columns);
    serial_->setTables({{QStringLiteral("SERIALS"), {QStringLiteral("BRN")}}});
    // Rows are added to SERIALS by ensureSerialRow alone; through this model the user can only
    // change the one loaded.
    serial_->setAllowAdd(false);
    serial_->setAllowDelete(false);
    serial_->setStoreRule(EditableGridModel::StoreRule::WhenRowLeft);
    mapper_ = new QDataWidgetMapper(this);
    // The model and the delegate are set before the boxes are mapped further down, since
    // addMapping ties a box to the delegate in place at that moment.
    mapper_->setModel(serial_);
    mapper_->setSubmitPolicy(QDataWidgetMapper::AutoSubmit);
    mapper_->setItemDelegate(new shell::ShownTextDelegate(mapper_));

    auto* upper = new QWidget(this);
    upper->setObjectName(QStringLiteral("UpperPanel"));
    upper->setGeometry(10, 10, 1000, 260);
    auto* layout = new QVBoxLayout(upper);
    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(new QLabel(QStringLiteral("Accession No, BarCode or BRN:")));
    keyBox_ = new QLineEdit;
    keyBox_->setObjectName(QStringLiteral("Text1(0)"));
    keyBox_->setMaxLength(8);
    keyRow->addWidget(keyBox_);
    keyRow->addStretch();
    layout->addLayout(keyRow);
    titleBox_ = new QPlainTextEdit;
    titleBox_->setObjectName(QStringLiteral("Text2"));
    titleBox_->setReadOnly(true);
    titleBox_->setMaximumHeight(60);
    layout->addWidget(titleBox_);
    auto* boxes = new QGridLayout;
    for (int i = 0; i < int(std::size(serialBoxes)); ++i) {
        QLineEdit* box = serialBoxes[i].date ? new DateBox : new QLineEdit;
        box->setObjectName(QStringLiteral("Text3(%1)").arg(i));
        auto* label = new QLabel(QLatin1String(serialBoxes[i].caption));
        label->setBuddy(box);
        // Four label and box pairs make a row: box 5, FreqWW, lands in row 1 with its label in
        // column 2 and its box in column 3.
        boxes->addWidget(label, i / 4, (i % 4) * 2);
        boxes->addWidget(box, i / 4, (i % 4) * 2 + 1);
        mapper_->addMapping(box, i);
    }
    layout->addLayout(boxes);
    keyBox_->installEventFilter(this);
    connect(keyBox_, &QLineEdit::returnPressed, this, &Serials::resolveKeyBox);
    // Leaving the box empty brings back the key it held when it took the focus, as noted by
    // eventFilter.
    connect(keyBox_, &QLineEdit::editingFinished, this, [this] {
        if (keyBox_->text().isEmpty())
            keyBox_->setText(previousKey_);
    });

    struct Button {
        const char* caption;
        std::function<void()> action;
        bool issue;
    };
    // The position gives the button its object name, so the order counts. The last member marks
    // the buttons that need a loaded title; they go into issueButtons_ and are switched together.
    const Button buttons[] = {
        {"&Find",
         [this] {
             if (findSerialBRN())
                 enableIssueButtons(true);
         },
         false},
        {"E&xit", [this] { close(); }, false},
        {"S&kip", [this] { checkIn(CheckIn::Skipped); }, true},
        {"&Next", [this] { next(); }, false},
        {"&Recvd", [this] { checkIn(CheckIn::Received); }, true},
        {"&Delete", [this] { storePending(); }, true},
        {"&Stock", [this] { openStock(); }, true},
    };
    for (int i = 0; i < int(std::size(buttons)); ++i) {
        QPushButton* button = addPanelButton(QLatin1String(buttons[i].caption), QStringLiteral("SSCommand2(%1)").arg(i));
        connect(button, &QPushButton::clicked, this, buttons[i].action);
        if (buttons[i].issue)
            issueButtons_.append(button);
    }
    QAction* search = popupMenu()->addAction(QStringLiteral("Search ..."));
    search->setObjectName(QStringLiteral("mnuItem(0)"));
    connect(search, &QAction::triggered, this, [this] {
        if (findSerialBRN())
            enableIssueButtons(true);
    });
    enableIssueButtons(false);
    showGrid(false);
}

Serials::~Serials() = default;

bool Serials::hook(GridAction action, int row)
{
    switch (action) {
    case GridAction::BeginNewRow:
        // Without a title the new copy would have no BRN to belong to, so the row is refused.
        if (loadedBrn_.isEmpty())
            return false;
        model().setValue(row, QStringLiteral("BRN"), loadedBrn_);
        return true;
    case GridAction::DeleteRow: {
        const QString accNo = model().value(row, QStringLiteral("AccNo")).toString();
        if (dialogs::msgBox(QStringLiteral("Delete Sequence No :") + accNo, dialogs::Buttons::YesNo,
                            dialogs::Icon::Question, dialogs::Answer::No)
            != dialogs::Answer::Yes)
            return false;
        try {
            // A row not yet stored cannot be on loan, so the database is asked only about stored
            // copies. An open loan keeps the row, and so does a failed query, because the answer
            // is then unknown.
            return model().isNewRow(row) || !hasOpenLoan(g().gDB, accNo);
        } catch (const db::DbError& e) {
            dialogs::msgBox(e.text());
            return false;
        }
    }
    default:
        return true;
    }
}

bool Serials::storePending()
{
    // The boxes go first: when one refuses its text, the grid row is left as it is and the caller
    // stops before it replaces anything.
    if (!storeSubscription())
        return false;
    if (!loadedBrn_.isEmpty())
        model().storeRow(model().currentRow());
    return true;
}

bool Serials::storeSubscription()
{
    // No title means there is nothing to store, which counts as success so that callers can go on
    // to load one.
    if (loadedBrn_.isEmpty())
        return true;
    // The texts must pass from the boxes into the model before the row is stored, or an edit still
    // in a box would be left out. Row 0 is the title's row, as the statement selects by BRN.
    if (!submitBoundBoxes(*mapper_, *serial_))
        return false;
    serial_->storeRow(0);
    return true;
}

// The title is looked up before anything in the window changes, so an unknown BRN leaves boxes and
// grid untouched. loadedBrn_ is set last, once both the subscription and the copies have been
// read.
bool Serials::loadSerialBRN(const QString& brn)
{
    try {
        const auto title = readTitle(g().gDB, brn);
        if (!title) {
            dialogs::msgBox(QStringLiteral("This BRN does not exist"));
            return false;
        }
        keyBox_->setText(brn);
        titleBox_->setPlainText(
            ISBDText(title->value(QStringLiteral("ISBD")), title->value(QStringLiteral("ISBDPrefix"))));
        // This comes before the select below, so that a title opened here for the first time
        // already has a row for the boxes to show and edit.
        if (ensureSerialRow(g().gDB, brn, clock().today()))
            dialogs::msgBox(QStringLiteral("Serial Record Added"));
        serial_->setStatement(QStringLiteral("SELECT * FROM SERIALS WHERE BRN = ?"), {brn});
        serial_->select();
        mapper_->toFirst();
        model().setStatement(serialCopiesStatement(), {brn});
        model().select();
        loadedBrn_ = brn;
        previousKey_ = brn;
        return true;
    } catch (const db::DbError& e) {
        dialogs::msgBox(QStringLiteral("There was an error accessing the SERIALS Table\n") + e.text(),
                        dialogs::Buttons::Ok, dialogs::Icon::Critical);
        return false;
    }
}

void Serials::showGrid(bool shown)
{
    grid()->parentWidget()->setVisible(shown);
    if (!shown)
        return;
    // Column 1 is the barcode, the second visible column. The grid must be visible by now to take
    // the focus.
    grid()->setCurrentIndex(model().index(0, 1));
    grid()->setFocus();
}

void Serials::enableIssueButtons(bool enabled)
{
    for (QPushButton* button : issueButtons_)
        button->setEnabled(enabled);
}

// Stores the old title's edits, then turns what was typed into a BRN through keyBoxRecord and
// loads it. When the load fails the window goes back to having no title: loadedBrn_ is emptied, so
// later calls do not store against the old one.
void Serials::resolveKeyBox()
{
    if (!storePending())
        return;
    const QString brn = keyBoxRecord(keyBox_->text());
    const bool loaded = loadSerialBRN(brn);
    enableIssueButtons(loaded);
    if (loaded) {
        showGrid(true);
        return;
    }
    // The text is put back before the focus is set, because eventFilter notes the box's text as
    // the previous key when the focus arrives.
    keyBox_->setText(previousKey_);
    keyBox_->setFocus();
    titleBox_->clear();
    loadedBrn_.clear();
    showGrid(false);
}

bool Serials::findSerialBRN()
{
    const std::optional<QString> found = findTitle(services_);
    if (!found)
        return false;
    const QString key = *found;
    const bool loaded = loadSerialBRN(key);
    keyBox_->setText(key);
    if (loaded)
        showGrid(true);
    return loaded;
}

void Serials::checkIn(CheckIn kind)
{
    if (loadedBrn_.isEmpty())
        return;
    // checkInIssue reads the due date and frequencies from the database, not from the boxes, so a
    // frequency just typed has to be stored first or the next date would be worked out from the
    // old one.
    if (!storePending())
        return;
    const CheckInResult result = checkInIssue(g().gDB, loadedBrn_, kind,
                                              [](const QString& text) { dialogs::msgBox(text); });
    if (!result.error.isEmpty())
        dialogs::msgBox(result.error);
    // Done after a failure too, so that boxes and grid show what the database holds. With a due
    // date of 31 January 2025 and a monthly frequency, a check-in leaves Last Received at 31
    // January and Next Due at 28 February.
    serial_->requery();
    mapper_->toFirst();
    refresh();
}

void Serials::next()
{
    if (!storePending())
        return;
    // Cleared before the focus is set: eventFilter then notes an empty previous key, and leaving
    // the box does not bring the old BRN back.
    keyBox_->clear();
    titleBox_->clear();
    loadedBrn_.clear();
    keyBox_->setFocus();
    showGrid(false);
    enableIssueButtons(false);
}

void Serials::openStock()
{
    if (!storePending())
        return;
    // The BRN travels in this shared value; StockControl::activated finds it there and loads the
    // title.
    g().gCurrentBRN = keyBox_->text();
    if (auto* main = shell::MDIParent::instance())
        main->openWindow(QStringLiteral("StockControl"));
}

void Serials::activated()
{
    if (auto* main = shell::MDIParent::instance()) {
        for (int button : {shell::MDIParent::Preview, shell::MDIParent::Print, shell::MDIParent::Find})
            main->setButtonVisible(button, true);
    }
    keyBox_->setFocus();
    // A message box shown while a title loads, such as the one for an added serial record, can
    // activate the window again when it closes; the flag keeps that from starting a second load
    // inside the first.
    if (activating_ || g().gCurrentBRN.isEmpty())
        return;
    activating_ = true;
    if (loadHandedTitle(
            services_, [this](const QString& brn) { return loadSerialBRN(brn); }, [this] { return model().dataRowCount(); })) {
        showGrid(true);
        enableIssueButtons(true);
    }
    activating_ = false;
}

// The issue's pending row is stored by the grid's close, which asks one
// question when it cannot be.
void Serials::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open, so the refused text can still be corrected.
    if (!storeSubscription()) {
        event->ignore();
        return;
    }
    GridWindow::closeEvent(event);
}

bool Serials::eventFilter(QObject* watched, QEvent* event)
{
    // Only notes the text; the event itself goes on to the base class and the box takes the focus
    // as usual.
    if (watched == keyBox_ && event->type() == QEvent::FocusIn)
        previousKey_ = keyBox_->text();
    return GridWindow::eventFilter(watched, event);
}

} // namespace folivar::stock
