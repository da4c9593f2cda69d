/*
 * Runs the report viewer window: it takes a template path and a selection formula, has session_
 * build the document and shows it, with zoom, printing and PDF. load() makes the form or returns
 * the living one, and closing destroys it. Callers set the path and formula before showViewer(),
 * because the first showing starts the run and reads both from the widgets. PrintReport() and
 * FilterReport() share running_, which lets only one of them work at a time, and both end in
 * showDocument() or refused(). The database comes from a function given to setReportDatabase().
 */
#include "report_form.h"

#include "pdf_file_name.h"
#include "print_chooser.h"
#include "report_error.h"
#include "report_page_view.h"

#include "platform/dialogs/dialogs.h"
#include "platform/print/print_device.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace folivar::report {

namespace {

// A QPointer goes null by itself when the form is destroyed on closing, so load() then makes a new
// one and current() returns null.
QPointer<ReportForm>& instance()
{
    static QPointer<ReportForm> form;
    return form;
}

std::function<db::Database()>& reportDatabase()
{
    static std::function<db::Database()> database;
    return database;
}

// Asks the function anew for each run or filter, so a change of database is picked up; with none
// set, a default-made Database is passed on.
db::Database reportedDatabase()
{
    return reportDatabase() ? reportDatabase()() : db::Database();
}

// The 0 of the first entry is no zoom but the mark for fitting the width. zoomBy() relies on it
// being first and on the other factors rising.
const QList<QPair<QString, double>> zoomChoices{
    {QStringLiteral("Fit width"), 0},   {QStringLiteral("50%"), 0.5},   {QStringLiteral("75%"), 0.75},
    {QStringLiteral("100%"), 1.0},      {QStringLiteral("125%"), 1.25}, {QStringLiteral("150%"), 1.5},
    {QStringLiteral("200%"), 2.0}};

QToolButton* toolButton(QWidget* parent, const char* name, const QString& text, const QString& tip, QStyle::StandardPixmap icon)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(tip);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    return b;
}

} // namespace

void setReportDatabase(std::function<db::Database()> database)
{
    reportDatabase() = std::move(database);
}

ReportForm* ReportForm::load()
{
    if (!instance()) {
        auto* form = new ReportForm;
        if (const QScreen* screen = QApplication::primaryScreen()) {
            // This is the size the window takes when it is no longer maximized: 1000 by 760, or
            // less on a smaller screen, centred.
            const QRect area = screen->availableGeometry();
            const QSize size(std::min(area.width(), 1000), std::min(area.height(), 760));
            form->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area));
        }
        form->setWindowState(Qt::WindowMaximized);
        instance() = form;
    }
    return instance();
}

ReportForm* ReportForm::current()
{
    return instance();
}

ReportForm::ReportForm() : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("ReportForm"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("Picture1"));
    filter_ = toolButton(top, "FilterReport", QStringLiteral("Filter"), QStringLiteral("Filter"), QStyle::SP_FileDialogContentsView);
    option_ = new QPlainTextEdit(top);
    option_->setObjectName(QStringLiteral("Option(0)"));
    option_->setTabChangesFocus(true);
    option_->setFixedHeight(option_->fontMetrics().lineSpacing() * 2 + 12);
    // The path is kept in this hidden box, and templatePath() reads it back from there.
    fileName_ = new QLineEdit(top);
    fileName_->setObjectName(QStringLiteral("ReportFileName"));
    fileName_->hide();
    auto* zoomOut = toolButton(top, "ZoomOut", QStringLiteral("Smaller"), QStringLiteral("Zoom out"), QStyle::SP_ArrowDown);
    zoom_ = new QComboBox(top);
    zoom_->setObjectName(QStringLiteral("Zoom"));
    for (const auto& [label, factor] : zoomChoices)
        zoom_->addItem(label, factor);
    auto* zoomIn = toolButton(top, "ZoomIn", QStringLiteral("Larger"), QStringLiteral("Zoom in"), QStyle::SP_ArrowUp);
    pageLabel_ = new QLabel(top);
    pageLabel_->setObjectName(QStringLiteral("PageLabel"));
    // Room for four-digit page numbers, so the buttons to the right stay put as the text changes.
    pageLabel_->setMinimumWidth(pageLabel_->fontMetrics().horizontalAdvance(QStringLiteral("Page 9999 of 9999")));
    print_ = toolButton(top, "PrintButton", QStringLiteral("Print"), QStringLiteral("Print the report"), QStyle::SP_DialogSaveButton);
    pdf_ = toolButton(top, "SavePdfButton", QStringLiteral("PDF"), QStringLiteral("Save the report as a PDF file"),
                      QStyle::SP_DriveFDIcon);

    auto* bar = new QHBoxLayout(top);
    bar->setContentsMargins(6, 4, 6, 4);
    bar->addWidget(filter_);
    bar->addWidget(option_, 1);
    bar->addSpacing(8);
    bar->addWidget(zoomOut);
    bar->addWidget(zoom_);
    bar->addWidget(zoomIn);
    bar->addWidget(pageLabel_);
    bar->addWidget(print_);
    bar->addWidget(pdf_);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Picture2"));
    view_ = new ReportPageView(panel);
    view_->setObjectName(QStringLiteral("CRViewer1"));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(view_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(panel, 1);

    connect(filter_, &QToolButton::clicked, this, &ReportForm::FilterReport);
    connect(print_, &QToolButton::clicked, this, &ReportForm::printPages);
    connect(pdf_, &QToolButton::clicked, this, &ReportForm::savePdf);
    connect(zoomIn, &QToolButton::clicked, this, [this] { zoomBy(1); });
    connect(zoomOut, &QToolButton::clicked, this, [this] { zoomBy(-1); });
    // activated comes only from the user's choice, not from setCurrentIndex(), so zoomBy() can
    // move the box without setting the zoom twice.
    connect(zoom_, &QComboBox::activated, this, [this](int index) {
        const double factor = zoom_->itemData(index).toDouble();
        if (factor > 0)
            view_->setZoom(factor);
        else
            view_->setFitWidth();
    });
    connect(view_, &ReportPageView::viewChanged, this, &ReportForm::updateControls);
    updateControls();
}

void ReportForm::setCaption(const QString& caption)
{
    setWindowTitle(caption);
}

void ReportForm::setFormula(const QString& formula)
{
    option_->setPlainText(formula);
}

void ReportForm::setTemplatePath(const QString& path)
{
    fileName_->setText(path);
}

QString ReportForm::formula() const
{
    return option_->toPlainText();
}

QString ReportForm::templatePath() const
{
    return fileName_->text();
}

std::shared_ptr<const ReportDocument> ReportForm::document() const
{
    return session_.document();
}

// A hidden form runs through showEvent(), and only if it has never run. A visible one gets no show
// event from here, so it is run again directly with the path and formula now set.
void ReportForm::showViewer()
{
    if (isVisible()) {
        PrintReport();
        raise();
        activateWindow();
        return;
    }
    show();
}

void ReportForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!hasRun_)
        PrintReport();
}

void ReportForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !hasRun_ || !isVisible())
        return;
    // The active flag is left out here and in lastRunState_; otherwise gaining or losing the focus
    // could pass for a change of state and run the report again.
    const Qt::WindowStates state = windowState() & ~Qt::WindowActive;
    if (state != lastRunState_)
        QMetaObject::invokeMethod(this, &ReportForm::PrintReport, Qt::QueuedConnection);
}

void ReportForm::PrintReport()
{
    if (running_)
        return;
    // Set before processEvents() below, which can deliver a queued PrintReport() while this one is
    // under way; that call then returns at once.
    running_ = true;
    hasRun_ = true;
    lastRunState_ = windowState() & ~Qt::WindowActive;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the window draw itself before run() holds up the thread; clicks and keys wait until
    // later.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const std::optional<ReportFailure> failure = session_.run(reportedDatabase(), templatePath(), formula());
    QApplication::restoreOverrideCursor();
    lastRunOk_ = !failure;
    if (failure)
        refused(*failure);
    else
        showDocument();
    // Cleared last, after any message box has closed, so no second run starts behind the box.
    running_ = false;
}

// The box is raised over the window that was in front when the run started
// (the launcher's, for a viewer just shown); once it is closed the viewer
// comes back to the front, where the librarian was looking.
void ReportForm::refused(const ReportFailure& failure)
{
    dialogs::msgBox(failure.text, dialogs::Buttons::Ok, failure.critical ? dialogs::Icon::Critical : dialogs::Icon::None);
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

// Hands over the formula but no template path; a newly set path goes to the session only through
// PrintReport(). hasRun_, lastRunState_ and lastRunOk_ stay as PrintReport() left them.
void ReportForm::FilterReport()
{
    if (running_)
        return;
    running_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<ReportFailure> failure = session_.filter(reportedDatabase(), formula());
    QApplication::restoreOverrideCursor();
    if (failure)
        refused(*failure);
    else
        showDocument();
    running_ = false;
}

void ReportForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ReportForm::showDocument()
{
    view_->setDocument(session_.document());
    updateControls();
}

// Without a document the page count is 0, which empties the label and disables printing and
// saving.
void ReportForm::updateControls()
{
    const auto document = session_.document();
    const int pages = document ? int(document->pages.size()) : 0;
    pageLabel_->setText(pages ? QStringLiteral("Page %1 of %2").arg(view_->currentPage() + 1).arg(pages) : QString());
    print_->setEnabled(pages > 0);
    pdf_->setEnabled(pages > 0);
}

// Steps from the listed factor nearest the present zoom, leaving out "Fit width" at index 0. At
// 0.9 the nearest is 1.0, index 3, so one step up gives 125% and one down 75%. The clamp holds the
// index in 1 to 6, so a step up from 200% stays there.
void ReportForm::zoomBy(int steps)
{
    const double now = view_->zoom();
    int best = 1;
    for (int i = 1; i < zoomChoices.size(); ++i) {
        if (std::abs(zoomChoices[i].second - now) < std::abs(zoomChoices[best].second - now))
            best = i;
    }
    const int next = std::clamp(best + steps, 1, int(zoomChoices.size()) - 1);
    zoom_->setCurrentIndex(next);
    view_->setZoom(zoomChoices[next].second);
}

void ReportForm::printPages()
{
    // This copy of the shared pointer keeps the document alive while the dialog is open, even if
    // the session takes up another.
    const auto document = session_.document();
    if (!document)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(document->landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Puts the origin at the corner of the paper rather than of the printable area. Like the size
    // and orientation, it is set before the dialog opens on this printer.
    printer.setFullPage(true);
    printer.setDocName(document->title);
    if (!printChooser().hasPrinter()) {
        savePdf();
        return;
    }
    if (!printChooser().choose(printer, this))
        return;
    printDocument(*document, printer);
}

void ReportForm::savePdf()
{
    const auto document = session_.document();
    if (!document)
        return;
    const QString path = print::pdfPath(pdfFileName(document->title));
    // writePdf() reports a failed write by throwing; caught here, it becomes a message box instead
    // of leaving a slot and passing into Qt's event loop.
    try {
        writePdf(*document, path);
    } catch (const ReportError& e) {
        dialogs::msgBox(e.text(), dialogs::Buttons::Ok, dialogs::Icon::Critical);
        return;
    }
    dialogs::msgBox(QStringLiteral("The report has been saved as %1").arg(QDir::toNativeSeparators(path)),
                    dialogs::Buttons::Ok, dialogs::Icon::Information);
}

} // namespace folivar::report
