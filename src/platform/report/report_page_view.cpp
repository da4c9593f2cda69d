/*
 * Shows a report's pages in a scrolling view, working out every position from the scroll bars and
 * a single scale. pixelsPerUnit gives that scale, pagePixels the page size it makes, and pageRect
 * and currentPage place the pages from that size. Whatever changes the document, the scale or the
 * viewport's size must call updateScrollBars before a new scroll position is set. Changes and
 * scrolling both end in viewChanged, so listeners can read the page and zoom again.
 */
#include "report_page_view.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace folivar::report {

namespace {

constexpr int Margin = 16;
constexpr int PageGap = 16;

} // namespace

ReportPageView::ReportPageView(QWidget* parent) : QAbstractScrollArea(parent)
{
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
}

void ReportPageView::setDocument(std::shared_ptr<const ReportDocument> document)
{
    // The document goes in before the scroll bar moves, since moving it emits viewChanged through
    // scrollContentsBy and listeners then read the new pages.
    document_ = std::move(document);
    verticalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
    emit viewChanged();
}

void ReportPageView::setFitWidth()
{
    fitWidth_ = true;
    updateScrollBars();
    viewport()->update();
    emit viewChanged();
}

void ReportPageView::setZoom(double zoom)
{
    // Read before the scale changes, because the scroll value only means this page at the old page
    // height.
    const int page = currentPage();
    fitWidth_ = false;
    zoom_ = std::clamp(zoom, 0.1, 8.0);
    updateScrollBars();
    // Must follow updateScrollBars: a scroll bar cuts a value off at its range, which is still the
    // old one until then.
    showPage(page);
    viewport()->update();
    emit viewChanged();
}

double ReportPageView::zoom() const
{
    return pixelsPerUnit() * UnitsPerInch / std::max(1, logicalDpiX());
}

double ReportPageView::pixelsPerUnit() const
{
    if (!fitWidth_ || !document_)
        return zoom_ * logicalDpiX() / UnitsPerInch;
    // The floor of 100 pixels keeps the scale above zero in a very narrow window.
    const double width = std::max(100, viewport()->width() - 2 * Margin);
    return width / document_->pageSize.width();
}

QSizeF ReportPageView::pagePixels() const
{
    return document_ ? document_->pageSize * pixelsPerUnit() : QSizeF();
}

int ReportPageView::currentPage() const
{
    if (!document_ || document_->pages.empty())
        return -1;
    const double step = pagePixels().height() + PageGap;
    // A page counts as current once it reaches about a third of the way down the view. With pages
    // 1000 high and a view of 900, scrolling to 716 gives (716 + 300) / 1016, so page 1.
    const int page = int((verticalScrollBar()->value() + viewport()->height() / 3) / step);
    return std::clamp(page, 0, int(document_->pages.size()) - 1);
}

void ReportPageView::showPage(int page)
{
    if (page < 0)
        return;
    verticalScrollBar()->setValue(int(Margin + page * (pagePixels().height() + PageGap)) - Margin);
}

QRectF ReportPageView::pageRect(int page) const
{
    const QSizeF size = pagePixels();
    // Centres a page narrower than the view; a wider one starts at the margin and moves with the
    // horizontal bar.
    const double left = std::max<double>(Margin, (viewport()->width() - size.width()) / 2) - horizontalScrollBar()->value();
    const double top = Margin - verticalScrollBar()->value() + page * (size.height() + PageGap);
    return {QPointF(left, top), size};
}

void ReportPageView::updateScrollBars()
{
    const QSizeF page = pagePixels();
    const int pages = document_ ? int(document_->pages.size()) : 0;
    const int height = pages ? int(2 * Margin + pages * page.height() + (pages - 1) * PageGap) : 0;
    const int width = int(2 * Margin + page.width());
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
}

void ReportPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), QColor(128, 128, 128));
    if (!document_)
        return;
    const double scale = pixelsPerUnit();
    const QSizeF page = pagePixels();
    // Skips the pages scrolled off above. At the top, -16 / 1016 floors to -1, which becomes 0.
    const int first = std::max(0, int(std::floor((verticalScrollBar()->value() - Margin) / (page.height() + PageGap))));
    for (int i = first; i < int(document_->pages.size()); ++i) {
        const QRectF sheet = pageRect(i);
        if (sheet.top() > viewport()->height())
            break;
        painter.fillRect(sheet.translated(3, 3), QColor(70, 70, 70));
        painter.fillRect(sheet, Qt::white);
        painter.save();
        // Clipped in viewport pixels, before the painter is moved and scaled, so nothing runs over
        // onto the desk.
        painter.setClipRect(sheet);
        painter.translate(sheet.topLeft());
        painter.scale(scale, scale);
        paintPage(painter, *document_, i);
        painter.restore();
    }
}

void ReportPageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // When fitted to the width, the page height follows the view's width, so the ranges change
    // too.
    updateScrollBars();
    emit viewChanged();
}

void ReportPageView::scrollContentsBy(int, int)
{
    viewport()->update();
    emit viewChanged();
}

} // namespace folivar::report
