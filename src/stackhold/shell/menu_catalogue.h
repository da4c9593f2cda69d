#pragma once

#include <QList>
#include <QString>

namespace folivar::shell {

// The thirteen menu pages: caption, view and entries in the order they are
// built. An entry is known by its page and its 1-based position.
struct MenuEntrySpec {
    QString text;
    int icon;  // 1 to 11
};

struct MenuPageSpec {
    QString caption;
    bool reportView;
    QList<MenuEntrySpec> entries;
};

constexpr int MenuPageCount = 13;
const QList<MenuPageSpec>& menuPageSpecs();

// Page 0's entries that are built dimmed: "ID Photos" without the photos
// database, "Inter Library Loans" always.
constexpr int IdPhotosPosition = 14;
constexpr int InterLibraryLoansPosition = 17;

// What an entry does when it is run.
struct MenuAction {
    enum class Kind { Nothing, OpenPage, OpenWindow, Report };
    Kind kind = Kind::Nothing;
    // OpenPage: the target page, the base page it is placed from, the offsets
    // in twentieths of the screen and whether its list is arranged anew.
    int targetPage = 0;
    int basePage = 0;
    int kx = 0;
    int ky = 0;
    bool rearrange = false;
    // OpenWindow: the window's system name and what the menu does besides
    // opening it.
    QString window;
    bool maximise = false;
    bool clearCurrentBRN = false;
};

MenuAction menuAction(int page, int position);

} // namespace folivar::shell
