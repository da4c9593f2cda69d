#pragma once

#include <QString>

namespace folivar {

// Opens the program's main database as its command line says: an empty line
// opens the file "data\Folivar" below the working folder (file mode); anything
// else is a connect string "DSN=…;UID=…;PWD=…;DATABASE=…" for server mode,
// which also opens the direct connection gDBDirect (a failure of that one
// leaves it closed and says nothing). Sets gODBC, gDB, gConnect and the four
// connect values. Throws DbError with the engine's text when gDB cannot be opened.
void OpenMainDatabase(const QString& commandLine, const QString& workingFolder, bool readOnly = false);

// Opens the photos database "data\Photos" into gPhotosDB and sets
// gPhotosAvailable; a failure only clears the flag.
void OpenPhotosDatabase(const QString& workingFolder);

} // namespace folivar
