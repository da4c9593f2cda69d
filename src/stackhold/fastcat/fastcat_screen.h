#pragma once

#include <QString>

#include <array>

namespace folivar::fastcat {

// What the fast-cataloguing window shows, as plain values: the window copies
// its controls into it before a command and back out after one.
struct FastCatScreen {
    enum class Caret { KeyBox, IsbnBox };

    QString key;       // the key box: what the user typed, or the loaded BRN
    QString isbd;      // the loaded record's stored description (read-only)
    QString pubType;   // the type code of the record
    QString readFrom;
    QString readTo;
    std::array<QString, 21> text;   // the plain text fields by their control index
    std::array<QString, 8> combo;   // the look-up boxes' texts
    std::array<QString, 8> link;    // their links: an ARN or ""
    std::array<QString, 5> copy;    // the first copy: accession, barcode, shelf, price, collection
    bool accessionEnabled = true;   // false while the first copy exists
    bool bodyShown = false;
    bool loadedOnce = false;        // a load succeeded: Copy, Link, Stock and Delete work
    int fills = 0;                  // how often a record was put into the fields: each time, the
                                    // window gives every look-up box its loaded entry again
    Caret caret = Caret::KeyBox;
};

// Indexes of the first copy's boxes in FastCatScreen::copy.
namespace copybox {
inline constexpr int AccNo = 0;
inline constexpr int BarCode = 1;
inline constexpr int Shelf = 2;
inline constexpr int Price = 3;
inline constexpr int Collection = 4;
} // namespace copybox

// One field of the record as the window shows it, in the order a save
// writes them. A plain field is a text box; a linked field a look-up box; an
// author slot a look-up box holding "surname, forename" (700 a and b).
struct CatField {
    enum Kind { Plain, Linked, Author };
    Kind kind;
    int box;            // index of the text or look-up box
    const char* tag;
    const char* item;   // the author slots hold a and b
    const char* seg;
    const char* arnType;
};

inline constexpr std::array<CatField, 21> CatFields{{
    {CatField::Plain, 8, "010", "a", "0", ""},   {CatField::Plain, 0, "200", "a", "0", ""},
    {CatField::Plain, 1, "200", "e", "0", ""},   {CatField::Plain, 2, "200", "f", "0", ""},
    {CatField::Plain, 3, "200", "g", "0", ""},   {CatField::Plain, 4, "205", "a", "0", ""},
    {CatField::Plain, 5, "210", "a", "0", ""},   {CatField::Linked, 6, "210", "c", "0", "PUBL"},
    {CatField::Plain, 7, "210", "d", "0", ""},   {CatField::Plain, 9, "215", "a", "0", ""},
    {CatField::Plain, 10, "215", "e", "0", ""},  {CatField::Linked, 7, "225", "a", "0", "SERI"},
    {CatField::Plain, 12, "225", "v", "0", ""},  {CatField::Plain, 13, "300", "a", "0", ""},
    {CatField::Linked, 0, "600", "a", "0", "SUBJ"}, {CatField::Linked, 1, "600", "a", "1", "SUBJ"},
    {CatField::Linked, 2, "600", "a", "2", "SUBJ"}, {CatField::Plain, 20, "676", "b", "0", ""},
    {CatField::Author, 3, "700", "a", "0", "PERS"}, {CatField::Author, 4, "700", "a", "1", "PERS"},
    {CatField::Author, 5, "700", "a", "2", "PERS"},
}};

// The authority type of look-up box i.
inline QString lookupType(int box)
{
    for (const CatField& f : CatFields)
        if (f.kind != CatField::Plain && f.box == box)
            return QString::fromLatin1(f.arnType);
    return {};
}

} // namespace folivar::fastcat
