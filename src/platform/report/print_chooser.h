#pragma once

class QPrinter;
class QWidget;

namespace folivar::report {

// Asks the user which printer to print a report on (the print dialog). Tests
// put in a chooser that answers for the user and says whether there is a
// printer.
class PrintChooser {
public:
    virtual ~PrintChooser() = default;
    // Whether the computer has a printer to offer.
    virtual bool hasPrinter() const = 0;
    // Sets the printer up; false when the user cancelled.
    virtual bool choose(QPrinter& printer, QWidget* parent) = 0;
};

// The chooser in use: the print dialog unless one was installed.
PrintChooser& printChooser();
// Installs a chooser; nullptr puts the print dialog back.
void setPrintChooser(PrintChooser* chooser);

} // namespace folivar::report
