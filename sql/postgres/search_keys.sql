-- The catalogue search meets its hits' record numbers as text folded a-z
-- (SQLite's NOCASE), which is cheaper than a citext comparison per probe,
-- and orders them by description from this index alone.
CREATE INDEX IF NOT EXISTS PUBS_BRNKey ON PUBS ((upper(BRN::text COLLATE "C"))) INCLUDE (BRN, ISBD);
