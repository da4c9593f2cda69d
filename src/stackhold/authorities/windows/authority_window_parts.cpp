/*
 * Supplies the pieces an authority window is put together from: the type, number and heading
 * boxes, a button row, a context menu, a crossed-out grid icon and a busy cursor. Widgets are
 * created with a parent, so Qt's object tree deletes them and callers can hold plain pointers. The
 * type list stores the code as item data beside the visible description, and the two selection
 * helpers work on that code.
 */
#include "authority_window_parts.h"

#include "stackhold/authorities/authority_store.h"

#include "shared/database_error_box.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace folivar::authorities {

AuthorityBoxes makeAuthorityBoxes(QWidget* window, const db::Database& db)
{
    AuthorityBoxes boxes;
    boxes.panel = new QWidget(window);
    boxes.panel->setObjectName(QStringLiteral("Picture2"));
    boxes.panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* grid = new QGridLayout(boxes.panel);
    boxes.types = new QComboBox(boxes.panel);
    boxes.types->setObjectName(QStringLiteral("DBCombo1"));
    boxes.number = new QLineEdit(boxes.panel);
    boxes.number->setObjectName(QStringLiteral("Text1(0)"));
    // Eight characters is also the most that ThesaurusTerm takes as the number from a search key.
    boxes.number->setMaxLength(8);
    boxes.heading = new QLineEdit(boxes.panel);
    boxes.heading->setObjectName(QStringLiteral("Text2"));
    boxes.heading->setEnabled(false);
    grid->addWidget(new QLabel(QStringLiteral("ARN Types"), boxes.panel), 0, 0);
    grid->addWidget(boxes.types, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("ARN"), boxes.panel), 1, 0);
    grid->addWidget(boxes.number, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Description"), boxes.panel), 0, 2);
    grid->addWidget(boxes.heading, 1, 2);
    // The heading column takes the spare width, so the type and number boxes do not stretch with
    // the window.
    grid->setColumnStretch(2, 1);
    try {
        // A failure here is reported and the boxes are still returned, so the window opens even
        // without types to choose from.
        for (const AuthorityType& type : readAuthorityTypes(db))
            boxes.types->addItem(type.description, type.code);
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
    return boxes;
}

QString selectedTypeOf(const QComboBox* types)
{
    // With nothing selected, currentData() is an invalid QVariant and the result is an empty
    // string.
    return types->currentData().toString();
}

void selectType(QComboBox* types, const QString& code)
{
    for (int i = 0; i < types->count(); ++i) {
        // Case is ignored, and a code that is not in the list leaves the present selection
        // unchanged.
        if (types->itemData(i).toString().compare(code, Qt::CaseInsensitive) == 0) {
            types->setCurrentIndex(i);
            return;
        }
    }
}

QWidget* makeButtonPanel(QWidget* window)
{
    auto* panel = new QWidget(window);
    panel->setObjectName(QStringLiteral("Picture3"));
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(panel);
    // This stretch stays the last item of the row and keeps the buttons packed to the left;
    // addButton() counts on it.
    row->addStretch();
    return panel;
}

QPushButton* addButton(QWidget* panel, const QString& caption, const QString& objectName)
{
    auto* button = new QPushButton(caption, panel);
    button->setObjectName(objectName);
    // The cast is unchecked, so the panel must come from makeButtonPanel(), which gives it a
    // QHBoxLayout.
    auto* row = static_cast<QHBoxLayout*>(panel->layout());
    // Inserting before the stretch keeps call order: the first button goes in at index 0 when the
    // count is 1, the second at index 1 when it is 2.
    row->insertWidget(row->count() - 1, button);
    return button;
}

QMenu* makePopupMenu(QWidget* window, const QList<QWidget*>& panels)
{
    auto* menu = new QMenu(window);
    menu->setObjectName(QStringLiteral("mnuPopup"));
    menu->addAction(QStringLiteral("Find ..."));
    menu->addSeparator();
    menu->addAction(QStringLiteral("New ..."))->setEnabled(false);
    menu->addAction(QStringLiteral("Delete"))->setEnabled(false);
    for (QWidget* panel : panels) {
        panel->setContextMenuPolicy(Qt::CustomContextMenu);
        // One menu serves several panels. The position arrives in the panel's own coordinates and
        // must be mapped to the screen. With the menu as context object, the connection ends when
        // the menu is destroyed.
        QObject::connect(panel, &QWidget::customContextMenuRequested, menu,
                         [menu, panel](const QPoint& at) { menu->popup(panel->mapToGlobal(at)); });
    }
    return menu;
}

QIcon struckGridIcon()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(3, 5, 26, 22);
    // Lines fall at y = 11, 17 and 23 and, in the next loop, at x = 12 and 21, which gives four
    // rows of three cells.
    for (int y = 11; y < 27; y += 6)
        painter.drawLine(3, y, 29, y);
    for (int x = 12; x < 29; x += 9)
        painter.drawLine(x, 5, x, 27);
    // The cross is drawn last so that it lies over the grid.
    painter.setPen(QPen(Qt::red, 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(4, 4, 28, 28);
    painter.drawLine(28, 4, 4, 28);
    return QIcon(picture);
}

BusyCursor::BusyCursor()
{
    // Qt keeps override cursors on a stack, so nested objects work as long as each one is undone
    // once.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    // Restoring in the destructor covers early returns and exceptions in the guarded block.
    QApplication::restoreOverrideCursor();
}

} // namespace folivar::authorities
