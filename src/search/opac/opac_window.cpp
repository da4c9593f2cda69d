/*
 * The full-screen window where a visitor collects copies in a list. A search run by the engine
 * leaves a record key, from which CopiesOfRecord makes the rows that are appended here; clearing
 * empties the list and raises the engine's new-search flag. The column widths are worked out again
 * after rows are added and whenever the list is resized, which the window learns through an event
 * filter. The close, minimise and Alt+F4 handlers keep the window up until exitOpac sets leaving_.
 */
#include "opac_window.h"

#include "opac_copies.h"

#include "search/engine/engine.h"
#include "shared/program_values.h"
#include "shared/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace folivar::opac {

namespace {

const QColor DarkBlue(0, 0, 128);
const QColor LightGrey(224, 224, 224);

// Draws the icon in code, so no image file is needed. QPixmap requires a running QApplication, so
// this cannot be called for a static value.
QIcon bookIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(80, 0, 80));
    p.setBrush(QColor(128, 0, 128));
    p.drawRect(3, 1, 10, 13);
    p.fillRect(11, 2, 2, 11, Qt::white);
    return QIcon(pixmap);
}

// The library's picture on the panels: books standing on a shelf.
class ShelfPicture : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::gray);
        // A one-pixel outline is drawn one pixel beyond the right and bottom of its rectangle, so
        // the rectangle is shrunk by one to keep the frame visible.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        const QColor colours[] = {QColor(128, 0, 128), QColor(0, 96, 160), QColor(200, 120, 0), QColor(0, 128, 64), DarkBlue};
        // The width is split in sevenths: five for books and one free at each side. At 140 pixels,
        // w is 20 and the books start at 20, 40, 60, 80 and 100, each 17 wide, leaving gaps of 3.
        const int w = width() / 7;
        // Odd books start 4 pixels lower and are 4 shorter, so all stand on one line. At height
        // 100, even ones run from 20 for 60 and odd ones from 24 for 56; both end at 80, where the
        // shelf is drawn.
        for (int i = 0; i < 5; ++i)
            p.fillRect(w * (i + 1), height() / 5 + (i % 2) * 4, w - 3, height() * 3 / 5 - (i % 2) * 4, colours[i]);
        p.fillRect(w / 2, height() * 4 / 5, width() - w, 3, QColor(120, 80, 30));
    }
};

// The index only goes into the object name, such as "SSCommand1(2)"; what the button does is
// connected in the constructor. The parent owns the button and supplies the style for its icon.
QPushButton* button(QWidget* parent, int index, const QString& text, QStyle::StandardPixmap picture)
{
    auto* b = new QPushButton(parent->style()->standardIcon(picture), text, parent);
    b->setObjectName(QStringLiteral("SSCommand1(%1)").arg(index));
    b->setIconSize(QSize(32, 32));
    QFont font = b->font();
    font.setPointSize(11);
    font.setBold(true);
    b->setFont(font);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Stacks three bands: a fixed-height top and bottom, and between them the list, which takes the
// remaining height. The widgets belong to their Qt parents, so there is nothing to delete by hand.
OPAC::OPAC(cSearchEngine& engine, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), engine_(engine)
{
    setObjectName(QStringLiteral("OPAC"));
    setWindowTitle(QStringLiteral("Folivar OPAC - (Online Public Access Catalogue)"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("Picture1(0)"));
    top->setFixedHeight(twipsToPixels(1335));
    top->setAutoFillBackground(true);
    QPalette grey = top->palette();
    grey.setColor(QPalette::Window, LightGrey);
    top->setPalette(grey);
    auto* topRow = new QHBoxLayout(top);
    QPushButton* clear = button(top, 2, QStringLiteral("1.  Start by &clearing any previous searches"), QStyle::SP_DialogResetButton);
    clear->setMinimumSize(twipsToPixels(3510), twipsToPixels(900));
    topRow->addWidget(clear);
    topRow->addStretch();
    auto* names = new QVBoxLayout;
    auto* label1 = new QLabel(QStringLiteral("Folivar"), top);
    label1->setObjectName(QStringLiteral("Label1"));
    QFont big(QStringLiteral("Arial"));
    big.setPointSize(24);
    label1->setFont(big);
    label1->setAlignment(Qt::AlignRight);
    QPalette blue = label1->palette();
    blue.setColor(QPalette::WindowText, DarkBlue);
    label1->setPalette(blue);
    auto* label2 = new QLabel(QStringLiteral("Library Administration System"), top);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setAlignment(Qt::AlignRight);
    names->addWidget(label1);
    names->addWidget(label2);
    topRow->addLayout(names);
    auto* image1 = new ShelfPicture(top);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setFixedSize(twipsToPixels(975), twipsToPixels(1155) - 12);
    topRow->addWidget(image1);
    outer->addWidget(top);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    auto* splitter = new QWidget(this);
    splitter->setObjectName(QStringLiteral("Picture1(3)"));
    splitter->setFixedWidth(4);
    splitter->setCursor(Qt::SizeHorCursor);
    // The strip and the list share this window's eventFilter, which treats whatever is not list_
    // as the strip. Watching a further widget would need a test of its own there.
    splitter->installEventFilter(this);
    middle->addWidget(splitter);
    panel2_ = new QWidget(this);
    panel2_->setObjectName(QStringLiteral("Picture1(2)"));
    panel2_->setAutoFillBackground(true);
    QPalette white = panel2_->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel2_->setPalette(white);
    auto* listLayout = new QVBoxLayout(panel2_);
    listLayout->setContentsMargins(0, 0, 0, 0);
    list_ = new QTreeWidget(panel2_);
    list_->setObjectName(QStringLiteral("ListView1"));
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({QStringLiteral("ISBD"), QStringLiteral("Accession No."), QStringLiteral("Shelf"), QStringLiteral("Status")});
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The filter catches the list's own resize events, the moment when its final width is known.
    list_->installEventFilter(this);
    listLayout->addWidget(list_);
    middle->addWidget(panel2_, 1);
    outer->addLayout(middle, 1);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("Picture1(1)"));
    bottom->setFixedHeight(twipsToPixels(1230));
    bottom->setAutoFillBackground(true);
    bottom->setPalette(grey);
    auto* bottomRow = new QHBoxLayout(bottom);
    QPushButton* add = button(bottom, 1, QStringLiteral("2.  Add to your list of items by searching"), QStyle::SP_FileDialogContentsView);
    add->setMinimumSize(twipsToPixels(3750), twipsToPixels(915));
    bottomRow->addWidget(add);
    bottomRow->addStretch();
    QPushButton* exit = button(bottom, 0, QStringLiteral("E&xit OPAC"), QStyle::SP_DialogCloseButton);
    exit->setMinimumSize(twipsToPixels(990) + 60, twipsToPixels(795));
    bottomRow->addWidget(exit);
    auto* image2 = new ShelfPicture(bottom);
    image2->setObjectName(QStringLiteral("Image2"));
    image2->setFixedSize(twipsToPixels(2010), twipsToPixels(960) - 8);
    bottomRow->addWidget(image2);
    outer->addWidget(bottom);

    connect(clear, &QPushButton::clicked, this, &OPAC::clearList);
    connect(add, &QPushButton::clicked, this, &OPAC::addBySearching);
    connect(exit, &QPushButton::clicked, this, &OPAC::exitOpac);
    fillScreen();
}

// The whole screen, without a frame: no title bar, so no buttons, under any
// window manager; sized to the screen as well, since without a manager
// nobody acts on the full-screen state.
void OPAC::fillScreen()
{
    setGeometry(screen()->geometry());
    setWindowState(Qt::WindowFullScreen);
}

// A public terminal: a minimise request, from the window manager or its
// keys, is undone at once, as the close box is refused.
void OPAC::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The call is queued so that it runs after this state change has been handled, not inside it.
    // Having this window as context drops the call if the window is destroyed first. Restoring the
    // full-screen state clears the minimised bit, so the change that it causes does not queue
    // another call.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        QMetaObject::invokeMethod(
            this,
            [this] {
                setWindowState(Qt::WindowFullScreen);
                show();
                activateWindow();
            },
            Qt::QueuedConnection);
}

// The columns take their shares of the list's width whenever the list
// changes size (the window's own resize comes before its layout has sized
// the list) and rows are added. The number, shelf and status columns are
// at least as wide as their texts; the description gives up what they need
// beyond their shares, down to half its own.
void OPAC::shareColumns()
{
    // The shares add up to 0.85; the remaining 15% ends up in spare and is used before the
    // description has to shrink.
    const double shares[] = {0.55, 0.1, 0.1, 0.1};
    int widths[4];
    int spare = list_->width();
    int extra = 0;
    for (int i = 0; i < 4; ++i) {
        widths[i] = int(shares[i] * list_->width());
        spare -= widths[i];
        // The description column is left out, as it is the one that yields. Without rows the plain
        // shares apply. Only cell texts are measured, not the headings.
        if (i > 0 && list_->topLevelItemCount() > 0) {
            int needed = 0;
            for (int row = 0; row < list_->topLevelItemCount(); ++row)
                needed = std::max(needed, list_->fontMetrics().horizontalAdvance(list_->topLevelItem(row)->text(i)));
            // Room on both sides of the text for the style's margins, plus 2 pixels each, so that
            // the widest text is not cut short.
            needed += 2 * (list_->style()->pixelMetric(QStyle::PM_HeaderMargin)
                           + list_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 2);
            extra += std::max(0, needed - widths[i]);
            widths[i] = std::max(widths[i], needed);
        }
    }
    // For a list 1000 wide the shares are 550, 100, 100 and 100, with 150 spare. If the last three
    // need 180, 250 and 200, extra is 330; the spare covers 150 and the description gives 180,
    // ending at 370, and the four fill 1000 exactly. With an extra of 600 it would fall to 100,
    // but stops at half its share, 275, and the columns together are then wider than the list.
    widths[0] = std::max(widths[0] / 2, widths[0] - std::max(0, extra - spare));
    for (int i = 0; i < 4; ++i)
        list_->header()->resizeSection(i, widths[i]);
}

void OPAC::clearList()
{
    // The list owns its rows, so clearing deletes them. The flag is the one that start-up raises
    // before the first search.
    list_->clear();
    engine_.seNewSearch = true;
}

void OPAC::addBySearching()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Asks the engine for a BRN and not an ARN, because CopiesOfRecord below looks the key up as a
    // BRN.
    engine_.seBRN = true;
    engine_.seARN = false;
    const bool found = engine_.seSearch(g().gDB);
    // Without a hit or with an empty key the list stays as it was. Otherwise rows are added after
    // those already there, so several searches build up one list, and picking a record again lists
    // its copies again.
    if (found && !engine_.seKey.isEmpty()) {
        for (const OpacLine& line : CopiesOfRecord(g().gDB, engine_.seKey)) {
            // Passing the list as parent both appends the row and hands over its ownership.
            auto* row = new QTreeWidgetItem(list_, {line.isbd, line.accNo, line.shelf, line.status});
            row->setIcon(0, bookIcon());
        }
        // New rows do not resize the list, so the filter would not notice them.
        shareColumns();
    }
    // Override cursors are stacked, so each one set needs exactly one restore.
    QApplication::restoreOverrideCursor();
}

void OPAC::exitOpac()
{
    g().gDB.close();
    // Must be set before close(), since closeEvent refuses while it is false.
    leaving_ = true;
    close();
    // Closing the window does not end the event loop, as main turns off quitting on the last
    // closed window.
    QApplication::exit(0);
}

void OPAC::closeEvent(QCloseEvent* event)
{
    // A public terminal: only the exit button ends the program.
    if (leaving_)
        event->accept();
    else
        event->ignore();
}

void OPAC::keyPressEvent(QKeyEvent* event)
{
    // Swallows Alt+F4 when it arrives as a key press; closeEvent refuses the close requests that
    // come another way.
    if (event->key() == Qt::Key_F4 && (event->modifiers() & Qt::AltModifier))
        return;
    QWidget::keyPressEvent(event);
}

// The splitter strip: dragging it widens or narrows the list's panel.
bool OPAC::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_) {
        if (event->type() == QEvent::Resize)
            shareColumns();
    } else if (event->type() == QEvent::MouseButtonPress) {
        // Press and release are both measured from the strip's left edge, and the strip stays put
        // in between because the width changes only on release.
        splitterDrag_ = static_cast<QMouseEvent*>(event)->position().toPoint().x();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const int moved = static_cast<QMouseEvent*>(event)->position().toPoint().x() - splitterDrag_;
        // A press at 2 and a release at -198 moves by -200, so a panel 800 wide is limited to 600.
        // It never goes below 50. This sets a maximum and not a fixed width, so the layout may
        // still make the panel narrower.
        panel2_->setMaximumWidth(std::max(50, panel2_->width() + moved));
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace folivar::opac
