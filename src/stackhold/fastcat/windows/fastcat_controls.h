#pragma once

#include "authority_lookup_box.h"

#include <QHash>
#include <QString>

#include <array>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace folivar {
class CodeComboBox;
}

namespace folivar::fastcat {

// The controls of the fast-cataloguing window by their system names, as
// buildFastCatControls lays them out.
struct FastCatControls {
    QWidget* header = nullptr;          // Picture2(0)
    QLineEdit* key = nullptr;           // Text1(0)
    QPlainTextEdit* isbd = nullptr;     // Text1(1)
    CodeComboBox* type = nullptr;       // DBCombo1
    QLabel* readingAges = nullptr;      // Label5
    QLineEdit* readFrom = nullptr;
    QLineEdit* readTo = nullptr;
    QWidget* body = nullptr;            // Picture1
    QWidget* divider = nullptr;         // Picture2(2)
    std::array<QLineEdit*, 21> text{};  // Text2(i); nullptr for the notes and the boxes the window lacks
    QPlainTextEdit* notes = nullptr;    // Text2(13)
    std::array<AuthorityLookupBox*, 8> lookups{};  // Combo1(i)
    std::array<QLineEdit*, 8> links{};  // Text3(i), hidden
    std::array<QLineEdit*, 5> copy{};   // Text4(i)
    QHash<QString, QPushButton*> buttons;  // by object name
    QMenu* popup = nullptr;             // mnuPopup
    QAction* popupStock = nullptr;      // "Stock ..."
};

// Builds the window's header, body, divider, button bar and pop-up menu
// into `window`; the look-up boxes ask `lookUp` with their index.
FastCatControls buildFastCatControls(QWidget* window,
                                     const std::function<std::vector<LookupEntry>(int box, const QString& text)>& lookUp);

// The index of the notes box among the Text2 boxes.
inline constexpr int NotesBox = 13;

} // namespace folivar::fastcat
