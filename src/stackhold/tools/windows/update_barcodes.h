#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace folivar::tools {

// "Update Barcodes": Enter in BarCode finds a copy by barcode or accession
// number and shows it; Enter in NewBarCode stores the new barcode on the
// copy named in AccNo. After every update the boxes are empty again.
class UpdateBarCodes : public QDialog {
    Q_OBJECT
public:
    explicit UpdateBarCodes(QWidget* parent = nullptr);

private:
    void lookUp();
    void store();
    void clearBoxes();

    QLineEdit* barCode_;
    QLineEdit* brn_;
    QLineEdit* accNo_;
    QPlainTextEdit* isbd_;
    QLineEdit* oldBarCode_;
    QLineEdit* newBarCode_;
};

} // namespace folivar::tools
