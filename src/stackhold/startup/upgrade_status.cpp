/*
 * Lays out the upgrade window and passes what the upgrade blocks report on to its labels, boxes
 * and bars. The upgrade runs in the same thread as the window, so the methods that change text or
 * bars finish with YieldToWindows, which lets the change be painted before the block goes on. The
 * constructor does not show the window; beginBlock does.
 */
#include "upgrade_status.h"

#include "shared/status_label.h"

#include <QBoxLayout>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStyle>

namespace folivar::startup {

namespace {

QLabel* titleLabel(const QString& text, int pointSize, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(QFont(QStringLiteral("Arial"), pointSize));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    label->setPalette(palette);
    return label;
}

// Both bars run from 0 to 100, the same scale as the shares passed to beginTask and showItem, so
// those need only rounding.
QProgressBar* progressBar(const QString& name, QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setRange(0, 100);
    bar->setValue(0);
    return bar;
}

QLineEdit* textBox(const QString& name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    return box;
}

} // namespace

// Qt::Window keeps this a window of its own even with a parent. The controls are children of this
// widget, so Qt deletes them with it.
UpgradeStatus::UpgradeStatus(QWidget* parent)
    : QWidget(parent, Qt::Window),
      versionLine_(new QLabel(this)),
      task_(textBox(QStringLiteral("Text1"), this)),
      tasks_(progressBar(QStringLiteral("ProgressBar1"), this)),
      items_(progressBar(QStringLiteral("ProgressBar2"), this)),
      counter_(textBox(QStringLiteral("Text2"), this))
{
    setObjectName(QStringLiteral("UpgradeStatus"));
    setWindowTitle(QStringLiteral("Upgrade Status"));
    resize(470, 327);
    versionLine_->setObjectName(QStringLiteral("Label3"));

    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(64, 64));
    auto* titles = new QVBoxLayout;
    titles->addWidget(titleLabel(QStringLiteral("Folivar"), 48, this));
    titles->addWidget(titleLabel(QStringLiteral("Library Administration System"), 12, this));
    auto* heading = new QHBoxLayout;
    heading->addWidget(picture, 0, Qt::AlignTop);
    heading->addLayout(titles, 1);

    auto* grid = new QGridLayout(this);
    grid->addLayout(heading, 0, 0, 1, 3);
    grid->addWidget(versionLine_, 1, 0, 1, 3);
    grid->addWidget(task_, 2, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Tasks"), this), 3, 0);
    grid->addWidget(tasks_, 3, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Progress"), this), 4, 0);
    grid->addWidget(items_, 4, 1);
    grid->addWidget(counter_, 4, 2);
    grid->setColumnStretch(1, 1);
}

void UpgradeStatus::beginBlock(const QString& versionLine)
{
    // Hidden ahead of show, so the window does not first appear with an empty counter box.
    counter_->hide();
    show();
    versionLine_->setText(versionLine);
    YieldToWindows();
}

void UpgradeStatus::beginTask(const QString& label, float tasksShare)
{
    task_->setText(label);
    tasks_->setValue(qRound(tasksShare));
    YieldToWindows();
}

// Leaves tasks_ alone, because a step belongs to a task that beginTask has already counted.
void UpgradeStatus::showStep(const QString& label)
{
    task_->setText(label);
    YieldToWindows();
}

void UpgradeStatus::showItemCounter(bool visible)
{
    // There is no yield here; the change is painted once events next run, for instance in
    // showStep.
    counter_->setVisible(visible);
}

void UpgradeStatus::showItem(float share, const QString& counter)
{
    items_->setValue(qRound(share));
    counter_->setText(counter);
    YieldToWindows();
}

} // namespace folivar::startup
