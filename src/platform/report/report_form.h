#pragma once

#include "report_session.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace folivar::report {

class ReportPageView;

// Names the database the viewer's reports read (either mode): the program's
// shell sets it once at start-up, a test sets its own. It is asked at every
// run, so the viewer always reads the connection its program has open.
void setReportDatabase(std::function<db::Database()> database);

// The report viewer: one window per program that runs one template with a
// selection formula on the database setReportDatabase names and shows its
// pages. The launcher fills the caption, the formula box
// "Option(0)" and the hidden template box "ReportFileName", then shows it.
// The report runs when the viewer is shown, when a launcher runs it while it
// is open, and when the window is minimised, restored or maximised; Filter
// ("FilterReport") applies the formula box to the open report. Failures are
// told in plain message boxes in the system's words (ReportSession).
class ReportForm final : public QWidget {
    Q_OBJECT
public:
    // The program's viewer: the open one, or a new one, centred and set to
    // open maximised (not shown yet).
    static ReportForm* load();
    // The open viewer, or nullptr.
    static ReportForm* current();

    void setCaption(const QString& caption);
    void setFormula(const QString& formula);
    void setTemplatePath(const QString& path);
    QString formula() const;
    QString templatePath() const;

    // Shows the viewer; one that is open already runs the report at once.
    void showViewer();
    // One run of the report from the boxes as they stand.
    void PrintReport();
    // The Filter button: the formula box applied to the open report.
    void FilterReport();
    // Print: the print dialog (or the installed chooser), then the pages;
    // without a printer, the PDF as savePdf writes it.
    void printPages();
    // PDF: the report into the working folder, named after its title (as the
    // program's other PDFs go there), and a box telling the file's name.
    void savePdf();

    std::shared_ptr<const ReportDocument> document() const;
    // Whether the last run produced the report now shown.
    bool lastRunSucceeded() const { return lastRunOk_; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ReportForm();
    void showDocument();
    void refused(const ReportFailure& failure);
    void updateControls();
    void zoomBy(int steps);

    ReportSession session_;
    QToolButton* filter_;
    QPlainTextEdit* option_;
    QLineEdit* fileName_;
    ReportPageView* view_;
    QComboBox* zoom_;
    QLabel* pageLabel_;
    QToolButton* print_;
    QToolButton* pdf_;
    bool running_ = false;
    bool hasRun_ = false;
    bool lastRunOk_ = false;
    Qt::WindowStates lastRunState_;
};

} // namespace folivar::report
