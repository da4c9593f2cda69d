/*
 * Gathers what an ID card shows from the settings, GLOBAL and the member's rows, and prints the
 * waiting cards as one job. printWaitingCards() reads the waiting numbers, builds a card with
 * cardOf() where the member is found, and hands it to a CardPrinter, which draws through a canvas
 * onto a QPainter. The library's part is the same for the whole run, so the caller passes it in.
 */
#include "card_run.h"

#include "platform/db/sql.h"
#include "shared/program_values.h"
#include "stackhold/members/painter_card_canvas.h"
#include "stackhold/members/photo_book.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <stdexcept>

namespace folivar::members {

QString cardFooter()
{
    const QString fallback = QStringLiteral("This card remains the property of the library.");
    if (!g().settings)
        return fallback;
    return g().settings->value(QStringLiteral("Stackhold"), QStringLiteral("CardFooter"), fallback);
}

CardLibrary libraryOnCards()
{
    return {GlobalValue(QStringLiteral("CompanyName")), GlobalValue(QStringLiteral("Address1")),
            GlobalValue(QStringLiteral("Address2")),    GlobalValue(QStringLiteral("Address3")),
            GlobalValue(QStringLiteral("Address4")),    GlobalValue(QStringLiteral("Tel")),
            cardFooter()};
}

CardMember cardOf(const db::Database& main, const QSqlRecord& member, const QImage& photo)
{
    CardMember card;
    card.firstNames = member.value(QStringLiteral("FirstNames"));
    card.surname = member.value(QStringLiteral("Surname"));
    card.memberNo = member.value(QStringLiteral("MemberNo"));
    card.category = member.value(QStringLiteral("Category"));
    card.barCode = member.value(QStringLiteral("BarCode"));
    card.typeDescription =
        db::scalar(main, QStringLiteral("SELECT Description FROM TYPEMEMBERS WHERE MemberType = ?"),
                   {member.value(QStringLiteral("MemberType"))});
    card.photo = photo;
    return card;
}

CardRun printWaitingCards(const db::Database& main, const db::Database& photos, const CardLibrary& library,
                          const std::function<std::unique_ptr<QPagedPaintDevice>()>& openDevice,
                          const std::function<void(const QSqlRecord&)>& onCard)
{
    CardRun run;
    run.rows = waitingCards(photos);
    // Declared in order of dependence: on an exception the printer and canvas go first, then the
    // painter, which must end its painting while the device still exists.
    std::unique_ptr<QPagedPaintDevice> device;
    QPainter painter;
    std::unique_ptr<PainterCardCanvas> canvas;
    std::unique_ptr<CardPrinter> printer;
    for (const QString& memberNo : run.rows) {
        const std::optional<QSqlRecord> member = memberRow(main, memberNo);
        if (!member)
            continue;
        if (onCard)
            onCard(*member);
        const std::optional<PhotoRow> photo = photoRow(photos, memberNo);
        const CardMember card = cardOf(main, *member, photo ? photo->picture : QImage());
        // Opened inside the loop, so a run in which no member is found starts no print job.
        if (!device) {
            device = openDevice();
            if (!painter.begin(device.get()))
                throw std::runtime_error("The printer cannot be used.");
            // Cards are measured from the page's corner, but painting starts at the corner of the
            // printable area. With margins of 100 pixels the canvas is shifted by -100 both ways
            // to make up for it.
            const QPointF paintCorner =
                device->pageLayout().paintRectPixels(device->logicalDpiX()).topLeft();
            canvas = std::make_unique<PainterCardCanvas>(painter, -paintCorner);
            printer = std::make_unique<CardPrinter>(*canvas);
        }
        // Counts printed cards, not rows, so a skipped row leaves no gap. The fifth card finds
        // run.cards at 4, hence slot 0 and a new page; the first also gets slot 0 but uses the
        // page that begin() started.
        const int slot = run.cards % CardsPerPage;
        if (slot == 0 && run.cards > 0)
            device->newPage();
        printer->printCard(slot, card, library);
        ++run.cards;
    }
    if (painter.isActive())
        painter.end();
    return run;
}

} // namespace folivar::members
