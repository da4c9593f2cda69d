/*
 * Builds the circulation desk's window and keeps its clock, grid layout and closing in order. The
 * constructor stacks the member band, the loans grid, the button row and the status strip, and
 * only then attaches the grid's model and the signals, because those steps use widgets the
 * builders create. Boxes and buttons get object names as they are made, and some are found again
 * by name. A click on a loan feeds its number to the item half, as if it had been entered there.
 */
#include "issues_and_returns.h"

#include "platform/clock/clock.h"
#include "shared/grid/date_box.h"
#include "shared/grid/grid_view.h"
#include "shared/grid/grid_layout.h"
#include "shared/program_values.h"
#include "shared/program_version.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace folivar::loanhall {

namespace {

// Makes a box that shows text the assistant can select but not type over. The parent owns it, and
// the name is what tells these otherwise identical boxes apart.
QLineEdit* lockedBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    return box;
}

// The member's photograph: two wide to three high whatever the band's
// height, the picture scaled into it without stretching.
class PhotoBox final : public QLabel {
public:
    // The band's other boxes decide its height, never the picture's size.
    explicit PhotoBox(QWidget* parent) : QLabel(parent) { setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored); }

protected:
    // Derives the width from the height the layout has given: 150 high makes 100 wide, and 100
    // high makes 66, as the division drops the fraction. Setting a fixed width causes another
    // resize, so the test stops the sequence once the width already fits.
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        const int width = height() * 2 / 3;
        if (minimumWidth() != width || maximumWidth() != width)
            setFixedWidth(width);
    }
    // Draws the picture itself in place of QLabel's own painting, which would not keep the
    // proportions. A picture of 300 by 300 in an area of 100 by 150 is scaled to 100 by 100 and
    // drawn 25 down from the top, so the spare room is split evenly. With no picture nothing is
    // drawn.
    void paintEvent(QPaintEvent*) override
    {
        const QPixmap picture = pixmap();
        if (picture.isNull())
            return;
        const QPixmap fitted = picture.scaled(contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter painter(this);
        const QRect area = contentsRect();
        painter.drawPixmap(area.x() + (area.width() - fitted.width()) / 2,
                           area.y() + (area.height() - fitted.height()) / 2, fitted);
    }
};

// A date picker of the stock frame: empty until a check or the member entry
// sets a date, and never emptied again.
DateBox* datePicker(QWidget* parent, const QString& name)
{
    auto* picker = new DateBox(parent, DateBox::Emptiness::Refused);
    picker->setObjectName(name);
    return picker;
}

} // namespace

// The window keeps a reference to the tables, not a copy, so the caller must keep them alive for
// as long as the window exists.
IssuesandReturns::IssuesandReturns(const DeskTables& tables, QWidget* parent) : QWidget(parent), tables_(tables)
{
    setObjectName(QStringLiteral("IssuesandReturns"));
    setWindowTitle(QStringLiteral("Issues and Returns"));
    sizeToScreen(this, 0.8);

    grid_ = makeWindowGrid(this);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The loans start hidden, as there is no member on the desk yet. Only the view is hidden; its
    // parent widget stays in the layout and holds the space between the band and the buttons.
    grid_->setVisible(false);
    // The assistant cannot change the column widths.
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    loans_ = new QStandardItemModel(0, 5, this);
    loansLayout_ = MakeGridLayout(grid_,
                                  {{QStringLiteral("Stock Type"), 2, QStringLiteral("Description")},
                                   {QStringLiteral("Stock No."), 2, QStringLiteral("AccNo")},
                                   {QStringLiteral("Title"), 8, QStringLiteral("ISBD")},
                                   {QStringLiteral("Due Date"), 3, QStringLiteral("DateDue")}},
                                  {0, 10, 100, 100});

    auto* whole = new QVBoxLayout(this);
    whole->addWidget(buildMemberBand());
    whole->addWidget(grid_->parentWidget(), 1);
    whole->addWidget(buildButtonRow());
    whole->addWidget(buildStatusStrip());
    // The model must be set before the selection signal is connected below: setModel gives the
    // view a new selection model, and a connection made to an earlier one would hear nothing.
    grid_->setModel(loans_);
    LayoutGrid(loansLayout_);
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        // Column 2 of the clicked row holds the number that goes into the item box. Calling
        // accEnter straight after means one click does the work of entering that number by hand.
        accNumber_->setText(loans_->index(index.row(), 2).data().toString());
        accEnter();
    });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { SyncGridHeaderButtons(loansLayout_, 1); });
    connectButtons();

    // The panels exist only once buildStatusStrip has run, so this and the first showClock must
    // stay below it.
    panels_[5]->setText(QStringLiteral("Version ") + ProgramVersionText()
                        + (g().gODBC ? QStringLiteral(" : Professional") : QString()));
    // Fills the date and time at once; the timer first fires a second later and the panels would
    // be blank until then.
    showClock();
    auto* ticker = new QTimer(this);
    connect(ticker, &QTimer::timeout, this, &IssuesandReturns::showClock);
    ticker->start(1000);
    setWindowState(Qt::WindowMaximized);
}

QWidget* IssuesandReturns::buildMemberBand()
{
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("Picture2"));
    auto* bandLayout = new QHBoxLayout(band);

    auto* memberFrame = memberFrame_ = new QFrame(band);
    memberFrame->setObjectName(QStringLiteral("MemberFrame"));
    auto* members = new QFormLayout(memberFrame);
    memberNumber_ = new QLineEdit(memberFrame);
    memberNumber_->setObjectName(QStringLiteral("MemberNumber"));
    memberNumber_->setToolTip(QStringLiteral("Enter a member number or an accession or barcode number of an item"));
    // Passes the box's events through the window's eventFilter before the box handles them; the
    // item box below is watched in the same way.
    memberNumber_->installEventFilter(this);
    members->addRow(QStringLiteral("Member Number"), memberNumber_);
    // The order here is the order of the rows on screen. The index is only the number in the
    // object name, so Name is Text1(1) although it comes first, and Text1(4) is the title box in
    // the stock frame. Rows can be moved freely, but an index must stay with its label.
    const struct {
        int index;
        const char* label;
    } details[] = {{1, "Name"}, {3, "Phone"}, {2, "Type"}, {0, "Category"}, {5, "ID No"}, {7, "Addr"}};
    for (const auto& d : details)
        members->addRow(QString::fromLatin1(d.label), lockedBox(memberFrame, QStringLiteral("Text1(%1)").arg(d.index)));
    bandLayout->addWidget(memberFrame, 1);

    stockFrame_ = new QFrame(band);
    stockFrame_->setObjectName(QStringLiteral("StockFrame"));
    auto* stock = new QFormLayout(stockFrame_);
    auto* accNumber = accNumber_ = new QLineEdit(stockFrame_);
    accNumber->setObjectName(QStringLiteral("AccNumber"));
    // Starts locked, like the hidden frame around it.
    accNumber->setReadOnly(true);
    accNumber->installEventFilter(this);
    stock->addRow(QStringLiteral("AccNo/BCode"), accNumber);
    barcode_ = lockedBox(stockFrame_, QStringLiteral("Text2"));
    stock->addRow(QStringLiteral("Barcode"), barcode_);
    auto* title = title_ = new QTextEdit(stockFrame_);
    title->setObjectName(QStringLiteral("Text1(4)"));
    title->setReadOnly(true);
    title->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    stock->addRow(title);
    returnDate_ = datePicker(stockFrame_, QStringLiteral("ReturnDate"));
    stock->addRow(QStringLiteral("Return Date"), returnDate_);
    dueDate_ = datePicker(stockFrame_, QStringLiteral("DueDate"));
    stock->addRow(QStringLiteral("Renew"), dueDate_);
    stockFrame_->setVisible(false);
    bandLayout->addWidget(stockFrame_, 1);

    photo_ = new PhotoBox(band);
    photo_->setObjectName(QStringLiteral("OLE1"));
    // Shown only for a member with a photograph.
    photo_->setVisible(false);
    bandLayout->addWidget(photo_);
    return band;
}

QWidget* IssuesandReturns::buildButtonRow()
{
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("Picture3"));
    auto* buttons = new QHBoxLayout(row);
    // The last column is the state at start, before any member or item is on the desk: finding a
    // member, clearing the screen, reservations, item history and the catalogue are open, while
    // actions that need a member or a copy wait to be enabled.
    const struct {
        const char* name;
        const char* caption;
        const char* tip;
        bool enabled;
    } specs[] = {
        {"FindButton", "&Find", "Search for a member", true},
        {"NextButton", "&Next", "Clear the screen and get next member", true},
        {"IssueButton", "&Issue", "Issue an Item", false},
        {"ReturnButton", "&Return", "Return an Item", false},
        {"ReNewButton", "R&enew", "Renew an item by returning and then reissuing it", false},
        {"SSCommand2", "&All", "Renew all items by returning and then reissuing", false},
        {"FinesButton", "F&ines", "Payment of Fines", false},
        {"BespeaksButton", "&Bespks", "Reserve an item for a member", true},
        {"OutButton", "&Out", "Review what items a members has in their possesion", false},
        {"HistoryButton", "&Member", "Loan history of a member", false},
        {"SSCommand1", "&Item", "Loan History of a stock item", true},
        {"OPAC", "OPA&C", "Search the OPAC catalogue", true},
    };
    for (const auto& s : specs) {
        auto* button = new QPushButton(QString::fromLatin1(s.caption), row);
        button->setObjectName(QString::fromLatin1(s.name));
        button->setToolTip(QString::fromLatin1(s.tip));
        button->setEnabled(s.enabled);
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    // Enter presses a focused action button: a scanner ends each scan with it.
    for (const char* action : {"IssueButton", "ReturnButton", "ReNewButton"})
        row->findChild<QPushButton*>(QString::fromLatin1(action))->setAutoDefault(true);
    return row;
}

QWidget* IssuesandReturns::buildStatusStrip()
{
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("Picture4"));
    auto* layout = new QVBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* status = status_ = new QLabel(strip);
    status->setObjectName(QStringLiteral("StatusBar"));
    layout->addWidget(status);
    // The panels are added as permanent widgets, which a temporary status bar message does not
    // cover. The last one, for the version text, gets twice the stretch of the others.
    statusBar2_ = new QStatusBar(strip);
    statusBar2_->setObjectName(QStringLiteral("StatusBar2"));
    statusBar2_->setSizeGripEnabled(false);
    // Caps Lock, Num Lock and Insert (the platform does not report them:
    // left empty), the date, the time and the version.
    for (int i = 0; i < 6; ++i) {
        auto* panel = new QLabel(statusBar2_);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        statusBar2_->addPermanentWidget(panel, i == 5 ? 2 : 1);
        panels_.append(panel);
    }
    layout->addWidget(statusBar2_);
    return strip;
}

// Takes date and time from a single reading, so the two panels cannot disagree at midnight. It
// runs every second, so a change of minute shows within about a second.
void IssuesandReturns::showClock()
{
    const QDateTime now = clock().now();
    panels_[3]->setText(QLocale().toString(now.date(), QLocale::ShortFormat));
    panels_[4]->setText(QLocale().toString(now.time(), QLocale::ShortFormat));
}

// Lays the grid out again because the constructor did so before the window had its size on screen;
// resizeEvent repeats it for later changes.
void IssuesandReturns::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    LayoutGrid(loansLayout_);
}

void IssuesandReturns::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutGrid(loansLayout_);
}

// The database is closed before endProgram is called, so that callback must not use it. The close
// is accepted without a question. An empty std::function throws when called, hence the test.
void IssuesandReturns::closeEvent(QCloseEvent* event)
{
    g().gDB.close();
    event->accept();
    if (endProgram)
        endProgram();
}

} // namespace folivar::loanhall
