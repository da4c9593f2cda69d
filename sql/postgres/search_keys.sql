-- The catalogue search meets its hits' record numbers as text folded a-z
-- (SQLite's NOCASE), which is cheaper than a citext comparison per probe.
CREATE INDEX IF NOT EXISTS PUBS_BRNKey ON PUBS ((upper(BRN::text COLLATE "C")));
