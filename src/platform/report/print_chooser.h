#pragma once

class QPrinter;
class QWidget;

namespace folivar::report {

// Asks the user which printer to print a report on (the print dialog). Tests
// put in a chooser that answers for the user.
class PrintChooser {
public:
    virtual ~PrintChooser() = default;
    // Sets the printer up; false when the user cancelled.
    virtual bool choose(QPrinter& printer, QWidget* parent) = 0;
};

// The chooser in use: the print dialog unless one was installed.
PrintChooser& printChooser();
// Installs a chooser; nullptr puts the print dialog back.
void setPrintChooser(PrintChooser* chooser);

} // namespace folivar::report
