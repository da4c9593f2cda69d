-- Folivar main database, schema 2.1, for PostgreSQL.
-- Text compares without regard to letter case (citext); a text column of a
-- fixed width uses the domain citextN, which names the width the programs
-- check before they write. The upper-cased index terms are plain text in the
-- "C" collation so that prefix ranges use their index. Money is exact.

CREATE EXTENSION IF NOT EXISTS citext;
CREATE DOMAIN citext1 AS citext;
CREATE DOMAIN citext2 AS citext;
CREATE DOMAIN citext3 AS citext;
CREATE DOMAIN citext4 AS citext;
CREATE DOMAIN citext5 AS citext;
CREATE DOMAIN citext6 AS citext;
CREATE DOMAIN citext8 AS citext;
CREATE DOMAIN citext10 AS citext;
CREATE DOMAIN citext12 AS citext;
CREATE DOMAIN citext15 AS citext;
CREATE DOMAIN citext20 AS citext;
CREATE DOMAIN citext25 AS citext;
CREATE DOMAIN citext30 AS citext;
CREATE DOMAIN citext50 AS citext;
CREATE DOMAIN citext255 AS citext;

-- Catalogue

CREATE TABLE PUBS (
  BRN citext8 NOT NULL PRIMARY KEY,
  PubType citext3,
  ISBD citext255,
  ISBDPrefix citext50,
  CatDate timestamp(0),
  CatLastUpdate timestamp(0),
  Operator citext5,
  HyperLink citext50,
  ReadFrom citext8,
  ReadTo citext8,
  MasterBRN citext8,
  OLEObject bytea
);
CREATE INDEX PUBS_ISBD ON PUBS (ISBD);

CREATE TABLE CAT (
  BRN citext8 NOT NULL,
  MARC citext3 NOT NULL,
  Item citext1 NOT NULL,
  Seg citext10 NOT NULL,
  ItemLevel citext10,
  Indicators citext2,
  CATValue citext,
  KeyValue citext8,
  PRIMARY KEY (BRN, MARC, Seg, Item)
);
CREATE INDEX CAT_CATValue ON CAT ((left(CATValue, 200)::citext), MARC, Item);
CREATE INDEX CAT_KeyValue ON CAT (KeyValue);

CREATE TABLE MARC (
  MARC citext3 NOT NULL,
  Item citext1 NOT NULL,
  Description citext30,
  Lookup boolean,
  IsRepeatable boolean,
  ARNType citext4,
  USMARC citext3,
  USItem citext1,
  PRIMARY KEY (MARC, Item)
);

CREATE TABLE MARCAREAS (
  Area citext3 NOT NULL,
  MARC citext3 NOT NULL,
  Description citext30
);
CREATE INDEX MARCAREAS_Area ON MARCAREAS (Area, MARC);

CREATE TABLE PUBMARCS (
  PubType citext3 NOT NULL,
  MARC citext3 NOT NULL,
  Item citext1 NOT NULL,
  DefaultValue citext,
  Compulsory boolean,
  PRIMARY KEY (PubType, MARC, Item)
);

CREATE TABLE SEARCHINDEX (
  BRN citext8 NOT NULL,
  MARC citext3 NOT NULL,
  Term text COLLATE "C" NOT NULL,
  PRIMARY KEY (BRN, MARC, Term)
);
CREATE INDEX SEARCHINDEX_Term ON SEARCHINDEX (Term, MARC, BRN);

CREATE TABLE CATNOTES (
  BRN citext8 NOT NULL,
  Notes citext
);
CREATE INDEX CATNOTES_BRN ON CATNOTES (BRN);

CREATE TABLE CATLOCAL (
  BRN citext8 NOT NULL,
  MARC citext3,
  Item citext1,
  Seg citext10,
  KeyValue citext8
);
CREATE INDEX CATLOCAL_BRN ON CATLOCAL (BRN);

CREATE TABLE BRNImportExport (
  MARCString citext,
  complete boolean,
  ERR45 boolean,
  ERRreclen boolean,
  RecLen integer,
  BRN citext8,
  SeqNo integer
);
CREATE UNIQUE INDEX BRNImportExport_SeqNo ON BRNImportExport (SeqNo);

-- Authorities

CREATE TABLE AUTHORITIES (
  ARNType citext4 NOT NULL,
  ARN citext8 NOT NULL,
  ARNValue citext,
  PRIMARY KEY (ARNType, ARN)
);
CREATE INDEX AUTHORITIES_ARNValue ON AUTHORITIES ((left(ARNValue, 200)::citext));
CREATE INDEX AUTHORITIES_ARN ON AUTHORITIES (ARN, ARNType);

CREATE TABLE AUTHORITYMARC (
  ARNType citext4 NOT NULL,
  ARN citext8 NOT NULL,
  Item citext1,
  ItemLevel citext10,
  Indicators citext2,
  ARNValue citext
);
CREATE INDEX AUTHORITYMARC_ARN ON AUTHORITYMARC (ARNType, ARN, Item);

CREATE TABLE ARNTYPES (
  ARNType citext4 NOT NULL PRIMARY KEY,
  Description citext50
);

CREATE TABLE THESAURUS (
  ARNType citext4 NOT NULL,
  ARN citext8 NOT NULL,
  TermType citext2 NOT NULL,
  ARN2 citext8 NOT NULL,
  PRIMARY KEY (ARNType, ARN, TermType, ARN2)
);
CREATE INDEX THESAURUS_ARN2 ON THESAURUS (ARNType, ARN2);

-- Stock

CREATE TABLE STOCK (
  AccNo citext NOT NULL PRIMARY KEY,
  BRN citext8,
  BarCode citext,
  Status citext10,
  Shelf citext,
  StockTakeDate timestamp(0),
  Price numeric(19,4),
  Volume citext,
  Origin citext,
  LoanRestriction citext10,
  Channel citext,
  ChannelStart date,
  IssueDate date,
  VolNo citext,
  IssueStatus smallint,
  Locn citext8,
  StockDate timestamp(0),
  Collection citext8,
  OverNight boolean,
  ShelfSort citext20,
  ILLLocn citext8,
  ILLDate timestamp(0),
  ILLDueDate timestamp(0),
  ILLStatus smallint
);
CREATE INDEX STOCK_BRN ON STOCK (BRN);
CREATE INDEX STOCK_BarCode ON STOCK (BarCode);
CREATE INDEX STOCK_Locn ON STOCK (Locn);

-- Deleted copies; the columns of STOCK in STOCK's order, no key.
CREATE TABLE STOCKAUDIT (
  AccNo citext NOT NULL,
  BRN citext8,
  BarCode citext,
  Status citext10,
  Shelf citext,
  StockTakeDate timestamp(0),
  Price numeric(19,4),
  Volume citext,
  Origin citext,
  LoanRestriction citext10,
  Channel citext,
  ChannelStart date,
  IssueDate date,
  VolNo citext,
  IssueStatus smallint,
  Locn citext8,
  StockDate timestamp(0),
  Collection citext8,
  OverNight boolean,
  ShelfSort citext20,
  ILLLocn citext8,
  ILLDate timestamp(0),
  ILLDueDate timestamp(0),
  ILLStatus smallint
);

CREATE TABLE STOCKSTATUS (
  Status citext10 NOT NULL PRIMARY KEY,
  Description citext50,
  AllowIssue boolean
);

CREATE TABLE SERIALS (
  BRN citext8 NOT NULL PRIMARY KEY,
  Commenced date,
  LastIssue date,
  NextIssue date,
  FreqYY integer,
  FreqMM integer,
  FreqWW integer,
  FreqDD integer,
  RenewalDate date,
  LastPayment numeric(19,4),
  OrderDate date,
  OrderPayment numeric(19,4),
  OrderRef citext50,
  Comments citext
);

CREATE TABLE BUDGETS (
  PubType citext3 NOT NULL,
  Locn citext8 NOT NULL,
  Previous numeric(19,4),
  PreviousExpend numeric(19,4),
  Current numeric(19,4),
  CurrentExpend numeric(19,4)
);
CREATE UNIQUE INDEX BUDGETS_Budgets ON BUDGETS (PubType, Locn);

CREATE TABLE LOCATIONS (
  Locn citext8 NOT NULL,
  Description citext50,
  Name citext50,
  Address1 citext50,
  Address2 citext50,
  Address3 citext50,
  City citext50,
  PCode citext50,
  Phone citext50,
  Fax citext50,
  EMail citext50,
  Contact citext50
);
CREATE UNIQUE INDEX LOCATIONS_Locations ON LOCATIONS (Locn);

-- Members and circulation

CREATE TABLE MEMBERS (
  MemberNo citext NOT NULL PRIMARY KEY,
  BarCode citext,
  Surname citext30,
  FirstNames citext20,
  TITLE citext10,
  Addr1 citext30,
  Addr2 citext30,
  Addr3 citext30,
  Addr4 citext30,
  AddrCode citext4,
  Phone citext15,
  Fax citext15,
  eMail citext50,
  AltAddr1 citext30,
  AltAddr2 citext30,
  AltAddr3 citext30,
  AltAddr4 citext30,
  AltAddrCode citext4,
  JoinDate date,
  MemberType citext3,
  StatusType citext10,
  Balance numeric(19,4),
  Category citext20,
  SubCategory citext20,
  Notes citext,
  JoinBy citext15,
  FamilyCode citext12,
  AltPhone citext15,
  IDNo citext20,
  DateOfBirth date,
  AmendedBy citext20,
  AmendedDate date,
  Account citext12,
  DepositRef citext10,
  DepositDueAmount numeric(19,4),
  DepositPaidAmount numeric(19,4),
  DepositPaidDate date,
  FeesRef citext10,
  FeesLastDueAmount numeric(19,4),
  FeesLastDueDate date,
  FeesPaidAmount numeric(19,4),
  FeesPaidDate date,
  FeesDueAmount numeric(19,4),
  FeesDueDate date,
  ExpiryDate date,
  DefaultDate date,
  DefaultBy citext20,
  DefaultReason citext50,
  Language citext20,
  PhoneWork citext15,
  PhoneHome citext15,
  PhoneCell citext15,
  Locn citext8,
  StudentNo citext15,
  LastExpiryDate date,
  NextExpiryDate date
);
CREATE INDEX MEMBERS_BarCode ON MEMBERS (BarCode);
CREATE INDEX MEMBERS_IDNo ON MEMBERS (IDNo);
CREATE INDEX MEMBERS_Surname ON MEMBERS (Surname, FirstNames);

CREATE TABLE TYPEMEMBERS (
  MemberType citext3 NOT NULL PRIMARY KEY,
  Description citext50,
  Subs numeric(19,4),
  SubsCycle smallint,
  Import citext20,
  Quota smallint,
  NoIssueAfter date,
  Promote citext3,
  Renew boolean
);

CREATE TABLE TYPEMEMSTATUS (
  StatusType citext10 NOT NULL PRIMARY KEY,
  Description citext50
);

CREATE TABLE CATEGORIES (
  Category citext20 NOT NULL
);
CREATE UNIQUE INDEX CATEGORIES_Category ON CATEGORIES (Category);

CREATE TABLE MEMDISTRIBUTION (
  MemberNo citext NOT NULL,
  Channel citext50,
  Priority integer,
  Days integer
);
CREATE INDEX MEMDISTRIBUTION_MemberNo ON MEMDISTRIBUTION (MemberNo);

CREATE TABLE INTERESTS (
  MemberNo citext NOT NULL,
  ARNType citext4 NOT NULL,
  ARN citext8 NOT NULL,
  DateAdded timestamp(0)
);
CREATE UNIQUE INDEX INTERESTS_Interest ON INTERESTS (MemberNo, ARNType, ARN);
CREATE INDEX INTERESTS_InterestARN ON INTERESTS (ARNType, ARN, MemberNo);

CREATE TABLE RESERVATIONS (
  MemberNo citext NOT NULL,
  BRN citext8 NOT NULL,
  DateReserved date,
  DateReservedFrom date,
  DateReservedTo date,
  PRIMARY KEY (MemberNo, BRN)
);
CREATE INDEX RESERVATIONS_BRN ON RESERVATIONS (BRN);

CREATE TABLE ISSUES (
  IssueId integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  MemberNo citext NOT NULL,
  AccNo citext NOT NULL,
  BRN citext8,
  DateIssued timestamp(0) NOT NULL,
  DateDue date,
  DateReturned timestamp(0),
  FineDue numeric(19,4),
  FinePaid numeric(19,4),
  FineReceiptNo citext10,
  datefinepaid timestamp(0),
  "User" citext15,
  Workstation citext15,
  UserName citext15,
  FineOutstanding numeric(19,4)
);
CREATE UNIQUE INDEX ISSUES_Loan ON ISSUES (AccNo, MemberNo, DateIssued);
CREATE INDEX ISSUES_OpenAccNo ON ISSUES (AccNo) WHERE DateReturned IS NULL;
CREATE INDEX ISSUES_MemberNo ON ISSUES (MemberNo, DateReturned);
CREATE INDEX ISSUES_BRN ON ISSUES (BRN);

CREATE TABLE PRIVS (
  MemberType citext3 NOT NULL,
  PubType citext3 NOT NULL,
  Items integer,
  Days integer,
  DaysGrace integer,
  Fine numeric(19,4),
  DaysPerFine integer,
  LendingFee numeric(19,4),
  PRIMARY KEY (MemberType, PubType)
);

CREATE TABLE RMTRXTYPES (
  TrxType citext6 NOT NULL,
  Description citext50,
  DocNumber integer,
  Debit boolean
);
CREATE UNIQUE INDEX RMTRXTYPES_TrxType ON RMTRXTYPES (TrxType);

CREATE TABLE RMTRANSACTIONS (
  DocNumber citext10 NOT NULL,
  TrxType citext6 NOT NULL,
  MemberNo citext,
  DocDate timestamp(0),
  OriginalAmount numeric(19,4),
  CurrentAmount numeric(19,4),
  Description citext50,
  Workstation citext15,
  UserName citext15
);
CREATE UNIQUE INDEX RMTRANSACTIONS_DocNumber ON RMTRANSACTIONS (TrxType, DocNumber);
CREATE INDEX RMTRANSACTIONS_MemNoDoc ON RMTRANSACTIONS (MemberNo, TrxType, DocNumber);

-- Calendar, parameters, users

CREATE TABLE WORKINGDAYS (
  Day0 boolean,
  Day1 boolean,
  Day2 boolean,
  Day3 boolean,
  Day4 boolean,
  Day5 boolean,
  Day6 boolean,
  NoIssueAfter date,
  StockTakeDate date,
  PreviousBudget timestamp(0),
  CurrentBudget timestamp(0)
);

CREATE TABLE HOLIDAYS (
  Date date NOT NULL PRIMARY KEY,
  Description citext50
);

CREATE TABLE GLOBAL (
  dbmajor integer,
  dbminor integer,
  CompanyName citext50,
  nextbrn integer,
  NextARN integer,
  NextAccNo integer,
  NextRecpNo integer,
  Items integer,
  Days integer,
  DaysGrace integer,
  DaysPerFine integer,
  Fine numeric(19,4),
  DefaultMemberType citext3,
  DefaultPubType citext3,
  Articles citext,
  CommonTerms citext,
  NextMemberNo integer,
  DefaultLocation citext8,
  Address1 citext25,
  Address2 citext25,
  Address3 citext25,
  Address4 citext25,
  email citext25,
  Tel citext25,
  Fax citext25,
  RevealMember citext1,
  ReadingAgeDescription citext10,
  OPACPrint citext1,
  NextAccNoPrefix citext6,
  GMDDescription boolean,
  OPACShowNotes boolean,
  OverrideNoIssue citext255
);

CREATE TABLE USERS (
  UserId citext10 NOT NULL PRIMARY KEY,
  FullNames citext50,
  UserEnabled boolean,
  LastDate timestamp(0),
  Locn citext8
);

CREATE TABLE MODULES (
  ModuleId citext20 NOT NULL PRIMARY KEY,
  Description citext50
);

CREATE TABLE SECURITIES (
  UserId citext10 NOT NULL,
  ModuleId citext20 NOT NULL,
  AllowAdd boolean,
  AllowChange boolean,
  AllowDelete boolean,
  AllowSelect boolean,
  PRIMARY KEY (UserId, ModuleId)
);

CREATE TABLE REPORTS (
  Category citext50,
  Caption citext50,
  Condition citext,
  Report citext255
);

CREATE TABLE TYPELANG (
  LangType citext10 NOT NULL PRIMARY KEY,
  Description citext50
);

CREATE TABLE TYPEPUBS (
  PubType citext3 NOT NULL PRIMARY KEY,
  Description citext50,
  GMD citext3,
  GMDDescription citext20,
  Icon smallint,
  NoIssueAfter date,
  LendingFee numeric(19,4),
  Quota smallint
);
