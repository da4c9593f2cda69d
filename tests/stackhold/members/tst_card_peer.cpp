/*
 * Draws a member card into an image and has the separate program zbarimg read it, so that the bar
 * code is judged by a reader that shares no code with the printer. scannedBarCode prints, saves
 * and scans one card; the test compares what comes back with the text that went in.
 */
#include "stackhold/members/id_card.h"
#include "stackhold/members/painter_card_canvas.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

using namespace folivar;

namespace {

constexpr int Dpi = 600;

// One card drawn at 600 dots an inch, as zbarimg reads its bar code.
QString scannedBarCode(const QVariant& barCode, const QString& file)
{
    const double dotsPerMm = Dpi / 25.4;
    QImage page(int(members::CardWidth * dotsPerMm) + 1, int(members::CardHeight * dotsPerMm) + 1,
                QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    page.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    page.fill(Qt::white);
    {
        // The inner block ends the painter before the page is saved.
        QPainter painter(&page);
        members::PainterCardCanvas canvas(painter);
        members::CardMember member;
        member.firstNames = QStringLiteral("Lerato");
        member.surname = QStringLiteral("Mokoena");
        member.memberNo = QStringLiteral("00000001");
        member.barCode = barCode;
        members::CardLibrary library;
        library.companyName = QStringLiteral("Riverside Library");
        members::CardPrinter(canvas).printCard(0, member, library);
    }
    page.save(file);
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), file});
    zbar.waitForFinished(60000);
    // Empty when zbarimg cannot run or finds no code, so the comparison in the test then fails.
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

TEST(CardPeer, AScannerReadsTheMembersBarCodeOffACard)
{
    QTemporaryDir dir;
    // Between them the texts cover letters, digits, a hyphen, a slash and a space.
    for (const char* code : {"B-100", "M0000012345", "LIB/2024 A"}) {
        EXPECT_EQ(scannedBarCode(QString::fromLatin1(code), dir.filePath(QStringLiteral("card.png"))),
                  QString::fromLatin1(code));
    }
}

} // namespace
