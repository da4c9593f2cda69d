#pragma once

#include <QString>

namespace folivar {

// Whether a program can do without the direct connection of server mode.
enum class DirectConnection { Optional, Required };

// Opens the program's main database as its command line says: an empty line
// opens the file "data\Folivar" below the working folder (file mode); anything
// else is a connect string "DSN=…;UID=…;PWD=…;DATABASE=…" for server mode,
// which also opens the direct connection gDBDirect (an optional one that
// fails is left closed without a word). Sets gODBC, gDB, gConnect and the four
// connect values. A file that is no library (no GLOBAL with its version
// columns) is refused with "<path> is not a Folivar library." before anything
// writes to it; a library in a folder the user may not write is read as it
// is when readOnly. Throws DbError with the engine's text when gDB, or a
// required direct connection, cannot be opened.
void OpenMainDatabase(const QString& commandLine, const QString& workingFolder, bool readOnly = false,
                      DirectConnection direct = DirectConnection::Optional);

// Opens the photos database "data\Photos" into gPhotosDB and sets
// gPhotosAvailable; a failure only clears the flag.
void OpenPhotosDatabase(const QString& workingFolder);

} // namespace folivar
