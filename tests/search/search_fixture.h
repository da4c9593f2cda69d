#pragma once

#include "platform/db/database.h"

namespace folivar::test {

// A small catalogue for the search tests, written into a fresh library and
// brought up to date (descriptions, index, headings, reverse relations):
//
//   00000001 "The Silent River" / Thandi Mokoena; subject Rivers; ISBN
//            978-0-14-044913-8; Dewey 823.914; note "Includes index.";
//            copies 2024/0002 at MAIN and 2024/0001 at BRANCH (the lower one)
//   00000002 "River of Salt" / John Smith, type 02, with a web link;
//            Dewey 598.2; copy 2024/0003 at MAIN, on loan
//   00000003 "Salt and Bread"; summary "Salt marshes" (SALT in two tags);
//            subject Cookery; ISBN 0-19-283398-3; Dewey 641.5 twice; no copy
//   00000004 "Riverside Stories" / Mary Jones, type 03, master record
//            00000001; copy 2024/0004 at BRANCH with a status without row
//   00000005 "Clocks", type 09 (no TYPEPUBS row)
//
// Authorities: PERS 00000100 Smith, John; PERS 00000101 Mokoena, Thandi;
// SUBJ 00000102 Rivers; SUBJ 00000103 Cookery; SUBJ 00000104 Streams (used
// for Rivers); SUBJ 00000105 Natural history (broader than Rivers).
void addSearchFixture(const db::Database& db);

} // namespace folivar::test
