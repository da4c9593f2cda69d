/*
 * Lets the user pick a master and a secondary number and merge them through merger_. The two
 * panels are built by one method and kept in panels_ under the side's number, the same index that
 * merger_.sides uses. Lookup, search, merge and the duplicate search go through run, which copies
 * all boxes into merger_, runs the command and copies the result back.
 */
#include "tool_dup_arns.h"

#include "authority_window_parts.h"

#include "search/engine/windows/catalogue_search.h"
#include "shared/program_values.h"
#include "stackhold/shell/window_centring.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace folivar::authorities {

ToolDupARNs::ToolDupARNs(QWidget* parent) : ChildWindow(parent), merger_(g().gDB, ProgramSearchEngine())
{
    setObjectName(QStringLiteral("ToolDupARNs"));
    setWindowTitle(QStringLiteral("Merge Duplicate ARNs"));
    shell::centreOnFirstShow(*this);
    auto* column = new QVBoxLayout(this);
    column->addWidget(makeSidePanel(DuplicateMerger::Master, QStringLiteral("Master ARN"),
                                    QStringLiteral("Enter the BRN which must remain"), QStringLiteral("&Find")));
    column->addWidget(makeSidePanel(DuplicateMerger::Secondary, QStringLiteral("Secondary ARN"),
                                    QStringLiteral("Enter the BRN that will merge with the master BRN"),
                                    QStringLiteral("F&ind")));
    // This hidden box is not added to the layout; it carries merger_.pairType from one command to
    // the next, as pull reads it and push writes it.
    pairType_ = new QLineEdit(this);
    pairType_->setObjectName(QStringLiteral("Text4"));
    pairType_->hide();

    QWidget* buttons = makeButtonPanel(this);
    column->addWidget(buttons);
    // Exit closes directly and not through run, so nothing is copied to or from merger_.
    connect(addButton(buttons, QStringLiteral("E&xit"), QStringLiteral("SSCommand1(0)")), &QPushButton::clicked, this,
            &QWidget::close);
    connect(addButton(buttons, QStringLiteral("&Merge"), QStringLiteral("SSCommand1(1)")), &QPushButton::clicked, this,
            [this] { run([this] { merger_.merge(); }); });
    connect(addButton(buttons, QStringLiteral("&Find"), QStringLiteral("SSCommand1(2)")), &QPushButton::clicked, this,
            [this] { run([this] { merger_.findDuplicates(); }); });
    resize(520, 360);
}

// Builds one side and stores its boxes in panels_, where pull and push find them. The side's
// number must be 0 or 1, as panels_ has two entries; side 0 gives the object names Picture(0),
// Text1(0), Text3(0), Text2(0) and SSCommand2(0).
QWidget* ToolDupARNs::makeSidePanel(DuplicateMerger::Side side, const QString& label, const QString& tooltip,
                                    const QString& findCaption)
{
    const QString index = QStringLiteral("(%1)").arg(int(side));
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Picture") + index);
    auto* grid = new QGridLayout(panel);
    SidePanel& boxes = panels_[side];

    boxes.number = new QLineEdit(panel);
    boxes.number->setObjectName(QStringLiteral("Text1") + index);
    boxes.number->setToolTip(tooltip);
    boxes.typeName = new QLineEdit(panel);
    boxes.typeName->setObjectName(QStringLiteral("Text3") + index);
    boxes.typeName->setReadOnly(true);
    boxes.heading = new QPlainTextEdit(panel);
    boxes.heading->setObjectName(QStringLiteral("Text2") + index);
    boxes.heading->setReadOnly(true);
    boxes.heading->setFocusPolicy(Qt::NoFocus);
    boxes.heading->setStyleSheet(QStringLiteral("background: #c0c0c0"));
    boxes.heading->setMaximumHeight(60);
    auto* find = new QPushButton(findCaption, panel);
    find->setObjectName(QStringLiteral("SSCommand2") + index);

    grid->addWidget(new QLabel(label, panel), 0, 0);
    grid->addWidget(boxes.number, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("ARN Type"), panel), 0, 2);
    grid->addWidget(boxes.typeName, 0, 3);
    grid->addWidget(find, 0, 4);
    grid->addWidget(boxes.heading, 1, 0, 1, 5);

    // side is captured by value, because the parameter is gone when the signal arrives.
    connect(boxes.number, &QLineEdit::returnPressed, this, [this, side] { run([this, side] { merger_.lookUp(side); }); });
    connect(find, &QPushButton::clicked, this, [this, side] { run([this, side] { merger_.search(side); }); });
    return panel;
}

// The read-only boxes are copied too, so merger_ sees for both sides what the window shows.
void ToolDupARNs::pull()
{
    for (int i = 0; i < 2; ++i) {
        merger_.sides[i].number = panels_[i].number->text();
        merger_.sides[i].typeName = panels_[i].typeName->text();
        merger_.sides[i].heading = panels_[i].heading->toPlainText();
    }
    merger_.pairType = pairType_->text();
}

// Setting the texts does not fire returnPressed, so this starts no further lookup.
void ToolDupARNs::push()
{
    for (int i = 0; i < 2; ++i) {
        panels_[i].number->setText(merger_.sides[i].number);
        panels_[i].typeName->setText(merger_.sides[i].typeName);
        panels_[i].heading->setPlainText(merger_.sides[i].heading);
    }
    pairType_->setText(merger_.pairType);
}

void ToolDupARNs::run(const std::function<void()>& command)
{
    pull();
    {
        // The block restores the pointer before the boxes are filled.
        BusyCursor busy;
        command();
    }
    push();
}

} // namespace folivar::authorities
