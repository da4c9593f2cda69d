#pragma once

#include "result_tree.h"

#include <QColor>
#include <QDateTime>
#include <QPainter>
#include <QPointF>
#include <QString>

#include <memory>

class QPagedPaintDevice;

namespace folivar::search {

// A page surface as the printing of the results draws on it: positions in
// the surface's own units, a current position, lines of text that end the
// line, straight lines, pages.
class PrintSurface {
public:
    virtual ~PrintSurface() = default;
    virtual double pageWidth() const = 0;
    virtual double pageHeight() const = 0;
    virtual void setFont(const QString& family, double points) = 0;
    // The width the text takes in the current font.
    virtual double textWidth(const QString& text) const = 0;
    virtual double x() const = 0;
    virtual double y() const = 0;
    virtual void setX(double x) = 0;
    virtual void setY(double y) = 0;
    // Prints the text with its top at the current position, then moves down
    // by one line of the current font and back to the left edge.
    virtual void printLine(const QString& text) = 0;
    virtual void drawLine(const QPointF& from, const QPointF& to, const QColor& colour) = 0;
    virtual void newPage() = 0;
    // Hands the pages to the printer.
    virtual void endDocument() = 0;
};

// Why printing stopped.
struct PrintFailure {
    QString description;
};

// A surface over a printer or a PDF writer, which it keeps until it is gone.
// Throws PrintFailure when the device cannot be drawn on.
class PainterPrintSurface final : public PrintSurface {
public:
    explicit PainterPrintSurface(std::unique_ptr<QPagedPaintDevice> device);
    ~PainterPrintSurface() override;
    double pageWidth() const override;
    double pageHeight() const override;
    void setFont(const QString& family, double points) override;
    double textWidth(const QString& text) const override;
    double x() const override { return x_; }
    double y() const override { return y_; }
    void setX(double x) override { x_ = x; }
    void setY(double y) override { y_ = y; }
    void printLine(const QString& text) override;
    void drawLine(const QPointF& from, const QPointF& to, const QColor& colour) override;
    void newPage() override;
    void endDocument() override;

private:
    std::unique_ptr<QPagedPaintDevice> device_;
    QPainter painter_;
    double x_ = 0;
    double y_ = 0;
};

// Prints the result tree as it stands, every node loaded into it: the heading
// "FOLIVAR LIBRARY SYSTEM" (Arial 16), the search term and the date (12), each
// under a rule and a blank line, then the nodes (8) depth first in the order
// the tree shows them, each level one hundredth of the page width further in
// from the left margin at a tenth of the width; a line that would start below
// 95% of the page height starts a new page. A node's text that would run past
// the right margin (a tenth of the width from the right edge) goes on onto
// the next lines, two levels further in, broken between words where it can.
// Throws PrintFailure (an empty tree has nothing to print).
void PrintResults(const ResultTree& tree, const QString& term, const QDateTime& now, PrintSurface& surface);

} // namespace folivar::search
