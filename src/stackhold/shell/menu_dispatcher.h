#pragma once

#include <QSize>

namespace folivar::shell {

class MenuMain;

// The thirteen menu pages of the program; a page is created and added to the
// main window at its first reference and lives until the program ends.
MenuMain* gMenuPages(int page);

// Creates and fills all thirteen pages (hidden), as start-up does once.
void BuildMenuPages(bool photosAvailable);

// Runs the selected entry of a page: a working window, another page, a
// report, or nothing; around it the busy label and an emptied report
// registration.
void RunMenuEntry(MenuMain& page);

// Places target page T kx/20 of the screen's width right of and ky/20 of its
// height below base page B, sizes it to 5/8 of the screen and shows it.
void OpenMenuPage(int target, int base, int kx, int ky, bool rearrange);

// The screen size the pages are sized and placed by.
QSize menuScreenSize();

} // namespace folivar::shell
