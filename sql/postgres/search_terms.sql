-- The distinct terms of SEARCHINDEX, and every three-character piece of each,
-- so that a search for any part of a word reads only the terms that hold its
-- pieces. Statement triggers keep both in step with SEARCHINDEX.
CREATE TABLE SEARCHTERMS (
  Term text COLLATE "C" NOT NULL PRIMARY KEY
);

CREATE TABLE SEARCHTRIGRAMS (
  Trigram text COLLATE "C" NOT NULL,
  Term text COLLATE "C" NOT NULL,
  PRIMARY KEY (Trigram, Term)
);

-- Writers of SEARCHINDEX take their turn on this lock until they commit, so
-- that a term one of them adds is never dropped by another that removes the
-- term's last row at the same moment (each statement below sees what the
-- writer before it committed).
CREATE FUNCTION searchindex_lock_terms() RETURNS void
LANGUAGE sql AS $$ SELECT pg_advisory_xact_lock(4460020101) $$;

-- Every writing statement takes the lock before it touches a row: a writer
-- that locked index rows first and then waited here for the lock would
-- deadlock with the holder of the lock wanting those rows.
CREATE FUNCTION searchindex_take_turn() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM searchindex_lock_terms();
  RETURN NULL;
END $$;

CREATE TRIGGER SEARCHINDEX_TakeTurn BEFORE INSERT OR UPDATE OR DELETE ON SEARCHINDEX
  FOR EACH STATEMENT EXECUTE FUNCTION searchindex_take_turn();

-- One function serves the three triggers: an insert adds terms, a delete
-- drops those left without rows, an update does both.
CREATE FUNCTION searchindex_terms_kept() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM searchindex_lock_terms();
  IF TG_OP <> 'DELETE' THEN
    INSERT INTO SEARCHTERMS (Term) SELECT DISTINCT Term FROM added_rows ORDER BY 1 ON CONFLICT DO NOTHING;
  END IF;
  IF TG_OP <> 'INSERT' THEN
    DELETE FROM SEARCHTERMS t
     WHERE t.Term IN (SELECT Term FROM removed_rows)
       AND NOT EXISTS (SELECT 1 FROM SEARCHINDEX s WHERE s.Term = t.Term);
  END IF;
  RETURN NULL;
END $$;

CREATE TRIGGER SEARCHINDEX_TermsAdded AFTER INSERT ON SEARCHINDEX
  REFERENCING NEW TABLE AS added_rows FOR EACH STATEMENT EXECUTE FUNCTION searchindex_terms_kept();
CREATE TRIGGER SEARCHINDEX_TermsRemoved AFTER DELETE ON SEARCHINDEX
  REFERENCING OLD TABLE AS removed_rows FOR EACH STATEMENT EXECUTE FUNCTION searchindex_terms_kept();
CREATE TRIGGER SEARCHINDEX_TermsChanged AFTER UPDATE ON SEARCHINDEX
  REFERENCING OLD TABLE AS removed_rows NEW TABLE AS added_rows FOR EACH STATEMENT EXECUTE FUNCTION searchindex_terms_kept();

CREATE FUNCTION searchterms_trigrams_added() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO SEARCHTRIGRAMS (Trigram, Term)
  SELECT DISTINCT substr(a.Term, i, 3), a.Term FROM added_terms a, generate_series(1, char_length(a.Term) - 2) AS i
  ON CONFLICT DO NOTHING;
  RETURN NULL;
END $$;

CREATE FUNCTION searchterms_trigrams_removed() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  DELETE FROM SEARCHTRIGRAMS g
   WHERE (g.Trigram, g.Term) IN (SELECT substr(r.Term, i, 3), r.Term
                                   FROM removed_terms r, generate_series(1, char_length(r.Term) - 2) AS i);
  RETURN NULL;
END $$;

CREATE TRIGGER SEARCHTERMS_Added AFTER INSERT ON SEARCHTERMS
  REFERENCING NEW TABLE AS added_terms FOR EACH STATEMENT EXECUTE FUNCTION searchterms_trigrams_added();
CREATE TRIGGER SEARCHTERMS_Removed AFTER DELETE ON SEARCHTERMS
  REFERENCING OLD TABLE AS removed_terms FOR EACH STATEMENT EXECUTE FUNCTION searchterms_trigrams_removed();

-- A catalogue indexed before these tables existed gets its terms here.
INSERT INTO SEARCHTERMS (Term) SELECT DISTINCT Term FROM SEARCHINDEX ORDER BY 1 ON CONFLICT DO NOTHING;
