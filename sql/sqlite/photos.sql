-- Folivar photos database: members' photographs and ID-card flags.
CREATE TABLE PHOTOS (
  MemberNo TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
  Picture BLOB,
  NewPicture BOOLEAN,
  Printed BOOLEAN
);
