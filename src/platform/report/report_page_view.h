#pragma once

#include "report_document.h"

#include <QAbstractScrollArea>

#include <memory>

namespace folivar::report {

// The pages of a report one under the other on a grey desk, at a zoom that
// fits the page width or at a fixed scale (1.0 shows a page at its printed
// size on the screen).
class ReportPageView final : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ReportPageView(QWidget* parent = nullptr);

    void setDocument(std::shared_ptr<const ReportDocument> document);
    const std::shared_ptr<const ReportDocument>& document() const { return document_; }

    void setFitWidth();
    void setZoom(double zoom);
    bool fitsWidth() const { return fitWidth_; }
    // The scale in use, fitted or fixed.
    double zoom() const;
    // The page at the top of the view (0-based); -1 without pages.
    int currentPage() const;
    void showPage(int page);
    // Where a page lies in the viewport as it is scrolled now.
    QRectF pageRect(int page) const;

signals:
    void viewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double pixelsPerUnit() const;
    QSizeF pagePixels() const;
    void updateScrollBars();

    std::shared_ptr<const ReportDocument> document_;
    bool fitWidth_ = true;
    double zoom_ = 1.0;
};

} // namespace folivar::report
