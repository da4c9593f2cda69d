#pragma once

#include "platform/db/database.h"

#include <QList>
#include <QString>

namespace folivar {

// One tag and subfield of the UNIMARC code table (table MARC). The texts have
// a fixed width: a longer column value is cut, a shorter one padded with
// blanks. A field whose column was Null keeps its initial content: NUL
// characters for the whole width of a text, false for a boolean.
struct MarcCodeEntry {
    QString Marc = QString(3, QChar(0));          // tag
    QString Item = QString(1, QChar(0));          // subfield code
    QString Description = QString(30, QChar(0));  // label of the tag and subfield
    bool Lookup = false;                          // indexed, may link to an authority
    bool IsRepeatable = false;                    // the tag may repeat
    QString ARNType = QString(4, QChar(0));       // authority type controlling the subfield
    QString USMARC = QString(3, QChar(0));        // MARC 21 tag of the exchange record
    QString USItem = QString(1, QChar(0));        // MARC 21 subfield code
};

// One tag of an area of the record editor's tree (table MARCAREAS).
struct MarcAreaEntry {
    QString Area = QString(3, QChar(0));
    QString MARC = QString(3, QChar(0));
    QString Description = QString(30, QChar(0));
};

// The program's two code tables, program-wide values like those of g(). The
// code table starts as the program starts: one initial entry. A code table of
// at most one entry counts as not loaded, and the windows that need it call
// LoadMARCTables then. The area table starts empty.
QList<MarcCodeEntry>& gMarcCodeTable();
QList<MarcAreaEntry>& gMarcAreaTable();

// Puts both tables back as the program starts them (tests, one fresh program
// each).
void ResetMARCTables();

// Whether the code table holds more than its one initial entry.
bool MARCTablesLoaded();

// Replaces both tables with the rows of MARC (by tag, then subfield) and of
// MARCAREAS (by area, then tag) from g().gDB. A failure, and an empty table,
// ends the load with a critical message box: "There was an error loading the
// MARC details", CR LF and the engine's text. An empty MARC table leaves the
// code table as it was, so the next window that needs it tries again.
void LoadMARCTables();

// The rows of MARC in `db`, by tag and then subfield, filled in like the
// entries of the code table; no row gives an empty list. A failure of the
// engine throws db::DbError.
QList<MarcCodeEntry> ReadMARCCodes(const db::Database& db);

// The index of the first code table entry whose tag and subfield equal `tag`
// and `item` character for character (letter case counts, no padding is
// added); -1 when there is none.
int FindMARCCode(const QString& tag, const QString& item);

} // namespace folivar
