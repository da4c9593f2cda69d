#pragma once

#include "stock_window_services.h"

#include "stackhold/shell/grid_window.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QDataWidgetMapper;

namespace folivar {
class CodeComboBox;
namespace fastcat {
class RecordDialogs;
}
} // namespace folivar

namespace folivar::stock {

// The copies of one title: the key box names the title (an accession number,
// a barcode or a BRN), the grid lists its copies and the lower panel edits
// the current one. Add takes the next accession number; deleting a copy
// copies it to the audit table first. The inter-library-loan variant edits
// the copy's location in the panel and offers only Next, Exit, Find and
// History.
class StockControl : public shell::GridWindow {
    Q_OBJECT
public:
    enum class Variant { Stock, InterLibraryLoan };
    StockControl(Variant variant, StockWindowServices services, QWidget* parent = nullptr);
    ~StockControl() override;

    // Loads the title and its copies; false (after its message) when the
    // title does not exist or cannot be read.
    bool loadStockBRN(const QString& brn);
    // Enter in the key box.
    void resolveKeyBox();
    // Find and "Search ...": a title from the catalogue search.
    bool findStockBRN();
    void addCopy();
    void next();
    void distribute();
    void history();

    void activated() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool hook(GridAction action, int row);
    bool storeRules(int row);
    bool deleteRules(int row);
    void showGrid(bool shown);
    void forgetTitle();
    QString currentAccNo() const;
    QWidget* lowerPanel();

    Variant variant_;
    StockWindowServices services_;
    QLineEdit* keyBox_ = nullptr;
    QPlainTextEdit* titleBox_ = nullptr;
    QDataWidgetMapper* mapper_ = nullptr;
    QPushButton* distribute_ = nullptr;
    QString previousKey_;
    QString loadedBrn_;
    QString shelf_;  // the remembered shelf mark
    bool activating_ = false;
};

} // namespace folivar::stock
