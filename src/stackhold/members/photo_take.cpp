/*
 * Runs the window in which a member is looked up, photographed from live video and given a card. A
 * lookup, by Enter in the member box or through Find, sets memberNo_, shows names and photo row,
 * and enables Freeze and Capture if the video opened. Capture stores the still under memberNo_,
 * whereas the two check boxes write to photoMember_, the member whose row is on display. Print
 * runs the waiting cards and marks them after the user confirms. Typing in a watched box ends the
 * current member's turn until the next lookup.
 */
#include "photo_take.h"

#include "platform/camera/frame_source.h"
#include "platform/camera/mci_device.h"
#include "platform/camera/portrait_preview.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"
#include "platform/print/print_device.h"
#include "shared/database_error_box.h"
#include "shared/grid/window_controls.h"
#include "shared/member_helpers.h"
#include "shared/program_values.h"
#include "shared/search_engine.h"
#include "shared/small_services.h"
#include "shared/text_helpers.h"
#include "stackhold/members/card_run.h"
#include "stackhold/members/photo_book.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPagedPaintDevice>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace folivar::members {

namespace {

// Sizes of the photo display and of the preview: two-thirds as wide as high.
constexpr int PhotoHeight = 169;
constexpr int PreviewHeight = 257;

// Worked out at each call from the current directory, so every capture there overwrites the same
// file.
QString stillPath()
{
    return QDir::current().absoluteFilePath(QStringLiteral("picture4.bmp"));
}

QLineEdit* nameBox(QWidget* parent, const QString& name, int length)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(length);
    return box;
}

// Hides the live picture while a box of Find or Print is up, keeping its room.
class PreviewHidden {
public:
    // isVisibleTo the parent tells whether the preview itself was hidden, even while the whole
    // window is not on screen. The destructor puts that state back on every way out, early returns
    // and exceptions included.
    explicit PreviewHidden(QWidget* preview) : preview_(preview), shown_(preview->isVisibleTo(preview->parentWidget()))
    {
        preview_->hide();
    }
    ~PreviewHidden() { preview_->setVisible(shown_); }
    PreviewHidden(const PreviewHidden&) = delete;
    PreviewHidden& operator=(const PreviewHidden&) = delete;

private:
    QWidget* preview_;
    bool shown_;
};

QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

PhotoTake::PhotoTake(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PhotoTake"));
    setWindowTitle(QStringLiteral("Photo Take"));
    setWindowState(Qt::WindowMaximized);

    memberBox_ = nameBox(this, QStringLiteral("Text1(0)"), 32767);
    namePanel_ = new QWidget(this);
    namePanel_->setObjectName(QStringLiteral("Picture4"));
    surname_ = nameBox(namePanel_, QStringLiteral("Text1(11)"), 30);
    firstNames_ = nameBox(namePanel_, QStringLiteral("Text1(1)"), 20);
    title_ = nameBox(namePanel_, QStringLiteral("Text2"), 10);
    auto* names = new QHBoxLayout(namePanel_);
    names->setContentsMargins(0, 0, 0, 0);
    names->addWidget(new QLabel(QStringLiteral("Surname:"), namePanel_));
    names->addWidget(surname_);
    names->addWidget(new QLabel(QStringLiteral("First names:"), namePanel_));
    names->addWidget(firstNames_);
    names->addWidget(new QLabel(QStringLiteral("Title"), namePanel_));
    names->addWidget(title_);
    namePanel_->hide();
    for (QLineEdit* box : {memberBox_, surname_, firstNames_})
        box->installEventFilter(this);

    // The member box is as wide as a member number or bar code needs.
    memberBox_->setFixedWidth(memberBox_->fontMetrics().horizontalAdvance(QString(16, QLatin1Char('0')))
                              + 2 * memberBox_->fontMetrics().height());
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Member No:"), this));
    top->addWidget(memberBox_);
    top->addWidget(namePanel_, 1);
    top->addStretch();

    newPicture_ = new QCheckBox(QStringLiteral("New Picture"), this);
    newPicture_->setObjectName(QStringLiteral("SSCheck1(0)"));
    printed_ = new QCheckBox(QStringLiteral("Printed"), this);
    printed_->setObjectName(QStringLiteral("SSCheck1(1)"));
    // clicked comes from the user and not from setChecked, so showPhoto can set both boxes without
    // writing the flags back to the database.
    connect(newPicture_, &QCheckBox::clicked, this, &PhotoTake::writeFlags);
    connect(printed_, &QCheckBox::clicked, this, &PhotoTake::writeFlags);

    photo_ = new QLabel(this);
    photo_->setObjectName(QStringLiteral("OLE1"));
    // Multiplied before dividing, in whole numbers: 169 * 2 / 3 is 112, whereas 2 / 3 on its own
    // would be 0. The preview comes to 171 by 257 in the same way.
    photo_->setFixedSize(PhotoHeight * 2 / 3, PhotoHeight);
    photo_->setFrameShape(QFrame::Box);
    photo_->setScaledContents(true);
    preview_ = new camera::PortraitPreview(camera::mciDevice().frames(), this);
    preview_->setObjectName(QStringLiteral("Picture2"));
    preview_->setFixedSize(PreviewHeight * 2 / 3, PreviewHeight);
    // Without this the layout would close the gap and shift the other widgets whenever
    // PreviewHidden hides the preview.
    QSizePolicy keepRoom = preview_->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    preview_->setSizePolicy(keepRoom);

    auto* flags = new QVBoxLayout;
    flags->addWidget(newPicture_);
    flags->addWidget(printed_);
    flags->addWidget(photo_);
    flags->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addLayout(flags);
    middle->addStretch();
    middle->addWidget(preview_, 0, Qt::AlignTop);
    middle->addStretch();

    auto* findButton = button(this, QStringLiteral("SSCommand4"), QStringLiteral("&Find"));
    freeze_ = button(this, QStringLiteral("SSCommand1(0)"), QStringLiteral("&Freeze"));
    capture_ = button(this, QStringLiteral("SSCommand1(1)"), QStringLiteral("&Capture"));
    auto* printButton = button(this, QStringLiteral("SSCommand1(2)"), QStringLiteral("&Print"));
    connect(findButton, &QPushButton::clicked, this, &PhotoTake::find);
    connect(freeze_, &QPushButton::clicked, this, &PhotoTake::freeze);
    connect(capture_, &QPushButton::clicked, this, &PhotoTake::capture);
    connect(printButton, &QPushButton::clicked, this, &PhotoTake::print);
    auto* bottom = new QHBoxLayout;
    for (QPushButton* b : {findButton, freeze_, capture_, printButton})
        bottom->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    // The blank state comes after all widgets exist, since both calls reach into them, as does
    // load through enableCapture.
    showPhoto(std::nullopt);
    enableCapture(false);
    load();
}

PhotoTake::~PhotoTake()
{
    // The alias exists only after a successful open, so there is nothing to close otherwise.
    if (videoOpen_)
        MCICommand(QStringLiteral("close vb "));
}

// Opens the video under the alias vb, which the later commands, freeze and the destructor use. If
// opening fails, videoOpen_ is not set and the window stays usable for looking up members,
// changing flags and printing.
void PhotoTake::load()
{
    const QString open = QStringLiteral("open overlay alias vb style popup parent ") + QLatin1Char(' ') +
                         QString::number(quintptr(effectiveWinId()));
    if (MCICommand(open) == QLatin1String("ERR")) {
        dialogs::msgBox(QStringLiteral("Video system not functioning"));
        return;
    }
    videoOpen_ = true;
    MCICommand(QStringLiteral("window vb state minimized"));
    MCICommand(QStringLiteral("window vb state normal"));
    MCICommand(QStringLiteral("put vb source  at 0 0 388 576"));
    MCICommand(QStringLiteral("put vb destination at 0 0 388 576"));
    // Matches the caption &Freeze that the button starts with; from here on freeze() changes both
    // together.
    frozen_ = false;
    enableCapture(false);
    MCICommand(QStringLiteral("window vb stretch"));
}

void PhotoTake::enableCapture(bool enabled)
{
    // Without a camera there is no picture to freeze or capture.
    freeze_->setEnabled(enabled && videoOpen_);
    capture_->setEnabled(enabled && videoOpen_);
}

// Watches the member, surname and first names boxes. Enter in the member box starts the lookup and
// is swallowed; other keys still reach their box.
bool PhotoTake::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == memberBox_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        // A copy, because LoadMemberPhoto replaces its argument with the member number; the box
        // keeps what was typed.
        QString text = memberBox_->text();
        LoadMemberPhoto(text);
        // A hidden panel means no member is shown, so the cursor goes back for another try.
        // isHidden asks for the panel's own state, not whether the window is on screen.
        if (namePanel_->isHidden())
            memberBox_->setFocus();
        return true;
    }
    // Keys that carry text make the shown names stale, so the panel goes and capturing stops until
    // a new lookup. Arrow and shift keys carry no text and change nothing here.
    if (!key->text().isEmpty()) {
        enableCapture(false);
        namePanel_->hide();
    }
    return QWidget::eventFilter(watched, event);
}

// Takes a member number or bar code and hands the member number back in text: a bar code belonging
// to member 120 comes back as 120. When nothing matches, text and memberNo_ keep their values, but
// Freeze and Capture are disabled, so no picture can be stored under the earlier number.
void PhotoTake::LoadMemberPhoto(QString& text)
{
    Hourglass hourglass;
    try {
        const std::optional<QSqlRecord> member = findMemberByNumberOrBarCode(g().gDB, text);
        if (!member) {
            dialogs::msgBox(QStringLiteral("A match was not found"));
            enableCapture(false);
            namePanel_->hide();
            return;
        }
        member_ = *member;
        text = member->value(QStringLiteral("MemberNo")).toString();
        // Set before capturing is enabled, because capture() files the picture under memberNo_.
        memberNo_ = text;
        enableCapture(true);
        // Read before the empty row is added, so a member without one first sees a blank picture
        // and disabled flags. The next lookup finds the row and enables them.
        const std::optional<PhotoRow> photo = photoRow(g().gPhotosDB, memberNo_);
        if (!photo)
            addEmptyPhotoRow(g().gPhotosDB, memberNo_);
        showPhoto(photo);
        showNames(*member);
        namePanel_->show();
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
}

// Needs the columns Surname, FirstNames and TITLE in the record. Besides the lookup, the print run
// calls it for its members, so it leaves memberNo_ alone.
void PhotoTake::showNames(const QSqlRecord& member)
{
    surname_->setText(TrimNull(member.value(QStringLiteral("Surname"))));
    firstNames_->setText(TrimNull(member.value(QStringLiteral("FirstNames"))));
    title_->setText(TrimNull(member.value(QStringLiteral("TITLE"))));
}

// Keeps picture, flags and photoMember_ in step; nullopt blanks and disables them all. The tests
// on photo come first in each condition, so an empty optional is never read.
void PhotoTake::showPhoto(const std::optional<PhotoRow>& photo)
{
    photoMember_ = photo ? std::optional(photo->memberNo) : std::nullopt;
    photo_->setPixmap(photo ? QPixmap::fromImage(photo->picture) : QPixmap());
    newPicture_->setChecked(photo && photo->newPicture);
    printed_->setChecked(photo && photo->printed);
    newPicture_->setEnabled(photo.has_value());
    printed_->setEnabled(photo.has_value());
}

void PhotoTake::writeFlags()
{
    // Uses the member on display instead of memberNo_, which may belong to someone whose photo row
    // is not shown.
    if (!photoMember_)
        return;
    // Caught here because Qt does not support exceptions that leave a slot and pass through its
    // event loop.
    try {
        setPhotoFlags(g().gPhotosDB, *photoMember_, newPicture_->isChecked(), printed_->isChecked());
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
}

// Asks for a name and lets the user pick a member, round after round: a pick loads the member and
// ends it, and an empty pick goes round again only while the search engine has seNewSearch set.
void PhotoTake::find()
{
    Hourglass hourglass;
    const PreviewHidden hidden(preview_);
    for (;;) {
        const QString picked =
            FindMember(dialogs::inputBox(QStringLiteral("Enter the Surname or First Names you are looking for")));
        if (!picked.isEmpty()) {
            memberBox_->setText(picked);
            QString text = picked;
            LoadMemberPhoto(text);
            return;
        }
        memberBox_->setFocus();
        const SearchEngine* engine = gSearchEngine();
        if (!engine || !engine->seNewSearch)
            return;
    }
}

// The caption names what the next click will do, so it changes together with frozen_.
void PhotoTake::freeze()
{
    if (!frozen_) {
        MCICommand(QStringLiteral("Freeze vb"));
        freeze_->setText(QStringLiteral("Un&Freeze"));
    } else {
        MCICommand(QStringLiteral("unfreeze vb"));
        freeze_->setText(QStringLiteral("&Freeze"));
    }
    frozen_ = !frozen_;
}

void PhotoTake::capture()
{
    // A missing frame source and a source without a picture both end as a null image and share one
    // message.
    const camera::FrameSource* frames = camera::mciDevice().frames();
    const QImage still = frames ? camera::still(*frames) : QImage();
    if (still.isNull()) {
        dialogs::msgBox(QStringLiteral("The camera has no picture to capture."));
        return;
    }
    // The still goes through the file: what is stored below is read back from it, so a failed
    // write stops here and leaves the photo row as it was.
    if (!still.save(stillPath(), "BMP")) {
        dialogs::msgBox(stillPath() + QStringLiteral(" could not be written."), dialogs::Buttons::Ok,
                        dialogs::Icon::Critical);
        return;
    }
    try {
        storePhotograph(g().gPhotosDB, memberNo_, QImage(stillPath()));
        // Reads the row again so that the display shows what was stored: the new picture, New
        // Picture ticked and Printed clear.
        showPhoto(photoRow(g().gPhotosDB, memberNo_));
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
}

// Marking is a separate step after the question, since the program relies on the user to say how
// the cards came out. Each earlier return leaves this method without marking a row.
void PhotoTake::print()
{
    const PreviewHidden hidden(preview_);
    CardRun run;
    try {
        // The name panel, when shown, follows the members of the run; the
        // current member number stays.
        run = printWaitingCards(
            g().gDB, g().gPhotosDB, libraryOnCards(),
            [] { return print::openPrintDevice(QStringLiteral("IDCards.pdf"), QStringLiteral("ID Cards")); },
            [this](const QSqlRecord& member) { showNames(member); });
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return;
    } catch (const std::runtime_error& e) {
        dialogs::msgBox(QString::fromUtf8(e.what()), dialogs::Buttons::Ok, dialogs::Icon::Critical);
        return;
    }
    if (run.rows.isEmpty()) {
        dialogs::msgBox(QStringLiteral("No cards to be printed"));
        return;
    }
    // One card gives "Did the 1 card print correctly", three give "Did the 3 cards print
    // correctly".
    const QString question = QStringLiteral("Did the %1 %2 print correctly")
                                 .arg(run.cards)
                                 .arg(run.cards == 1 ? QStringLiteral("card") : QStringLiteral("cards"));
    // Yes marks every card of the run as printed.
    if (dialogs::msgBox(question, dialogs::Buttons::YesNo, dialogs::Icon::None, dialogs::Answer::No)
        != dialogs::Answer::Yes) {
        // The rows keep NewPicture, so waitingCards goes on listing them for another run.
        dialogs::msgBox(QStringLiteral("Cards have not been marked as completed"), dialogs::Buttons::Ok,
                        dialogs::Icon::Exclamation);
        return;
    }
    try {
        // Marks the rows the run reported instead of asking waitingCards again, so a row outside
        // the run keeps its flags.
        markCardsPrinted(g().gPhotosDB, run.rows);
        // The member on display may be among those just marked, and the check boxes would go on
        // showing the old flags.
        if (photoMember_)
            showPhoto(photoRow(g().gPhotosDB, *photoMember_));
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return;
    }
    dialogs::msgBox(QStringLiteral("Cards have been marked as completed"), dialogs::Buttons::Ok,
                    dialogs::Icon::Information);
}

} // namespace folivar::members
