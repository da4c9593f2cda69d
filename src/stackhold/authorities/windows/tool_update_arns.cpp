/*
 * Runs the renumbering from a small dialog. onOk copies the two numbers into run_ and starts it;
 * the showBoxes callback lets run_ refresh the boxes from its own values. inRun_ and
 * closeAfterRun_ cover user actions that arrive during the run: a second OK is ignored, and a
 * close is put off until run_.run() has returned.
 */
#include "tool_update_arns.h"

#include "shared/program_values.h"
#include "stackhold/shell/window_centring.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace folivar::authorities {

ToolUpdateARNs::ToolUpdateARNs(QWidget* parent) : QDialog(parent), run_(g().gDB)
{
    setObjectName(QStringLiteral("ToolUpdateARNs"));
    setWindowTitle(QStringLiteral("Update ARNs"));
    setModal(false);

    // The boxes start with the values run_ was constructed with.
    start_ = new QLineEdit(run_.startNumber, this);
    start_->setObjectName(QStringLiteral("Text1"));
    end_ = new QLineEdit(run_.endNumber, this);
    end_->setObjectName(QStringLiteral("Text2"));
    progress_ = new QLineEdit(this);
    progress_->setObjectName(QStringLiteral("Text3"));
    progress_->setReadOnly(true);
    progress_->hide();
    auto* ok = new QPushButton(QStringLiteral("&O&k"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    // Without autoDefault, OK does not become the default button on getting the focus, so Enter
    // stays with Cancel.
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    cancel->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &ToolUpdateARNs::onOk);
    connect(cancel, &QPushButton::clicked, this, &ToolUpdateARNs::reject);

    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("Starting ARN"), this), 0, 0);
    boxes->addWidget(start_, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Ending ARN"), this), 1, 0);
    boxes->addWidget(end_, 1, 1);
    boxes->addWidget(progress_, 2, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    // The window fits what it shows, with no empty band along its bottom.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(boxes);
    layout->addLayout(buttons);

    run_.showBoxes = [this] { push(); };
}

void ToolUpdateARNs::push()
{
    start_->setText(run_.startNumber);
    end_->setText(run_.endNumber);
    progress_->setText(run_.progress);
}

void ToolUpdateARNs::onOk()
{
    if (inRun_)
        return;
    inRun_ = true;
    run_.startNumber = start_->text();
    run_.endNumber = end_->text();
    // Showing the box makes the fixed-size layout grow the window, and resizeEvent then centres it
    // again.
    progress_->show();
    run_.run();
    push();
    inRun_ = false;
    if (closeAfterRun_)
        close();
}

// Cancel and Escape arrive here. The window closes only when run_.cancel() returns true.
void ToolUpdateARNs::reject()
{
    if (run_.cancel())
        close();
}

void ToolUpdateARNs::closeEvent(QCloseEvent* event)
{
    if (inRun_) {
        // The window has to stay until onOk is back from run_.run(); onOk then sees closeAfterRun_
        // and closes it.
        run_.running = false;
        closeAfterRun_ = true;
        event->ignore();
        return;
    }
    // Not QDialog's own, which would call reject() again.
    QWidget::closeEvent(event);
}

void ToolUpdateARNs::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    shell::centreOnScreen(*this);
}

} // namespace folivar::authorities
