/*
 * Keeps one process-wide pointer to an installed chooser and falls back to a dialog-based one, so
 * setPrintChooser() decides what later printChooser() calls return.
 */
#include "print_chooser.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace folivar::report {

namespace {

class PrintDialogChooser final : public PrintChooser {
public:
    bool hasPrinter() const override { return !QPrinterInfo::availablePrinterNames().isEmpty(); }
    bool choose(QPrinter& printer, QWidget* parent) override
    {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }
};

// Not owned: a chooser must stay alive for as long as it is installed.
PrintChooser* installed = nullptr;

} // namespace

PrintChooser& printChooser()
{
    static PrintDialogChooser dialog;
    return installed ? *installed : dialog;
}

void setPrintChooser(PrintChooser* chooser)
{
    installed = chooser;
}

} // namespace folivar::report
