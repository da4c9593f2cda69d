/*
 * Builds the widgets of the fast-cataloguing window and returns pointers to them in one struct,
 * without loading a record. The header, the body with its divider and the button bar are stacked
 * in one column, and a pop-up menu is made beside them. The widgets are children of the window or
 * of a panel in it, so Qt's parents own them and the struct only refers to them. Object names
 * matter, since the buttons are filed under theirs for later use.
 */
#include "fastcat_controls.h"

#include "shared/grid/code_combo_box.h"
#include "shared/grid/window_controls.h"
#include "shared/twips.h"

#include <QAction>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace folivar::fastcat {

namespace {

QLabel* boldLabel(const QString& text, Qt::Alignment alignment, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    // Callers give only the horizontal part; the vertical centring is added here so that a label
    // lines up with the box beside it.
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

// Courier New 9.75 pt, or the system's fixed-pitch font where it is missing.
QFont descriptionFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(9.75);
    // QFontInfo describes the font the system really picked, not the one asked for, so a
    // proportional substitute for Courier New is caught here.
    if (QFontInfo(font).fixedPitch())
        return font;
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(9.75);
    return fixed;
}

// A framed panel of the window laid out as one row.
QFrame* panelRow(QWidget* window, const QString& name)
{
    auto* panel = new QFrame(window);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::StyledPanel);
    // The layout installs itself on the panel, its parent. Callers fetch it with layout() and may
    // cast it to QHBoxLayout because it is made as one here.
    new QHBoxLayout(panel);
    return panel;
}

// Fills in the header's members of c, from left to right: number and type, description, age range.
// Only the description has a stretch factor, so it takes the spare width.
QWidget* buildHeader(QWidget* window, FastCatControls& c)
{
    QFrame* header = panelRow(window, QStringLiteral("Picture2(0)"));
    auto* row = static_cast<QHBoxLayout*>(header->layout());

    auto* keys = new QGridLayout;
    c.key = namedBox(header, QStringLiteral("Text1(0)"));
    c.key->setToolTip(QStringLiteral("Type in a BRN number"));
    c.key->setFixedWidth(twipsToPixels(1800));
    c.type = new CodeComboBox(header);
    c.type->setObjectName(QStringLiteral("DBCombo1"));
    c.type->setMinimumWidth(twipsToPixels(2800));
    keys->addWidget(boldLabel(QStringLiteral("BRN"), Qt::AlignRight, header), 0, 0);
    keys->addWidget(c.key, 0, 1, Qt::AlignLeft);
    keys->addWidget(boldLabel(QStringLiteral("TYPE"), Qt::AlignRight, header), 1, 0);
    keys->addWidget(c.type, 1, 1);
    row->addLayout(keys);

    auto* description = new QVBoxLayout;
    description->addWidget(boldLabel(QStringLiteral("ISBD"), Qt::AlignHCenter, header));
    c.isbd = new QPlainTextEdit(header);
    c.isbd->setObjectName(QStringLiteral("Text1(1)"));
    c.isbd->setReadOnly(true);
    c.isbd->setFont(descriptionFont());
    c.isbd->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    c.isbd->setFixedHeight(twipsToPixels(1000));
    QPalette grey = c.isbd->palette();
    // Only the Base role, the background behind the text, is changed; the text keeps its usual
    // colour.
    grey.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    c.isbd->setPalette(grey);
    description->addWidget(c.isbd);
    row->addLayout(description, 1);

    auto* ages = new QFrame(header);
    ages->setObjectName(QStringLiteral("Picture6"));
    auto* agesColumn = new QVBoxLayout(ages);
    agesColumn->setContentsMargins(0, 0, 0, 0);
    agesColumn->addWidget(boldLabel(QStringLiteral("Reading Age Range"), Qt::AlignHCenter, ages));
    auto* range = new QHBoxLayout;
    // Left without text here; FastCat sets it from what the session's open() returns.
    c.readingAges = new QLabel(ages);
    c.readingAges->setObjectName(QStringLiteral("Label5"));
    c.readFrom = namedBox(ages, QStringLiteral("ReadFrom"));
    c.readTo = namedBox(ages, QStringLiteral("ReadTo"));
    for (QLineEdit* age : {c.readFrom, c.readTo})
        age->setFixedWidth(twipsToPixels(600));
    range->addWidget(c.readingAges);
    range->addWidget(c.readFrom);
    range->addWidget(boldLabel(QStringLiteral("-"), Qt::AlignHCenter, ages));
    range->addWidget(c.readTo);
    agesColumn->addLayout(range);
    agesColumn->addStretch();
    row->addWidget(ages);
    return header;
}

// One row of the body: a label at the left, then the row's boxes, each after
// its own label but the first.
class BodyRows {
public:
    BodyRows(QWidget* body) : body_(body), grid_(new QGridLayout(body))
    {
        // Column 0 holds the row labels and column 1 the boxes, and only column 1 grows with the
        // window.
        grid_->setColumnStretch(1, 1);
        grid_->setVerticalSpacing(2);
    }

    // The label paired with the first box is ignored, because the row's own label in column 0
    // stands for it; callers pass an empty string there. The boxes get equal stretch. The Edition
    // row thus has its label in column 0 and, in column 1, the edition box, Place and its box,
    // Publisher and its look-up, Date and its box.
    void add(const QString& label, const QList<std::pair<QString, QWidget*>>& boxes)
    {
        auto* line = new QHBoxLayout;
        for (int i = 0; i < boxes.size(); ++i) {
            if (i > 0)
                line->addWidget(boldLabel(boxes[i].first, Qt::AlignRight, body_));
            line->addWidget(boxes[i].second, 1);
        }
        grid_->addWidget(boldLabel(label, Qt::AlignRight, body_), row_, 0);
        // row_ moves on only here, after the label was placed with the same value, so label and
        // boxes share one grid row.
        grid_->addLayout(line, row_++, 1);
    }

private:
    QWidget* body_;
    QGridLayout* grid_;
    int row_ = 0;
};

// Makes the boxes first and lays them out afterwards, because the rows do not follow the index
// order: ISBN is box 8 but comes first, and look-up 6 stands between boxes 5 and 7.
QWidget* buildBody(QWidget* window, FastCatControls& c,
                   const std::function<std::vector<LookupEntry>(int box, const QString& text)>& lookUp)
{
    auto* body = new QWidget(window);
    body->setObjectName(QStringLiteral("Picture1"));
    // The slots left out, 6, 11 and 13 to 19, stay null in the array of 21, so code that walks
    // c.text must test each pointer. Slot 13 belongs to the notes, which have a control of another
    // type.
    for (int i : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 12, 20})
        c.text[i] = namedBox(body, QStringLiteral("Text2(%1)").arg(i));
    c.notes = new QPlainTextEdit(body);
    c.notes->setObjectName(QStringLiteral("Text2(%1)").arg(NotesBox));
    c.notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of putting a tab character into the notes.
    c.notes->setTabChangesFocus(true);
    c.notes->setFixedHeight(twipsToPixels(900));
    for (int i = 0; i < 8; ++i) {
        // Each look-up works with a hidden line edit for its link, which is in no layout. The
        // lambda keeps its own copies of lookUp and i, so it stays valid after this function
        // returns; a query from the publisher's box calls lookUp(6, text).
        c.links[i] = namedBox(body, QStringLiteral("Text3(%1)").arg(i));
        c.links[i]->hide();
        c.lookups[i] = new AuthorityLookupBox(c.links[i], [lookUp, i](const QString& text) { return lookUp(i, text); }, body);
        c.lookups[i]->setObjectName(QStringLiteral("Combo1(%1)").arg(i));
    }
    for (int i = 0; i < 5; ++i)
        c.copy[i] = namedBox(body, QStringLiteral("Text4(%1)").arg(i));

    // Look-ups 0 to 2 are subjects, 3 to 5 authors, 6 the publisher and 7 the series. FastCat
    // passes the same index on to the session, so moving a look-up to another row must not change
    // its number.
    BodyRows rows(body);
    rows.add(QStringLiteral("ISBN"), {{QString(), c.text[8]}});
    rows.add(QStringLiteral("Title"), {{QString(), c.text[0]}});
    rows.add(QStringLiteral("Sub Title"), {{QString(), c.text[1]}});
    rows.add(QStringLiteral("Author"), {{QString(), c.text[2]}});
    rows.add(QStringLiteral("Other Author"), {{QString(), c.text[3]}});
    rows.add(QStringLiteral("Edition"), {{QString(), c.text[4]},
                                         {QStringLiteral("Place"), c.text[5]},
                                         {QStringLiteral("Publisher"), c.lookups[6]},
                                         {QStringLiteral("Date"), c.text[7]}});
    rows.add(QStringLiteral("Extent (Pages)"), {{QString(), c.text[9]}, {QStringLiteral("Accompanying Material"), c.text[10]}});
    rows.add(QStringLiteral("Series"), {{QString(), c.lookups[7]}, {QStringLiteral("Volume Number"), c.text[12]}});
    rows.add(QStringLiteral("Notes"), {{QString(), c.notes}});
    // The three rows share one heading: i = 0 gets "Subjects", 1 and 2 an empty label. The authors
    // below do the same from i = 3.
    for (int i = 0; i < 3; ++i)
        rows.add(i == 0 ? QStringLiteral("Subjects") : QString(), {{QString(), c.lookups[i]}});
    rows.add(QStringLiteral("Dewey"), {{QString(), c.text[20]}});
    for (int i = 3; i < 6; ++i)
        rows.add(i == 3 ? QStringLiteral("Authors") : QString(), {{QString(), c.lookups[i]}});
    // The copy boxes are not in index order either: the collection, index 4, stands before shelf 2
    // and price 3.
    rows.add(QStringLiteral("Accn No"), {{QString(), c.copy[0]},
                                         {QStringLiteral("Bar Code"), c.copy[1]},
                                         {QStringLiteral("Collection"), c.copy[4]},
                                         {QStringLiteral("Shelf"), c.copy[2]},
                                         {QStringLiteral("Price"), c.copy[3]}});
    return body;
}

QWidget* buildButtonBar(QWidget* window, FastCatControls& c)
{
    QFrame* bar = panelRow(window, QStringLiteral("Picture2(3)"));
    auto* row = static_cast<QHBoxLayout*>(bar->layout());
    // The last column is the state before a record has been loaded; FastCat::push() later switches
    // btnCopy, btnRelink, btnStock and btnDelete. The & marks the Alt letter, and no two captions
    // here share one.
    const struct {
        const char* name;
        const char* caption;
        bool enabled;
    } buttons[] = {
        {"btnExit", "E&xit", true},       {"SSCommand2", "N&ext", true},   {"btnFind", "&Find", true},
        {"btnNew", "&New", true},         {"btnCopy", "&Copy", false},     {"btnAuthority", "X&Ref", false},
        {"btnRelink", "&Link", false},    {"btnStock", "&Stock", false},   {"btnDelete", "&Delete", false},
        {"SSCommand4(0)", "&Update", true},
    };
    for (const auto& b : buttons) {
        QPushButton* button = namedButton(bar, QString::fromLatin1(b.name), QString::fromLatin1(b.caption));
        button->setEnabled(b.enabled);
        button->setMinimumWidth(twipsToPixels(1100));
        row->addWidget(button);
        // FastCat finds the buttons by this key. QHash::value() gives null for an unknown name, so
        // a button renamed in the table must be renamed there too.
        c.buttons.insert(button->objectName(), button);
    }
    row->addStretch();
    return bar;
}

void buildPopup(QWidget* window, FastCatControls& c)
{
    c.popup = new QMenu(window);
    c.popup->setObjectName(QStringLiteral("mnuPopup"));
    int index = 0;
    for (const char* caption : {"Find ...", "-", "New Publication ...", "Copy From ...", "Stock ..."}) {
        // The separator is numbered like the others, so "Find ..." is mnuitem(0), the line
        // mnuitem(1) and "Stock ..." mnuitem(4).
        QAction* item = QLatin1String(caption) == QLatin1String("-") ? c.popup->addSeparator()
                                                                      : c.popup->addAction(QString::fromLatin1(caption));
        item->setObjectName(QStringLiteral("mnuitem(%1)").arg(index++));
        // Overwritten on each pass, so after the loop it points to the last item, "Stock ...". A
        // caption added behind that one would take its place.
        c.popupStock = item;
    }
    // Starts disabled like btnStock; FastCat::push() switches both on the same condition.
    c.popupStock->setEnabled(false);
}

} // namespace

FastCatControls buildFastCatControls(QWidget* window,
                                     const std::function<std::vector<LookupEntry>(int box, const QString& text)>& lookUp)
{
    FastCatControls c;
    auto* column = new QVBoxLayout(window);
    column->addWidget(c.header = buildHeader(window, c));

    auto* middle = new QHBoxLayout;
    c.body = buildBody(window, c, lookUp);
    c.divider = new QFrame(window);
    c.divider->setObjectName(QStringLiteral("Picture2(2)"));
    // The struct keeps the divider as a plain QWidget; the cast holds because a QFrame was made
    // just above.
    static_cast<QFrame*>(c.divider)->setFrameShape(QFrame::VLine);
    c.divider->setCursor(Qt::SizeHorCursor);
    c.divider->setFixedWidth(twipsToPixels(100));
    middle->addWidget(c.body, 1);
    middle->addWidget(c.divider);
    column->addLayout(middle);
    column->addStretch(1);  // takes the room while the body is hidden
    column->addWidget(buildButtonBar(window, c));
    // Body and divider stay hidden until FastCat::push() finds bodyShown set in the session's
    // screen.
    c.body->hide();
    c.divider->hide();
    buildPopup(window, c);
    return c;
}

} // namespace folivar::fastcat
