/*
 * Runs the window that merges one catalogue record into another. Numbers reach the two boxes by
 * typing, by the catalogue search or by walking the duplicate pairs, and each of these ends in
 * showRecord, which reads the number back out of its box. Index 0 is the master and index 1 the
 * secondary throughout. The merge itself is left to mergeDuplicateRecords, whose outcome decides
 * which message appears and which boxes are emptied.
 */
#include "tool_dup_brns.h"

#include "stackhold/tools/record_merge.h"

#include "platform/db/db_error.h"
#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"
#include "search/engine/engine.h"
#include "shared/database_error_box.h"
#include "shared/program_values.h"
#include "shared/record_line.h"
#include "shared/text_helpers.h"
#include "stackhold/shell/window_centring.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace folivar::tools {

namespace {

QPushButton* button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* pressed = new QPushButton(caption, parent);
    pressed->setObjectName(name);
    return pressed;
}

// The hourglass pointer for as long as it lives.
struct BusyPointer {
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. The destructor
    // gives it on every early return, and copying is deleted because a copy would restore twice.
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

void tellSelectTwo()
{
    dialogs::msgBox(QStringLiteral("Please select two different BRNs"), dialogs::Buttons::Ok, dialogs::Icon::Information);
}

void tellCannotFind(const QString& brn)
{
    dialogs::msgBox(QStringLiteral("Cannot find BRN ") + brn, dialogs::Buttons::Ok, dialogs::Icon::Exclamation);
}

} // namespace

ToolDupBRNs::ToolDupBRNs(cSearchEngine& engine, QWidget* parent) : ChildWindow(parent), engine_(engine)
{
    setObjectName(QStringLiteral("ToolDupBRNs"));
    setWindowTitle(QStringLiteral("Merge BRNs"));
    shell::centreOnFirstShow(*this);
    auto* grid = new QGridLayout(this);
    const QString labels[] = {QStringLiteral("Master BRN"), QStringLiteral("Secondary BRN")};
    const QString tips[] = {QStringLiteral("Enter the BRN which must remain"),
                            QStringLiteral("Enter the BRN that will merge with the master BRN")};
    const QString searchCaptions[] = {QStringLiteral("&Find"), QStringLiteral("F&ind")};
    for (int i = 0; i < 2; ++i) {
        number_[i] = new QLineEdit(this);
        number_[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        number_[i]->setToolTip(tips[i]);
        // The window sees the box's key presses before the box does, which is how eventFilter can
        // take Enter for itself.
        number_[i]->installEventFilter(this);
        description_[i] = new QPlainTextEdit(this);
        description_[i]->setObjectName(QStringLiteral("Text2(%1)").arg(i));
        // Grey and locked, but the text stays readable.
        description_[i]->setReadOnly(true);
        description_[i]->setFocusPolicy(Qt::NoFocus);
        description_[i]->setStyleSheet(QStringLiteral("background: #c0c0c0"));
        QPushButton* find = button(QStringLiteral("SSCommand2(%1)").arg(i), searchCaptions[i], this);
        connect(find, &QPushButton::clicked, this, [this, i] { search(i); });
        // Each record takes two grid rows, number above description: i = 0 fills rows 0 and 1, i =
        // 1 fills rows 2 and 3, which leaves row 4 for the buttons.
        grid->addWidget(new QLabel(labels[i], this), i * 2, 0);
        grid->addWidget(number_[i], i * 2, 1);
        grid->addWidget(find, i * 2, 2);
        grid->addWidget(description_[i], i * 2 + 1, 0, 1, 3);
    }
    auto* exit = button(QStringLiteral("SSCommand1(0)"), QStringLiteral("E&xit"), this);
    auto* merging = button(QStringLiteral("SSCommand1(1)"), QStringLiteral("&Merge"), this);
    auto* first = button(QStringLiteral("SSCommand1(2)"), QStringLiteral("&Find "), this);
    auto* next = button(QStringLiteral("SSCommand1(3)"), QStringLiteral("&Next"), this);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    connect(merging, &QPushButton::clicked, this, &ToolDupBRNs::merge);
    connect(first, &QPushButton::clicked, this, [this] { showPair(false); });
    connect(next, &QPushButton::clicked, this, [this] { showPair(true); });
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {first, next, merging, exit})
        buttons->addWidget(b);
    grid->addLayout(buttons, 4, 0, 1, 3);
}

void ToolDupBRNs::activated()
{
    number_[0]->setFocus();
}

// Turns Enter, on the main keys or the keypad, into enterNumber for the box that has it. Returning
// true consumes the key, so neither the box nor the window acts on it again; other events go on to
// the base class.
bool ToolDupBRNs::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        for (int i = 0; i < 2; ++i)
            if (watched == number_[i] && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                enterNumber(i);
                return true;
            }
    }
    return ChildWindow::eventFilter(watched, event);
}

void ToolDupBRNs::enterNumber(int i)
{
    // The padded number has to be back in the box before showRecord runs, since that reads the box
    // and looks for an exact BRN.
    number_[i]->setText(PadNumber(number_[i]->text()));
    showRecord(i);
}

// Looks up the number just as it stands in the box, without padding. When no record matches or the
// database fails, the user is told and the description keeps its former text.
void ToolDupBRNs::showRecord(int i)
{
    const QString brn = number_[i]->text();
    try {
        const std::vector<QSqlRecord> found =
            db::rows(g().gDB, QStringLiteral("SELECT ISBD, ISBDPrefix FROM PUBS WHERE BRN = ?"), {brn});
        if (found.empty()) {
            tellCannotFind(brn);
            return;
        }
        description_[i]->setPlainText(ISBDText(found.front().value(0), found.front().value(1)));
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
}

// Compares the texts as they stand, and two empty boxes do not count as the same record.
bool ToolDupBRNs::sameInBothBoxes() const
{
    return !number_[0]->text().isEmpty() && number_[0]->text() == number_[1]->text();
}

// Lets the user pick box i's record through the shared search engine, whose settings are prepared
// first. A search that returns false leaves both boxes alone, and an empty key leaves box i as it
// was. If both boxes then hold one number, it is the secondary that is emptied, even when the
// master was the one searched for.
void ToolDupBRNs::search(int i)
{
    BusyPointer pointer;
    engine_.seBRN = true;
    engine_.seARN = false;
    // A field number above 8 falls back to field 1 and forces a new search: 8 is kept, 9 becomes
    // 1.
    if (engine_.seField > 8) {
        engine_.seField = 1;
        engine_.seNewSearch = true;
    }
    engine_.seUseNewSearchButton = true;
    if (!engine_.seSearch(g().gDB))
        return;
    if (!engine_.seKey.isEmpty()) {
        number_[i]->setText(engine_.seKey);
        showRecord(i);
    }
    if (sameInBothBoxes()) {
        tellSelectTwo();
        number_[1]->clear();
    }
}

// Fetches the first pair, or the one after the pair last shown, and puts it through enterNumber so
// that padding and descriptions work as for typed numbers. When there is no pair, the boxes and
// lastSecondary_ stay unchanged.
void ToolDupBRNs::showPair(bool next)
{
    BusyPointer pointer;
    std::optional<DuplicatePair> pair;
    try {
        pair = next ? nextDuplicatePair(g().gDB, number_[0]->text(), lastSecondary_) : firstDuplicatePair(g().gDB);
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return;
    }
    if (!pair) {
        dialogs::msgBox(QStringLiteral("No Duplicates Found"));
        return;
    }
    // Kept apart from box 1 because a merge empties that box, and the next step still needs to
    // know where the walk had got to.
    lastSecondary_ = pair->last;
    number_[0]->setText(pair->first);
    enterNumber(0);
    number_[1]->setText(pair->last);
    enterNumber(1);
}

// Asks for confirmation with both records named, then merges. The padded numbers stay in locals
// until the user agrees, so Cancel leaves the boxes as typed. Equal or missing records are not
// sorted out before the question; they come back as outcomes of the merge.
void ToolDupBRNs::merge()
{
    const QString master = PadNumber(number_[0]->text());
    const QString secondary = PadNumber(number_[1]->text());
    QString question = QStringLiteral("Are you sure?");
    try {
        // Both records named as the merge will take them.
        question += QStringLiteral("\rMaster BRN ") + recordLine(g().gDB, master) + QStringLiteral("\rSecondary BRN ")
            + recordLine(g().gDB, secondary);
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return;
    }
    // Cancel is the preset answer, and any answer but Ok ends here with the database untouched by
    // the merge.
    if (dialogs::msgBox(question, dialogs::Buttons::OkCancel, dialogs::Icon::None, dialogs::Answer::Cancel,
                        QStringLiteral("Merge BRNs"))
        != dialogs::Answer::Ok)
        return;
    number_[0]->setText(master);
    number_[1]->setText(secondary);
    BusyPointer pointer;
    MergeOutcome outcome;
    try {
        outcome = mergeDuplicateRecords(g().gDB, master, secondary);
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return;
    }
    switch (outcome.kind) {
    case MergeOutcome::Kind::SameRecord:
        tellSelectTwo();
        number_[1]->clear();
        return;
    case MergeOutcome::Kind::Missing:
        tellCannotFind(outcome.missingBrn);
        return;
    case MergeOutcome::Kind::Merged:
        break;
    }
    // Only the secondary's boxes are emptied. The master stays, ready for another secondary or as
    // the starting point for the next pair.
    number_[1]->clear();
    description_[1]->clear();
    dialogs::msgBox(QStringLiteral("Merge Completed"), dialogs::Buttons::Ok, dialogs::Icon::Information);
}

} // namespace folivar::tools
