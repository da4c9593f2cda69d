/*
 * Builds a modeless dialog with a starting and an ending BRN and runs one command at a time from
 * it. A command runs inside the click's own call and may let events in, so clicks, Escape and
 * close requests can arrive during a run. `busy_` decides what they do: a second command is
 * dropped, Cancel goes to cancelRun(), and closing waits until the command returns. Staged
 * commands show their progress in the two range boxes.
 */
#include "range_tool_window.h"

#include "stackhold/shell/window_centring.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSizePolicy>
#include <QVBoxLayout>

namespace folivar::tools {

namespace {

// A hidden widget takes no room in its layout, so these buttons do not widen the window until
// shown.
QPushButton* hiddenButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->hide();
    return button;
}

} // namespace

RangeToolWindow::RangeToolWindow(const QString& caption, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(caption);
    setModal(false);

    auto* label1 = new QLabel(QStringLiteral("Starting BRN"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    text1_ = new QLineEdit(QStringLiteral("00000000"), this);
    text1_->setObjectName(QStringLiteral("Text1"));
    auto* label2 = new QLabel(QStringLiteral("Ending BRN"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    text2_ = new QLineEdit(QStringLiteral("99999999"), this);
    text2_->setObjectName(QStringLiteral("Text2"));
    text3_ = new QLineEdit(this);
    text3_->setObjectName(QStringLiteral("Text3"));
    text3_->setReadOnly(true);
    // Hidden until the first run; the window then grows below the boxes.
    text3_->hide();

    ok_ = new QPushButton(QStringLiteral("O&k"), this);
    ok_->setObjectName(QStringLiteral("Command1"));
    // Cancel is the default and Ok opts out of auto-default, so Enter in a box cancels instead of
    // starting a run.
    ok_->setAutoDefault(false);
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel_->setObjectName(QStringLiteral("Command2"));
    cancel_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &RangeToolWindow::onOk);
    connect(cancel_, &QPushButton::clicked, this, &RangeToolWindow::reject);

    auto* range = new QGridLayout;
    range->addWidget(label1, 0, 0);
    range->addWidget(text1_, 0, 1);
    range->addWidget(label2, 1, 0);
    range->addWidget(text2_, 1, 1);
    range->addWidget(text3_, 2, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(range);
    top->addLayout(buttons);

    lower_ = new QVBoxLayout;
    auto* staging = new QHBoxLayout;
    staging->addWidget(hiddenButton(QStringLiteral("Command3"), QStringLiteral("&Import"), this));
    staging->addWidget(hiddenButton(QStringLiteral("Command4"), QStringLiteral("SabiNet Phase 1"), this));
    staging->addWidget(hiddenButton(QStringLiteral("Command5"), QStringLiteral("(10) file3"), this));
    staging->addWidget(hiddenButton(QStringLiteral("Command6"), QStringLiteral("SabiNet Phase II"), this));
    staging->addWidget(hiddenButton(QStringLiteral("Command7"), QStringLiteral("Command7"), this));

    auto* layout = new QVBoxLayout(this);
    // The window fits what it shows, with no empty band along its bottom.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addLayout(lower_);
    layout->addLayout(staging);
}

void RangeToolWindow::onOk()
{
    runGuarded([this] { runOnce(); });
}

void RangeToolWindow::runGuarded(const std::function<void()>& command)
{
    if (busy_)
        return;
    busy_ = true;
    // Cleared at each start, so that a stop asked of an earlier run does not carry over.
    stopRequested_ = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    command();
    QApplication::restoreOverrideCursor();
    busy_ = false;
    // `busy_` must be false by now, or closeEvent() would put this close off again.
    if (closeAfterRun_)
        close();
}

QPushButton* RangeToolWindow::stagingButton(int number) const
{
    // The number completes the object name: 4 finds Command4. No match gives null, and 1 or 2
    // would give Ok or Cancel.
    return findChild<QPushButton*>(QStringLiteral("Command%1").arg(number));
}

StagedHooks RangeToolWindow::stagedHooks()
{
    // The callbacks capture this window, so they must not outlive it, and they overwrite the typed
    // range.
    return {[this](const QString& text) { text1_->setText(text); },
            [this](const QString& text) { text2_->setText(text); }};
}

// Escape and Cancel both arrive here; going through close() makes them leave by closeEvent() as
// the title bar does.
void RangeToolWindow::reject()
{
    if (busy_)
        cancelRun();
    else
        close();
}

// The fixed-size layout resizes the window when a hidden widget is shown, so it is centred again
// at each size change.
void RangeToolWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    shell::centreOnScreen(*this);
}

void RangeToolWindow::closeEvent(QCloseEvent* event)
{
    if (busy_) {
        // The running command still uses the window, so the close is refused now and repeated by
        // runGuarded().
        requestStop();
        closeAfterRun_ = true;
        event->ignore();
        return;
    }
    // Not QDialog's own, which would call reject() again.
    QWidget::closeEvent(event);
}

} // namespace folivar::tools
