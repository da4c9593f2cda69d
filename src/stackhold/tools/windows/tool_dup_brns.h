#pragma once

#include "stackhold/shell/child_window.h"

#include <array>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace folivar {
class cSearchEngine;
}

namespace folivar::tools {

// "Merge BRNs": the master (box 0) and the secondary (box 1), each typed with
// Enter or picked through the catalogue search, their descriptions beside
// them; "&Find " and "&Next" walk the groups of records sharing one
// description; "&Merge" moves what hangs on the secondary to the master and
// deletes the secondary.
class ToolDupBRNs : public shell::ChildWindow {
    Q_OBJECT
public:
    explicit ToolDupBRNs(cSearchEngine& engine, QWidget* parent = nullptr);

    void activated() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Pads box i's number and shows its record's description.
    void enterNumber(int i);
    // Shows the record of box i's number; "Cannot find BRN " when none.
    void showRecord(int i);
    void search(int i);
    void showPair(bool next);
    void merge();
    bool sameInBothBoxes() const;

    cSearchEngine& engine_;
    std::array<QLineEdit*, 2> number_{};
    std::array<QPlainTextEdit*, 2> description_{};
    QString lastSecondary_;
};

} // namespace folivar::tools
