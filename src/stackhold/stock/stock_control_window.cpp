/*
 * Edits the copies of one title, as ordinary stock or, with fewer buttons and a shorter lower
 * panel, for inter-library loans. The grid and the boxes under it work on the same model, and the
 * mapper follows the grid's current row. A title arrives by the key box, the search or
 * g().gCurrentBRN and is loaded by loadStockBRN, which sets loadedBrn_ and shelf_ for copies added
 * later. Adding, storing and deleting a row pass through hook, where storeRules fills in derived
 * cells and deleteRules can refuse.
 */
#include "stock_control_window.h"

#include "stock_copies.h"

#include "platform/clock/clock.h"
#include "platform/db/db_error.h"
#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/formula_builder.h"
#include "platform/report/show_report.h"
#include "shared/grid/code_combo_box.h"
#include "shared/grid/date_box.h"
#include "shared/program_values.h"
#include "shared/text_helpers.h"
#include "stackhold/fastcat/record_dialogs.h"
#include "stackhold/shell/form_fields.h"
#include "stackhold/shell/mdi_parent.h"

#include <QCheckBox>
#include <QDataWidgetMapper>
#include <QFormLayout>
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

shell::GridWindowSpec stockSpec()
{
    const QString stock = QStringLiteral("STOCK");
    shell::GridWindowSpec spec;
    spec.caption = QStringLiteral("Stock Control");
    spec.place = {2, 22, 96, 48};
    spec.columns = {{QStringLiteral("Acc No."), 7, QStringLiteral("AccNo")},
                    {QStringLiteral("Barcode"), 7, QStringLiteral("BarCode")},
                    {QStringLiteral("Shelf"), 6, QStringLiteral("Shelf")},
                    {QStringLiteral("Coll"), 3, QStringLiteral("Collection")},
                    {QStringLiteral("Locn"), 3, QStringLiteral("Locn")},
                    {QStringLiteral("Status"), 6, QStringLiteral("Description"), Format::Plain, true, QStringLiteral("-")},
                    {QStringLiteral("Date"), 5, QStringLiteral("StockDate"), Format::ShortDate},
                    {QStringLiteral("Price"), 4, QStringLiteral("Price"), Format::Currency},
                    {QStringLiteral("Vol"), 3, QStringLiteral("Volume")},
                    {QStringLiteral("Notes"), 6, QStringLiteral("Origin")},
                    {QStringLiteral("Loan"), 3, QStringLiteral("LoanRestriction")}};
    // These fields have no grid column but must be in the model: lowerPanel maps boxes to several
    // of them by name, and hook and storeRules write others.
    for (const char* field : {"BRN", "Status", "OverNight", "StockTakeDate", "Channel", "ChannelStart", "ShelfSort"}) {
        const QString name = QLatin1String(field);
        spec.hiddenColumns.append({name, name, stock});
    }
    // Index 3 counts from BRN as 0, so a field put into the list ahead of StockTakeDate would make
    // this line hit the wrong column.
    spec.hiddenColumns[3].table.clear();  // StockTakeDate is the stock take's
    spec.tables = {{stock, {QStringLiteral("AccNo")}}};
    spec.statement = copiesStatement();
    // One value for the statement's one placeholder; loadStockBRN and forgetTitle replace it.
    spec.values = {QString()};
    spec.showPreviewPrint = false;
    spec.headersSort = false;
    spec.fixedColumnWidths = true;
    spec.popupOnWindow = true;
    spec.afterStore = shell::GridWindowSpec::AfterStore::FirstColumnAndFocus;
    return spec;
}

// The default argument is evaluated at each call, so every call without a box of its own gets a
// new one. The form's panel becomes the owner of the box.
QLineEdit* panelBox(QFormLayout* form, const QString& caption, const char* name, QLineEdit* box = new QLineEdit)
{
    box->setObjectName(QLatin1String(name));
    form->addRow(caption, box);
    return box;
}

} // namespace

StockControl::StockControl(Variant variant, StockWindowServices services, QWidget* parent)
    : GridWindow(stockSpec(), parent), variant_(variant), services_(std::move(services))
{
    setObjectName(variant == Variant::Stock ? QStringLiteral("StockControl") : QStringLiteral("ILLStockControl"));
    setHook([this](GridAction action, int row) { return hook(action, row); });

    auto* upper = new QWidget(this);
    upper->setObjectName(QStringLiteral("SSTab1"));
    upper->setGeometry(10, 10, 900, 130);
    auto* upperLayout = new QVBoxLayout(upper);
    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(new QLabel(QStringLiteral("Accession No, BarCode or BRN:")));
    keyBox_ = new QLineEdit;
    keyBox_->setObjectName(QStringLiteral("Text1(0)"));
    keyRow->addWidget(keyBox_);
    keyRow->addStretch();
    upperLayout->addLayout(keyRow);
    titleBox_ = new QPlainTextEdit;
    titleBox_->setObjectName(QStringLiteral("Text2"));
    titleBox_->setReadOnly(true);
    upperLayout->addWidget(titleBox_);
    keyBox_->installEventFilter(this);
    connect(keyBox_, &QLineEdit::returnPressed, this, &StockControl::resolveKeyBox);
    // An emptied box gets back the key it held when it took the focus, so leaving it by accident
    // does not lose the title's BRN.
    connect(keyBox_, &QLineEdit::editingFinished, this, [this] {
        if (keyBox_->text().isEmpty())
            keyBox_->setText(previousKey_);
    });

    mapper_ = new QDataWidgetMapper(this);
    // The mapper shares the grid's model, so an edit in a box and an edit in the grid change the
    // same pending row and are stored together.
    mapper_->setModel(&model());
    mapper_->setSubmitPolicy(QDataWidgetMapper::AutoSubmit);
    mapper_->setItemDelegate(new shell::ShownTextDelegate(mapper_));
    // Moving to another row in the grid moves the boxes with it. Without this the boxes would go
    // on editing the copy they showed before.
    connect(grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, mapper_,
            [this](const QModelIndex& now) { mapper_->setCurrentIndex(now.row()); });
    // lowerPanel adds its boxes to mapper_ and reads variant_, so it can only be called once the
    // mapper has its model and delegate.
    buttonPanel()->layout()->addWidget(lowerPanel());

    struct Button {
        const char* caption;
        int index;
        void (StockControl::*action)();
        bool inVariant;
    };
    // Find and Exit have no method here because their calls do not fit the pointer type:
    // findStockBRN returns a bool and close belongs to QWidget. The index is written out, not
    // counted, so that History is SSCommand2(5) in both variants although the loan variant leaves
    // out 2 and 4.
    const Button buttons[] = {{"&Find", 0, nullptr, true},          {"E&xit", 1, nullptr, true},
                              {"&Distribute", 2, &StockControl::distribute, false},
                              {"&Next", 3, &StockControl::next, true}, {"&Add", 4, &StockControl::addCopy, false},
                              {"&History", 5, &StockControl::history, true}};
    for (const Button& b : buttons) {
        if (variant == Variant::InterLibraryLoan && !b.inVariant)
            continue;
        QPushButton* button = addPanelButton(QLatin1String(b.caption), QStringLiteral("SSCommand2(%1)").arg(b.index));
        if (b.index == 0)
            connect(button, &QPushButton::clicked, this, [this] { findStockBRN(); });
        else if (b.index == 1)
            connect(button, &QPushButton::clicked, this, &QWidget::close);
        else
            connect(button, &QPushButton::clicked, this, b.action);
        // The loan variant never gets here, so distribute_ has to be tested before each use.
        if (b.index == 2) {
            distribute_ = button;
            button->setEnabled(false);
        }
    }
    QAction* search = popupMenu()->addAction(QStringLiteral("Search ..."));
    search->setObjectName(QStringLiteral("mnuItem(0)"));
    connect(search, &QAction::triggered, this, [this] { findStockBRN(); });
    showGrid(false);
}

StockControl::~StockControl() = default;

QWidget* StockControl::lowerPanel()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("LowerPanel"));
    auto* form = new QFormLayout(panel);
    // Without a property name the mapper uses the widget's default one, such as the text of a line
    // edit. The code boxes name "code" instead, so that the model receives the code and not the
    // text shown.
    auto mapped = [this](QWidget* box, const char* field, const QByteArray& property = {}) {
        const int section = model().fieldIndex(QLatin1String(field));
        if (property.isEmpty())
            mapper_->addMapping(box, section);
        else
            mapper_->addMapping(box, section, property);
    };
    auto* list = new CodeComboBox;
    if (variant_ == Variant::Stock) {
        list->setObjectName(QStringLiteral("DBCombo1"));
        form->addRow(QString(), list);
        mapped(list, "Status", "code");
        // When the list cannot be read the message is shown and the panel is still built, so the
        // window opens with an unfilled list.
        try {
            list->fill(g().gDB, QStringLiteral("SELECT Status, Description FROM STOCKSTATUS ORDER BY Status"));
        } catch (const db::DbError& e) {
            dialogs::msgBox(e.text());
        }
        // A status picked is stored with the copy at once.
        connect(list, QOverload<int>::of(&QComboBox::activated), this, [this] {
            // The activated signal is sent for a choice made by the user and not when the mapper
            // sets the box on a change of row, so merely moving through the grid stores nothing
            // here. The submit comes first, because storeRow stores what is in the model, not what
            // is in the box.
            mapper_->submit();
            model().storeRow(model().currentRow());
        });
        auto* overnight = new QCheckBox(QStringLiteral("Overnight"));
        overnight->setObjectName(QStringLiteral("SSCheck1"));
        form->addRow(QString(), overnight);
        mapped(overnight, "OverNight");
        mapped(panelBox(form, QStringLiteral("Stock Date"), "Text7", new DateBox), "StockDate");
        mapped(panelBox(form, QStringLiteral("Starting Date"), "Text6", new DateBox), "ChannelStart");
        mapped(panelBox(form, QStringLiteral("Channel"), "Text5"), "Channel");
        QLineEdit* taken = panelBox(form, QStringLiteral("Last Stock Take"), "Text4");
        // The date can be read but not typed over; its column was also taken out of the STOCK
        // table in stockSpec.
        taken->setReadOnly(true);
        mapped(taken, "StockTakeDate");
        mapped(panelBox(form, QStringLiteral("Price"), "Text3(0)"), "Price");
    } else {
        list->setObjectName(QStringLiteral("DBCombo1"));
        form->addRow(QStringLiteral("Location"), list);
        mapped(list, "Locn", "code");
        try {
            list->fill(g().gDB, QStringLiteral("SELECT Locn FROM LOCATIONS ORDER BY Locn"));
        } catch (const db::DbError& e) {
            dialogs::msgBox(e.text());
        }
    }
    return panel;
}

bool StockControl::hook(GridAction action, int row)
{
    switch (action) {
    case GridAction::BeginNewRow: {
        // A copy needs a title, so no row is begun while none is loaded.
        if (loadedBrn_.isEmpty())
            return false;
        EditableGridModel& m = model();
        // BRN and Status have no column of their own to type in, so they must be set here. The
        // shelf is the one remembered for the title when it was loaded; the user can change it,
        // like the other visible cells, before the row is stored.
        m.setValue(row, QStringLiteral("BRN"), loadedBrn_);
        m.setValue(row, QStringLiteral("Shelf"), shelf_.trimmed());
        m.setValue(row, QStringLiteral("StockDate"), clock().today());
        m.setValue(row, QStringLiteral("LoanRestriction"), QStringLiteral("N"));
        m.setValue(row, QStringLiteral("Status"), QStringLiteral("0"));
        m.setValue(row, QStringLiteral("Collection"), g().gLocation);
        return true;
    }
    case GridAction::StoreRow:
        return storeRules(row);
    case GridAction::DeleteRow:
        return deleteRules(row);
    default:
        return true;
    }
}

// Looks for a repeated barcode, then brings the derived cells up to date. The barcode check only
// informs: the result is true whatever it finds, and a failed query is shown without holding the
// row back.
bool StockControl::storeRules(int row)
{
    EditableGridModel& m = model();
    const QString accNo = TrimNull(m.value(row, QStringLiteral("AccNo")));
    const QString barcode = TrimNull(m.value(row, QStringLiteral("BarCode")));
    // An unchanged barcode is not looked up again, so editing the price of a stored copy does not
    // repeat a message about its barcode.
    const bool barcodeNew = m.isNewRow(row) || barcode != TrimNull(m.storedValue(row, QStringLiteral("BarCode")));
    try {
        if (!barcode.isEmpty() && barcodeNew && barcodeUsedElsewhere(g().gDB, accNo, barcode))
            dialogs::msgBox(QStringLiteral("The barcode %1 has already been used").arg(barcode), dialogs::Buttons::Ok,
                            dialogs::Icon::Information);
    } catch (const db::DbError& e) {
        dialogs::msgBox(e.text());
    }
    const SavedCells cells = savedCells(m.value(row, QStringLiteral("OverNight")),
                                        m.value(row, QStringLiteral("Collection")), m.value(row, QStringLiteral("Shelf")));
    auto setIfDifferent = [&](const QString& field, const QVariant& value) {
        // A cell is written only when it differs, so that storing does not mark unchanged cells as
        // edited. Comparing values alone can take NULL and an empty text for equal, which is why
        // their nullness is compared too.
        if (m.value(row, field) != value || m.value(row, field).isNull() != value.isNull())
            m.setValue(row, field, value);
    };
    setIfDifferent(QStringLiteral("OverNight"), cells.overnight);
    setIfDifferent(QStringLiteral("Collection"), cells.collection);
    // ShelfSort is hidden and worked out by savedCells, so it has to be renewed at each store to
    // keep up with an edited shelf.
    setIfDifferent(QStringLiteral("ShelfSort"), cells.shelfSort);
    return true;
}

// Asks first, with No as the default, then checks for an open loan and only then retires the copy.
// Each refusal or database error returns false, so the row stays in the grid.
bool StockControl::deleteRules(int row)
{
    const QString accNo = model().value(row, QStringLiteral("AccNo")).toString();
    if (dialogs::msgBox(QStringLiteral("Delete Acc/No :") + accNo, dialogs::Buttons::YesNo, dialogs::Icon::Question,
                        dialogs::Answer::No)
        != dialogs::Answer::Yes)
        return false;
    // A row that was never stored has no loan to check and no copy to retire, so it goes after the
    // question alone.
    if (model().isNewRow(row))
        return true;
    try {
        // This has to come before retireCopy, because a copy that is still out must not be moved
        // away.
        if (hasOpenLoan(g().gDB, accNo)) {
            dialogs::msgBox(QStringLiteral("This item is still on issue"));
            return false;
        }
        retireCopy(g().gDB, accNo, clock().now());
    } catch (const db::DbError& e) {
        dialogs::msgBox(QStringLiteral("There was an error accessing the STOCK Table\n") + e.text(),
                        dialogs::Buttons::Ok, dialogs::Icon::Critical);
        return false;
    }
    dialogs::msgBox(QStringLiteral("Stock Transferred to Stock Audit File"));
    return true;
}

// Reads the title first, so that an unknown BRN changes nothing in the window. The copies and the
// remembered shelf follow, and loadedBrn_ is set only after every read has succeeded, since hook
// and addCopy take it as the title for new copies.
bool StockControl::loadStockBRN(const QString& brn)
{
    try {
        const auto title = readTitle(g().gDB, brn);
        if (!title) {
            dialogs::msgBox(QStringLiteral("This BRN does not exist"));
            return false;
        }
        model().setStatement(copiesStatement(), {brn});
        model().select();
        shelf_ = rememberedShelf(g().gDB, brn);
        keyBox_->setText(brn);
        titleBox_->setPlainText(
            ISBDText(title->value(QStringLiteral("ISBD")), title->value(QStringLiteral("ISBDPrefix"))));
        loadedBrn_ = brn;
        previousKey_ = brn;
        return true;
    } catch (const db::DbError& e) {
        dialogs::msgBox(QStringLiteral("There was an error accessing the STOCK Table\n") + e.text(),
                        dialogs::Buttons::Ok, dialogs::Icon::Critical);
        return false;
    }
}

void StockControl::showGrid(bool shown)
{
    grid()->parentWidget()->setVisible(shown);
    if (!shown)
        return;
    grid()->setCurrentIndex(model().index(0, 1));
    // The boxes are set to the first copy directly, because currentRowChanged is sent only when
    // the row changes and may not come after a reload.
    mapper_->setCurrentIndex(0);
    grid()->setFocus();
}

// Accepts an accession number, a barcode or a BRN, which keyBoxRecord turns into the BRN to load.
// Distribute follows the outcome, where the variant has that button.
void StockControl::resolveKeyBox()
{
    const QString brn = keyBoxRecord(keyBox_->text());
    const bool loaded = loadStockBRN(brn);
    if (distribute_)
        distribute_->setEnabled(loaded);
    if (loaded) {
        showGrid(true);
        return;
    }
    // The old key is put back before the focus is set, so that eventFilter notes it, and not the
    // text that failed, as the previous key.
    keyBox_->setText(previousKey_);
    keyBox_->setFocus();
    forgetTitle();
}

// Without a title the grid holds no copy, so the boxes under it show none
// and take no edit of the copy shown before.
void StockControl::forgetTitle()
{
    titleBox_->clear();
    loadedBrn_.clear();
    model().setStatement(copiesStatement(), {QString()});
    // The reload makes the new value take effect; the mapper is moved after it so that the boxes
    // read the emptied model and not the rows of the old title.
    refresh();
    mapper_->setCurrentIndex(0);
    showGrid(false);
}

bool StockControl::findStockBRN()
{
    const std::optional<QString> found = findTitle(services_);
    // No title was picked, so the one on show stays as it is.
    if (!found)
        return false;
    const QString key = *found;
    const bool loaded = loadStockBRN(key);
    keyBox_->setText(key);
    if (distribute_)
        distribute_->setEnabled(true);
    if (loaded)
        showGrid(true);
    return loaded;
}

void StockControl::addCopy()
{
    if (loadedBrn_.isEmpty())
        return;
    QString accNo;
    try {
        // The namespace is needed: inside this method a plain addCopy would mean the method
        // itself. The function stores the copy and returns its accession number, so the grid does
        // not know the row until it is refreshed.
        accNo = stock::addCopy(g().gDB, {loadedBrn_, g().gLocation, shelf_}, clock().now());
    } catch (const db::DbError& e) {
        dialogs::msgBox(QStringLiteral("Cannot Add Accession Number"));
        dialogs::msgBox(e.text());
        return;
    }
    if (!refresh())
        return;
    // The row is looked up by number because the statement's order, not the time of adding,
    // decides where the copy appears. The cursor goes to column 2, the shelf.
    const int row = model().findFirst({{QStringLiteral("AccNo"), accNo}});
    grid()->setCurrentIndex(model().index(row, 2));
    grid()->setFocus();
}

void StockControl::next()
{
    // The box is emptied before it takes the focus, so that eventFilter notes an empty previous
    // key and the old BRN does not return when the box is left.
    keyBox_->clear();
    forgetTitle();
    keyBox_->setFocus();
}

QString StockControl::currentAccNo() const
{
    const int row = grid()->currentIndex().row();
    auto& m = const_cast<StockControl*>(this)->model();
    // The current row is -1 when no cell is current, and a row at or past dataRowCount is not a
    // data row; both give an empty string. The cast is there because model() is not const, and the
    // value is only read.
    return row >= 0 && row < m.dataRowCount() ? m.value(row, QStringLiteral("AccNo")).toString() : QString();
}

void StockControl::distribute()
{
    // The report is limited to the copy in the grid's current row, not to all copies of the title;
    // history does the same with the ISSUES table.
    report::LaunchReport({QStringLiteral("Distribution Lists"), QStringLiteral("reports/DistributionList.rpt"),
                          report::FormulaBuilder().part(QStringLiteral("{STOCK.AccNo}=")).text(currentAccNo()).formula()});
}

void StockControl::history()
{
    report::ShowReport(QStringLiteral("reports/I&RAccNorIssuesDetails.rpt"),
                       report::FormulaBuilder().part(QStringLiteral("{ISSUES.AccNo}=")).text(currentAccNo()).formula(),
                       false);
}

void StockControl::activated()
{
    if (auto* main = shell::MDIParent::instance()) {
        // The buttons belong to the main window and are shared by its child windows. Serials turns
        // Preview on when it is activated, so this window has to set the state it needs each time.
        main->setButtonVisible(shell::MDIParent::Preview, false);
        main->setButtonVisible(6, false);
    }
    keyBox_->setFocus();
    // A box shown below (the offer, the new-copy dialog) may activate the
    // window again; that activation has nothing to load.
    if (activating_ || g().gCurrentBRN.isEmpty())
        return;
    activating_ = true;
    // loadHandedTitle gets the loading and the counting as functions, which lets Serials and this
    // window share it while each loads the title in its own way. The grid is shown only when it
    // reports success.
    if (loadHandedTitle(
            services_, [this](const QString& brn) { return loadStockBRN(brn); }, [this] { return model().dataRowCount(); })) {
        showGrid(true);
    }
    activating_ = false;
}

bool StockControl::eventFilter(QObject* watched, QEvent* event)
{
    // The text is noted when the box takes the focus, before any typing, which makes it the key to
    // return to when the entry is emptied or cannot be loaded.
    if (watched == keyBox_ && event->type() == QEvent::FocusIn)
        previousKey_ = keyBox_->text();
    return GridWindow::eventFilter(watched, event);
}

} // namespace folivar::stock
