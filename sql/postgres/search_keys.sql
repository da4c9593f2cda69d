-- The catalogue search meets its hits' record numbers as text folded a-z
-- (SQLite's NOCASE), which is cheaper than a citext comparison per probe,
-- and orders them by description from this index alone.
CREATE INDEX IF NOT EXISTS PUBS_BRNKey ON PUBS ((upper(BRN::text COLLATE "C"))) INCLUDE (BRN, ISBD);

-- An authority's works, from the index alone: the records linked to it.
-- It serves every look-up by link, so the index of links alone goes.
CREATE INDEX IF NOT EXISTS CAT_KeyValueBRN ON CAT (KeyValue) INCLUDE (BRN);
DROP INDEX IF EXISTS CAT_KeyValue;

-- A record's lowest-numbered copy with what a result line shows of it, from
-- the index alone, met by the record's number folded as text.
CREATE INDEX IF NOT EXISTS STOCK_FirstCopy ON STOCK ((upper(BRN::text COLLATE "C")), (lower(AccNo::text COLLATE "C")))
  INCLUDE (BRN, AccNo, Locn, Shelf, Collection);

-- Each index row carries its record's order key, so that the search orders
-- many hits without looking each record up: '0' for a record without a
-- description (it comes first), else '1' and the first 16 characters of the
-- description folded a-z. Keys compare as descriptions do, short of ties. A
-- row whose number has no record carries none.
CREATE OR REPLACE FUNCTION folivar_order_key(p_isbd text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN p_isbd IS NULL THEN '0' ELSE '1' || left(lower(p_isbd COLLATE "C"), 16) END
$$;

-- One record's key, read through PUBS's key index whatever the planner
-- thought of PUBS when the plan was made: the plan lasts a whole transaction,
-- and one made while a young library's PUBS looked empty would scan the
-- catalogue for every index row a bulk load writes.
CREATE OR REPLACE FUNCTION folivar_record_order_key(p_brn text) RETURNS text
LANGUAGE sql STABLE SET enable_seqscan = off AS $$
  SELECT folivar_order_key(p.ISBD::text) FROM PUBS p WHERE upper(p.BRN::text COLLATE "C") = upper(p_brn COLLATE "C")
$$;

DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM information_schema.columns
                  WHERE table_schema = current_schema() AND table_name = 'searchindex' AND column_name = 'orderkey') THEN
    ALTER TABLE SEARCHINDEX ADD COLUMN OrderKey text COLLATE "C";
    UPDATE SEARCHINDEX s SET OrderKey = folivar_order_key(p.ISBD::text)
      FROM PUBS p WHERE upper(p.BRN::text COLLATE "C") = upper(s.BRN::text COLLATE "C");
  END IF;
  -- The index of terms holds the key too.
  IF NOT EXISTS (SELECT 1 FROM pg_indexes WHERE schemaname = current_schema() AND indexname = 'searchindex_term'
                    AND indexdef LIKE '%INCLUDE (orderkey)%') THEN
    DROP INDEX IF EXISTS SEARCHINDEX_Term;
    CREATE INDEX SEARCHINDEX_Term ON SEARCHINDEX (Term, MARC, BRN) INCLUDE (OrderKey);
  END IF;
END $$;

CREATE OR REPLACE FUNCTION searchindex_order_key() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  NEW.OrderKey := folivar_record_order_key(NEW.BRN::text);
  RETURN NEW;
END $$;

-- A new row takes its record's key unless its writer read the key already
-- (the index's procedure reads it once a record); a row moved to another
-- number takes that record's key.
CREATE OR REPLACE TRIGGER SEARCHINDEX_OrderKey BEFORE INSERT ON SEARCHINDEX
  FOR EACH ROW WHEN (NEW.OrderKey IS NULL) EXECUTE FUNCTION searchindex_order_key();
CREATE OR REPLACE TRIGGER SEARCHINDEX_OrderKeyMoved BEFORE UPDATE OF BRN ON SEARCHINDEX
  FOR EACH ROW EXECUTE FUNCTION searchindex_order_key();

-- A record's rows follow its description and number; a deleted record's
-- rows go with it (all of a statement's records at once, as when a library
-- is emptied).
-- Both take the index writers' turn before they read the index rows, so
-- that rows another writer adds meanwhile are seen and keyed.
CREATE OR REPLACE FUNCTION pubs_order_key() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM searchindex_lock_terms();
  IF TG_OP = 'UPDATE' AND OLD.BRN IS DISTINCT FROM NEW.BRN THEN
    UPDATE SEARCHINDEX SET OrderKey = folivar_record_order_key(BRN::text) WHERE BRN = OLD.BRN;
  END IF;
  -- Looked for first: an update, even of no row, runs the index's
  -- statement triggers, and a new record mostly has no rows yet.
  IF EXISTS (SELECT 1 FROM SEARCHINDEX
              WHERE BRN = NEW.BRN AND upper(BRN::text COLLATE "C") = upper(NEW.BRN::text COLLATE "C")
                AND OrderKey IS DISTINCT FROM folivar_order_key(NEW.ISBD::text)) THEN
    UPDATE SEARCHINDEX SET OrderKey = folivar_order_key(NEW.ISBD::text)
     WHERE BRN = NEW.BRN AND upper(BRN::text COLLATE "C") = upper(NEW.BRN::text COLLATE "C")
       AND OrderKey IS DISTINCT FROM folivar_order_key(NEW.ISBD::text);
  END IF;
  RETURN NULL;
END $$;

CREATE OR REPLACE TRIGGER PUBS_OrderKey AFTER INSERT OR UPDATE OF BRN, ISBD ON PUBS
  FOR EACH ROW EXECUTE FUNCTION pubs_order_key();

CREATE OR REPLACE FUNCTION pubs_index_rows_gone() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM searchindex_lock_terms();
  DELETE FROM SEARCHINDEX s USING gone_records g WHERE s.BRN = g.BRN;
  RETURN NULL;
END $$;

CREATE OR REPLACE TRIGGER PUBS_IndexRowsGone AFTER DELETE ON PUBS
  REFERENCING OLD TABLE AS gone_records FOR EACH STATEMENT EXECUTE FUNCTION pubs_index_rows_gone();
