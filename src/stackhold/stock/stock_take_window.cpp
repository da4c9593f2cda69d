/*
 * Runs the stock-take window, which dates copies from three sources: an item typed or scanned, a
 * text file, and a table received from a handheld. The first two use the text of the date box; the
 * handheld table is applied without it. The handheld exchange is driven by the link's status
 * signal: a begun sync starts the receive, and the end of the receive leads to applying the table
 * and sending it back, or to ending without a send. File run and handheld share the two status
 * lines.
 */
#include "stock_take_window.h"

#include "handheld_stock_take.h"
#include "stock_take.h"

#include "platform/db/system_path.h"
#include "platform/dialogs/dialogs.h"
#include "platform/handheld/folder_handheld.h"
#include "shared/database_error_box.h"
#include "shared/grid/date_box.h"
#include "shared/program_values.h"
#include "platform/clock/clock.h"
#include "stackhold/shell/menu_reports_stock.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace folivar::stock {

using handheld::HandheldLink;

namespace {

QLineEdit* lockedBox(const char* name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    return box;
}

} // namespace

std::unique_ptr<HandheldLink> siteHandheld(const QString& workingFolder)
{
    bool ok = false;
    const double seconds = g().settings
        ? g().settings->value(QStringLiteral("Handheld"), QStringLiteral("SettleSeconds"), QStringLiteral("2")).toDouble(&ok)
        : 2.0;
    // The setting is in seconds and the settle time in milliseconds: "1.5" gives 1500, and text
    // that is no number gives 2000. Without settings ok stays false, and the second test lets the
    // 2.0 from above through.
    const int settle = ok || !g().settings ? static_cast<int>(seconds * 1000) : 2000;
    return std::make_unique<handheld::FolderHandheld>(
        db::resolveSystemPath(workingFolder, QStringLiteral("data\\handheld")), settle);
}

// The window takes ownership of the link, which must not be null: the constructor, closeEvent and
// the destructor use it unchecked.
StockTake::StockTake(std::unique_ptr<HandheldLink> link, const QString& workingFolder, QWidget* parent)
    : QWidget(parent), link_(std::move(link)), folder_(workingFolder)
{
    setObjectName(QStringLiteral("StockTake"));
    setWindowTitle(QStringLiteral("Stock Take"));

    date_ = new DateBox(this, DateBox::Emptiness::Refused);
    date_->setObjectName(QStringLiteral("StockTakeDate"));
    date_->setRefusal([this] { return refuseDate(); });
    barCode_ = new QLineEdit(this);
    barCode_->setObjectName(QStringLiteral("BarCode"));
    lastBarCode_ = lockedBox("LastBarCode", this);
    isbd_ = new QPlainTextEdit(this);
    isbd_->setObjectName(QStringLiteral("ISBD"));
    isbd_->setReadOnly(true);
    debug_ = new QCheckBox(QStringLiteral("Debug Palm Stages"), this);
    debug_->setObjectName(QStringLiteral("DBug"));

    frame_ = new QGroupBox(QStringLiteral("Upload Status"), this);
    frame_->setObjectName(QStringLiteral("Frame1"));
    text1_ = lockedBox("Text1", frame_);
    text2_ = lockedBox("Text2", frame_);
    auto* status = new QVBoxLayout(frame_);
    status->addWidget(text1_);
    status->addWidget(text2_);
    // Stays hidden until showLine writes the first status line.
    frame_->hide();

    auto* exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("SSCommand1(0)"));
    auto* file = new QPushButton(QStringLiteral("&File"), this);
    file->setObjectName(QStringLiteral("SSCommand1(1)"));
    file->setToolTip(QStringLiteral("Read in Stock take from a text file STOCKTAKE.TXT"));

    auto* boxes = new QFormLayout;
    boxes->addRow(QStringLiteral("Stock Take Date"), date_);
    boxes->addRow(QStringLiteral("Barcode or Accession Number"), barCode_);
    auto* heading = new QLabel(QStringLiteral("Details of last Stock item"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* last = new QFormLayout;
    last->addRow(QStringLiteral("Barcode"), lastBarCode_);
    last->addRow(QStringLiteral("ISBD"), isbd_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(debug_);
    buttons->addStretch();
    buttons->addWidget(file);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addWidget(heading);
    layout->addLayout(last);
    layout->addWidget(frame_);
    layout->addLayout(buttons);
    resize(560, 420);

    connect(barCode_, &QLineEdit::returnPressed, this, &StockTake::takeItem);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    connect(file, &QPushButton::clicked, this, &StockTake::runFile);
    connect(link_.get(), &HandheldLink::status, this, &StockTake::handheldStatus);

    // A failed read of the current stock-take date is told, and the window still opens with its
    // handheld link enabled.
    try {
        date_->setDate(shell::currentStockTakeDate(g().gDB));
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
    // Enabling comes last, after the status signal is connected and the creator id set, so that
    // handheldStatus is already listening when the link starts.
    link_->setCreatorId(QStringLiteral("QTK7"));
    link_->setEnabled(true);
}

StockTake::~StockTake()
{
    // Covers a window destroyed without a close event. After a close this is a second call, so
    // disabling a disabled link must do no harm.
    link_->setEnabled(false);
}

void StockTake::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->geometry();
        // Centres on the whole screen, not on the area left by task bars: on a screen 1920 by 1080
        // at the origin, a window 560 by 420 goes to 680, 330.
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
    barCode_->setFocus();
}

void StockTake::closeEvent(QCloseEvent* event)
{
    // Closing a widget need not destroy it, so the link is disabled here and not left to the
    // destructor.
    link_->setEnabled(false);
    QWidget::closeEvent(event);
}

QString StockTake::tablePath() const
{
    return db::resolveSystemPath(folder_, QStringLiteral("data\\FLV_ST.DBF"));
}

void StockTake::showLine(int line, const QString& text)
{
    // The first status line of a file run or sync makes the frame appear; nothing here hides it
    // again. A line number other than 1 goes to the second box.
    frame_->show();
    (line == 1 ? text1_ : text2_)->setText(text);
}

void StockTake::takeItem()
{
    const QString item = barCode_->text();
    if (item.isEmpty())
        return;
    const SingleTake take = takeSingleItem(g().gDB, item, date_->text());
    switch (take.outcome) {
    case SingleTake::Outcome::BadDate:
        // The item stays in its box, since nothing was looked up: the date becomes today's and
        // Enter can be pressed again for the same item.
        date_->setDate(refuseDate());
        return;
    case SingleTake::Outcome::NotFound:
        dialogs::msgBox(QStringLiteral("No Such Item"), dialogs::Buttons::Ok, dialogs::Icon::Exclamation);
        lastBarCode_->clear();
        isbd_->clear();
        break;
    case SingleTake::Outcome::Taken:
        isbd_->setPlainText(take.description);
        lastBarCode_->setText(take.barCode);
        break;
    // The details of the previous item stay on show, unlike after NotFound, but the entry is
    // cleared below as in that case.
    case SingleTake::Outcome::Failed:
        dialogs::msgBox(take.error, dialogs::Buttons::Ok, dialogs::Icon::Critical);
        break;
    }
    barCode_->clear();
    barCode_->setFocus();
}

// Serves both the date box's own refusal and a bad date met by takeItem. The caller gets today, by
// the program's clock, to put in place of the refused date.
QDate StockTake::refuseDate()
{
    dialogs::msgBox(QStringLiteral("Please enter a valid date"), dialogs::Buttons::Ok, dialogs::Icon::Exclamation);
    return clock().today();
}

void StockTake::runFile()
{
    runStockTakeFile(g().gDB, folder_, date_->text(), [this](int line, const QString& text) { showLine(line, text); });
}

void StockTake::handheldStatus(int code, int result)
{
    // Read anew at each status, so ticking the box during a sync takes effect from the next status
    // on.
    const bool debug = debug_->isChecked();
    switch (code) {
    case HandheldLink::SyncBegun:
        showLine(1, link_->statusText());
        showLine(2, QStringLiteral("Retrieving data from Palm Pilot"));
        // The outcome is handled under OperationEnded, with ReceiveTable as the last operation.
        link_->receiveTable(tablePath());
        break;
    case HandheldLink::OperationEnded:
        // Both transfers end with the same status code, so the last operation tells which one it
        // was.
        if (link_->lastOperation() == HandheldLink::SendTable) {
            showLine(2, result == HandheldLink::Succeeded ? QStringLiteral("Transfer to Palm Pilot successful")
                                                          : QStringLiteral("Cannot Transfer to Palm Pilot"));
        } else if (link_->lastOperation() == HandheldLink::ReceiveTable) {
            if (result != HandheldLink::Succeeded) {
                const QString failed = QStringLiteral("Cannot retrieve Data from Palm Pilot");
                showLine(2, failed);
                dialogs::msgBox(failed);
                // With no table received there is nothing to apply or send back, so the exchange
                // is ended here.
                link_->endWithoutSending();
            } else if (applyHandheldTable(g().gDB, tablePath(), debug,
                                          [this](int line, const QString& text) { showLine(line, text); })) {
                // Receive, apply and send all use the same path, so what the file holds after
                // applying is what goes back to the handheld.
                link_->sendTable(tablePath());
                debugStage(debug, QStringLiteral("Stage 9"));
            } else {
                // The table was not applied, so it is not sent back. No status line is added here;
                // the callback given to applyHandheldTable is the means for telling why.
                link_->endWithoutSending();
            }
        }
        break;
    case HandheldLink::SyncComplete:
        showLine(2, handheldCompletionText());
        debugStage(debug, QStringLiteral("Stage 10"));
        break;
    default:
        break;
    }
}

} // namespace folivar::stock
