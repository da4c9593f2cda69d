/*
 * The splash window: a black dialog almost covered by a grey face that carries the pictures,
 * labels, licensee's name and Ok button. It is laid out once in the constructor, at fixed
 * positions given in twips. The name and edition come from the program's global values, so the
 * database must be open and its global row read before the window is built. The Ok button and a
 * click on the bare face both end it through accept().
 */
#include "startup_window.h"

#include "shared/program_values.h"
#include "shared/program_version.h"
#include "shared/text_helpers.h"
#include "shared/twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace folivar {

namespace {

const QColor DarkBlue(0, 0, 128);

// The background picture box: a click on its bare surface closes the window.
class PictureBox : public QWidget {
public:
    // The dialog is both the parent, which owns the box, and the window that a click accepts.
    explicit PictureBox(QDialog* window) : QWidget(window), window_(window) {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Labels and pictures leave a mouse press unhandled, so it travels up to this box with its
        // position converted. The childAt test keeps such a press from closing the window.
        if (childAt(event->position().toPoint()) == nullptr)
            window_->accept();
    }

private:
    QDialog* window_;
};

// A picture of our own: an open book under a stack of spines.
class BookPicture : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = rect().adjusted(8, 8, -8, -8);
        const QColor spines[] = {QColor(128, 0, 128), QColor(0, 96, 160), QColor(200, 120, 0), QColor(0, 128, 64)};
        // Spines start at half a fifth and are 0.8 of a fifth wide. With 200 pixels inside the
        // margins, w is 40 and they start at 20, 60, 100 and 140, each 32 wide with gaps of 8.
        const qreal w = r.width() / 5;
        for (int i = 0; i < 4; ++i)
            p.fillRect(QRectF(r.left() + w * (i + 0.5), r.top(), w * 0.8, r.height() * 0.55), spines[i]);
        p.setBrush(Qt::white);
        p.setPen(QPen(DarkBlue, 2));
        // The two pages share their inner edge at the centre. It starts at 65% of the height
        // against 60% at the outer corners and ends 6 pixels higher than they do, which gives the
        // look of an open book. The spines stop at 55%, just above it.
        QPolygonF left({QPointF(r.center().x(), r.top() + r.height() * 0.65), QPointF(r.left(), r.top() + r.height() * 0.6),
                        QPointF(r.left(), r.bottom()), QPointF(r.center().x(), r.bottom() - 6)});
        QPolygonF right({QPointF(r.center().x(), r.top() + r.height() * 0.65), QPointF(r.right(), r.top() + r.height() * 0.6),
                         QPointF(r.right(), r.bottom()), QPointF(r.center().x(), r.bottom() - 6)});
        p.drawPolygon(left);
        p.drawPolygon(right);
    }
};

// The position is in twips, the font size in points. The parent owns the label, so the result may
// be ignored unless more has to be set.
QLabel* label(QWidget* parent, const QString& name, const QString& text, int x, int y, int pointSize)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(pointSize);
    l->setFont(font);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, DarkBlue);
    l->setPalette(palette);
    l->move(twipsToPixels(x), twipsToPixels(y));
    // Has to follow setFont, as the size is taken from the text in the current font.
    l->adjustSize();
    return l;
}

} // namespace

QString StartUp::versionLabel()
{
    return QStringLiteral("Version ") + ProgramVersionText();
}

QString StartUp::editionLabel(bool serverMode)
{
    return serverMode ? QStringLiteral("Professional") : QStringLiteral("Standard");
}

StartUp::StartUp(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("StartUp"));
    setWindowTitle(QStringLiteral("Vintrel Software's Folivar Library System"));
    // Child widgets inherit this palette, so the face below sets its own window colour to avoid
    // turning black.
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    auto* picture3 = new PictureBox(this);
    picture3->setObjectName(QStringLiteral("Picture3"));
    // The face starts a little below the top edge, so a thin black line of the dialog shows above
    // it.
    picture3->setGeometry(0, twipsToPixels(25), twipsToPixels(7200), twipsToPixels(5295));
    QPalette face = picture3->palette();
    face.setColor(QPalette::Window, QColor(192, 192, 192));
    picture3->setPalette(face);
    picture3->setAutoFillBackground(true);

    auto* picture2 = new BookPicture(picture3);
    picture2->setObjectName(QStringLiteral("Picture2"));
    picture2->setGeometry(twipsToPixels(120), twipsToPixels(240), twipsToPixels(2895), twipsToPixels(3225));

    QLabel* edition = label(picture3, QStringLiteral("Label7"), editionLabel(g().gODBC), 120, 3720, 18);
    edition->setAlignment(Qt::AlignCenter);
    // Replaces the fitted size with the full width of the picture above, so that the centred text
    // stands in its middle.
    edition->setGeometry(twipsToPixels(120), twipsToPixels(3720), twipsToPixels(2895), twipsToPixels(615));
    label(picture3, QStringLiteral("Label1"), QStringLiteral("Folivar"), 3240, 0, 48);
    label(picture3, QStringLiteral("Label2"), QStringLiteral("Library Administration System"), 3240, 1080, 12);
    QLabel* version = label(picture3, QStringLiteral("Label6"), versionLabel(), 3240, 1440, 9);
    version->resize(twipsToPixels(2295), twipsToPixels(255));

    auto* name = new QLineEdit(TrimNull(GlobalValue(QStringLiteral("CompanyName"))), picture3);
    name->setObjectName(QStringLiteral("Text1"));
    name->setReadOnly(true);
    name->setGeometry(twipsToPixels(3360), twipsToPixels(2400), twipsToPixels(3495), twipsToPixels(285) + 4);

    auto* ok = new QPushButton(QStringLiteral("Ok"), picture3);
    // showEvent finds the button by this name, so the two must change together.
    ok->setObjectName(QStringLiteral("O"));
    ok->setGeometry(twipsToPixels(3360), twipsToPixels(4200), twipsToPixels(735), twipsToPixels(855));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* picture1 = new BookPicture(picture3);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setGeometry(twipsToPixels(5040), twipsToPixels(4200), twipsToPixels(2010), twipsToPixels(960));
    QPalette white = picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    picture1->setPalette(white);
    // Without this the white set above would not be painted; the larger picture leaves it out and
    // lets the grey face show through.
    picture1->setAutoFillBackground(true);

    // The window's inside ends where the grey face ends: the form's outer
    // size counted its borders and caption, which the window system adds.
    setFixedSize(picture3->geometry().right() + 1, picture3->geometry().bottom() + 1);
    // Without a screen the window system chooses the place. The size must be fixed before this,
    // because centring uses it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move((s.width() - width()) / 2, (s.height() - height()) / 2);
    }
}

void StartUp::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Gives the button the focus at each showing, ahead of the name field, so the keyboard alone
    // can dismiss the window.
    if (auto* ok = findChild<QPushButton*>(QStringLiteral("O")))
        ok->setFocus();
}

} // namespace folivar
