-- Folivar server procedures of the catalogue search. They return what the
-- programs' own queries return in file mode for the same request, in the
-- same order: letters a-z compare without regard to case, every other
-- character by its code, as SQLite's NOCASE does.

-- Under the "C" collation upper() and lower() change the letters a-z alone.
CREATE OR REPLACE FUNCTION folivar_ascii_upper(p text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT upper(p COLLATE "C")
$$;

-- The sort key of a text: SQLite's NOCASE folds to small letters.
CREATE OR REPLACE FUNCTION folivar_ascii_lower(p text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT lower(p COLLATE "C")
$$;

-- The first text after every text that starts with p, by code.
CREATE OR REPLACE FUNCTION folivar_prefix_end(p text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT left(p, -1) || chr(CASE ascii(right(p, 1)) WHEN 55295 THEN 57344 ELSE ascii(right(p, 1)) + 1 END)
$$;

-- Fast cataloguing looks authorities up by type and the start of their
-- heading, a-z folded, as a range over the heading's first 100 characters.
CREATE INDEX IF NOT EXISTS AUTHORITIES_Lookup
  ON AUTHORITIES (ARNType, (folivar_ascii_upper(left(ARNValue::text, 100)) COLLATE "C"));

-- The index terms that hold a fragment anywhere: through their three-character
-- pieces when the fragment has three characters or more.
CREATE OR REPLACE FUNCTION folivar_terms_containing(p_fragment text) RETURNS text[]
LANGUAGE plpgsql STABLE SET jit = off AS $$
DECLARE
  pieces text[];
BEGIN
  IF char_length(p_fragment) < 3 THEN
    RETURN ARRAY(SELECT t.Term FROM SEARCHTERMS t WHERE strpos(t.Term, p_fragment) > 0);
  END IF;
  pieces := ARRAY(SELECT DISTINCT substr(p_fragment, i, 3) FROM generate_series(1, char_length(p_fragment) - 2) AS i);
  RETURN ARRAY(SELECT g.Term FROM unnest(pieces) AS p(piece) JOIN SEARCHTRIGRAMS g ON g.Trigram = p.piece
                GROUP BY g.Term
               HAVING count(*) = cardinality(pieces) AND strpos(g.Term, p_fragment) > 0);
END $$;

-- The records whose index holds one term pattern: 'TERM' the whole term,
-- 'TERM%' its start, '%TERM%' any part; tags by a LIKE pattern. Each record
-- once, by its number folded as PUBS's index of numbers holds it.
CREATE OR REPLACE FUNCTION folivar_records_matching(p_pattern text, p_tags text) RETURNS text[]
LANGUAGE plpgsql STABLE SET jit = off AS $$
DECLARE
  inner_text text;
BEGIN
  IF left(p_pattern, 1) = '%' AND right(p_pattern, 1) = '%' AND char_length(p_pattern) > 2 THEN
    inner_text := substr(p_pattern, 2, char_length(p_pattern) - 2);
    RETURN ARRAY(SELECT DISTINCT upper(s.BRN::text COLLATE "C") FROM unnest(folivar_terms_containing(inner_text)) AS t(found)
                   JOIN SEARCHINDEX s ON s.Term = t.found
                  WHERE s.MARC::text LIKE p_tags);
  ELSIF right(p_pattern, 1) = '%' AND char_length(p_pattern) > 1 THEN
    inner_text := left(p_pattern, -1);
    RETURN ARRAY(SELECT DISTINCT upper(s.BRN::text COLLATE "C") FROM SEARCHINDEX s
                  WHERE s.Term >= inner_text AND s.Term < folivar_prefix_end(inner_text) AND s.MARC::text LIKE p_tags);
  END IF;
  RETURN ARRAY(SELECT DISTINCT upper(s.BRN::text COLLATE "C") FROM SEARCHINDEX s WHERE s.Term = p_pattern AND s.MARC::text LIKE p_tags);
END $$;

-- The records that folivar_records_matching gives, each with its order key
-- (rows of a number without a record left out), for a search of one term.
-- One statement planned once a session: of its three ways to the index rows
-- only the one of the pattern's kind runs.
CREATE OR REPLACE FUNCTION folivar_ordered_hits(p_pattern text, p_tags text, OUT brn_keys text[], OUT order_keys text[])
LANGUAGE plpgsql STABLE SET jit = off AS $$
DECLARE
  kind integer := 0;  -- 0 the whole term, 1 its start, 2 any part
  first_term text := p_pattern;
  last_term text;
  terms text[];
BEGIN
  IF left(p_pattern, 1) = '%' AND right(p_pattern, 1) = '%' AND char_length(p_pattern) > 2 THEN
    kind := 2;
    terms := folivar_terms_containing(substr(p_pattern, 2, char_length(p_pattern) - 2));
  ELSIF right(p_pattern, 1) = '%' AND char_length(p_pattern) > 1 THEN
    kind := 1;
    first_term := left(p_pattern, -1);
    last_term := folivar_prefix_end(first_term);
  END IF;
  SELECT coalesce(array_agg(h.brn_key), '{}'), coalesce(array_agg(h.order_key), '{}') INTO brn_keys, order_keys
    FROM (SELECT upper(s.BRN::text COLLATE "C") AS brn_key, min(s.OrderKey) AS order_key
            FROM (SELECT w.BRN, w.MARC, w.OrderKey FROM SEARCHINDEX w WHERE kind = 0 AND w.Term = first_term
                  UNION ALL
                  SELECT w.BRN, w.MARC, w.OrderKey FROM SEARCHINDEX w
                   WHERE kind = 1 AND w.Term >= first_term AND w.Term < last_term
                  UNION ALL
                  SELECT w.BRN, w.MARC, w.OrderKey FROM unnest(terms) AS t(found) JOIN SEARCHINDEX w ON w.Term = t.found
                   WHERE kind = 2) s
           WHERE s.MARC::text LIKE p_tags AND s.OrderKey IS NOT NULL GROUP BY 1) h;
END $$;

-- Record numbers by description, a-z folded, a Null description first, then
-- by number: the order of the catalogue search's hits. Numbers without a
-- record are left out.
CREATE OR REPLACE FUNCTION folivar_records_in_order(p_brns text[])
RETURNS TABLE (BRN citext)
LANGUAGE plpgsql STABLE SET jit = off SET random_page_cost = 1.1 AS $$
BEGIN
  RETURN QUERY EXECUTE $query$
    SELECT p.BRN::citext FROM (SELECT DISTINCT upper(n COLLATE "C") AS brn_key FROM unnest($1) AS u(n)) h
      JOIN PUBS p ON upper(p.BRN::text COLLATE "C") = h.brn_key
     ORDER BY lower(p.ISBD::text COLLATE "C") NULLS FIRST, lower(p.BRN::text COLLATE "C")
  $query$ USING p_brns;
END $$;

-- Catalogue search: the records whose index matches the term patterns in the
-- tags of the pattern p_tags, all of the terms (p_all 1) or any of them (0),
-- of the publication type and with a copy at the location when these are
-- given. One row per record. The first 100 rows, the page the programs show
-- first, are the first records by description, whole: the copy columns are
-- those of the record's lowest accession number (at that location when one
-- is given). Later rows carry the record number alone, in no fixed order;
-- the programs order them (folivar_records_in_order) and read their other
-- columns a page at a time as they reach them.
CREATE OR REPLACE FUNCTION searchcat(p_pubtype citext, p_locn citext, p_all integer, p_tags text,
                                     p_t1 text, p_t2 text, p_t3 text, p_t4 text, p_t5 text, p_t6 text)
RETURNS TABLE (BRN citext, ISBD citext, ISBDPrefix citext, Hyperlink citext, PubType citext,
               Shelf citext, Locn citext, Collection citext)
LANGUAGE plpgsql STABLE SET jit = off SET random_page_cost = 1.1 AS $$
#variable_conflict use_column
DECLARE
  patterns text[] := ARRAY(SELECT t.pattern FROM unnest(ARRAY[p_t1, p_t2, p_t3, p_t4, p_t5, p_t6]) WITH ORDINALITY AS t(pattern, n)
                            WHERE t.pattern IS NOT NULL AND t.pattern NOT IN ('', '%', '%%') ORDER BY t.n);
  tags text := coalesce(p_tags, '%');
  pattern text;
  found_records text[];
  hits text[];
  order_keys text[];
  to_order text[];
  page_only integer;
  ordered citext[];
  pubtype_key text := folivar_ascii_upper(nullif(trim(p_pubtype::text), ''));
  locn_key text := folivar_ascii_upper(nullif(trim(p_locn::text), ''));
BEGIN
  IF cardinality(patterns) = 0 THEN
    RETURN;
  END IF;

  IF cardinality(patterns) = 1 AND pubtype_key IS NULL AND locn_key IS NULL THEN
    -- One term, no filters: every hit is a record, and its order key comes
    -- with it. The first page lies among the hits whose key is at most the
    -- hundredth smallest; only these are looked up and ordered.
    SELECT h.brn_keys, h.order_keys INTO hits, order_keys FROM folivar_ordered_hits(patterns[1], tags) h;
    to_order := ARRAY(SELECT u.brn_key FROM unnest(hits, order_keys) AS u(brn_key, order_key)
                       WHERE u.order_key COLLATE "C" <= coalesce((SELECT k FROM unnest(order_keys) AS k ORDER BY k COLLATE "C"
                                                                   OFFSET 99 LIMIT 1), u.order_key) COLLATE "C");
    page_only := 100;
  ELSE
    FOREACH pattern IN ARRAY patterns LOOP
      found_records := folivar_records_matching(pattern, tags);
      IF hits IS NULL THEN
        hits := found_records;
      ELSIF coalesce(p_all, 0) <> 0 THEN
        hits := ARRAY(SELECT unnest(hits) INTERSECT SELECT unnest(found_records));
      ELSE
        hits := ARRAY(SELECT unnest(hits) UNION SELECT unnest(found_records));
      END IF;
    END LOOP;
    to_order := hits;
  END IF;
  IF cardinality(hits) = 0 THEN
    RETURN;
  END IF;

  -- Numbers in order, as one array: each meets PUBS through its index of
  -- folded numbers, as text, which holds the number and the description, so
  -- that ordering reads no record's row; the order keys fold a-z alone, as
  -- SQLite's NOCASE does.
  ordered := ARRAY(SELECT p.BRN
                     FROM unnest(to_order) AS u(n) JOIN PUBS p ON upper(p.BRN::text COLLATE "C") = u.n
                    WHERE (pubtype_key IS NULL OR upper(p.PubType::text COLLATE "C") = pubtype_key)
                      AND (locn_key IS NULL OR EXISTS (SELECT 1 FROM STOCK x WHERE upper(x.BRN::text COLLATE "C") = u.n
                                                          AND upper(x.Locn::text COLLATE "C") = locn_key))
                    ORDER BY lower(p.ISBD::text COLLATE "C") NULLS FIRST, lower(p.BRN::text COLLATE "C") LIMIT page_only);

  -- The first page whole, then every other number alone.
  RETURN QUERY
    SELECT q.BRN::citext, q.ISBD::citext, q.ISBDPrefix::citext, q.HyperLink::citext, q.PubType::citext,
           c.Shelf::citext, c.Locn::citext, c.Collection::citext
      FROM unnest(ordered[1:100]) WITH ORDINALITY AS o(brn, n)
      JOIN PUBS q ON upper(q.BRN::text COLLATE "C") = upper(o.brn::text COLLATE "C")
      LEFT JOIN LATERAL (SELECT s.Shelf, s.Locn, s.Collection FROM STOCK s
                          WHERE upper(s.BRN::text COLLATE "C") = upper(q.BRN::text COLLATE "C")
                            AND (locn_key IS NULL OR upper(s.Locn::text COLLATE "C") = locn_key)
                          ORDER BY lower(s.AccNo::text COLLATE "C") LIMIT 1) c ON true
     ORDER BY o.n;
  IF page_only IS NULL THEN
    RETURN QUERY SELECT o.brn, NULL::citext, NULL::citext, NULL::citext, NULL::citext, NULL::citext, NULL::citext, NULL::citext
      FROM unnest(ordered[101:]) AS o(brn);
  ELSIF cardinality(hits) > 100 THEN
    RETURN QUERY EXECUTE $query$
      SELECT u.n::citext, NULL::citext, NULL::citext, NULL::citext, NULL::citext, NULL::citext, NULL::citext, NULL::citext
        FROM unnest($1) AS u(n)
       WHERE NOT (u.n = ANY ($2))
    $query$ USING hits, ARRAY(SELECT upper(f::text COLLATE "C") FROM unnest(ordered) AS f);
  END IF;
END $$;

-- Authority search: the authorities of a type ('%' for every type) whose
-- subfields match the request. p_match 0 takes the typed text p_text as a
-- whole subfield value, 1 as the start of one; 2 looks for each term (p_all
-- 1) or any term (0) anywhere in some subfield's value. Texts compare composed
-- and without regard to the case of any letter, as folivar_upper folds them.
-- One row per authority, by heading; XRef is a blank.
DROP FUNCTION IF EXISTS searcharn(integer, text, text, text, text, text, text, text);
CREATE OR REPLACE FUNCTION searcharn(p_all integer, p_type text, p_match integer, p_text text,
                                     p_t1 text, p_t2 text, p_t3 text, p_t4 text, p_t5 text, p_t6 text)
RETURNS TABLE (ARNType citext, ARN citext, ARNValue citext, XRef text)
LANGUAGE plpgsql STABLE SET jit = off AS $$
#variable_conflict use_column
DECLARE
  whole_text text := folivar_upper(coalesce(p_text, ''));
  terms text[];
  needed integer;
BEGIN
  IF coalesce(p_match, 2) IN (0, 1) THEN
    IF whole_text = '' THEN
      RETURN;
    END IF;
    terms := ARRAY[whole_text];
    needed := 1;
  ELSE
    terms := ARRAY(SELECT DISTINCT folivar_upper(t) FROM unnest(ARRAY[p_t1, p_t2, p_t3, p_t4, p_t5, p_t6]) AS t
                    WHERE t IS NOT NULL AND t <> '');
    IF cardinality(terms) = 0 THEN
      RETURN;
    END IF;
    needed := CASE WHEN coalesce(p_all, 0) <> 0 THEN cardinality(terms) ELSE 1 END;
  END IF;
  RETURN QUERY
  SELECT h.ARNType::citext, h.ARN::citext, a.ARNValue::citext, ' '::text
    FROM (SELECT m.ARNType, m.ARN
            FROM AUTHORITYMARC m CROSS JOIN unnest(terms) AS t(term)
           WHERE (p_type IS NULL OR p_type = '%' OR m.ARNType = p_type::citext)
             AND CASE coalesce(p_match, 2)
                   WHEN 0 THEN folivar_upper(m.ARNValue::text) = t.term
                   WHEN 1 THEN starts_with(folivar_upper(m.ARNValue::text), t.term)
                   ELSE strpos(folivar_upper(m.ARNValue::text), t.term) > 0
                 END
           GROUP BY m.ARNType, m.ARN
          HAVING count(DISTINCT t.term) >= needed) h
    LEFT JOIN AUTHORITIES a ON a.ARNType = h.ARNType AND a.ARN = h.ARN
   ORDER BY folivar_ascii_lower(a.ARNValue::text) COLLATE "C" NULLS FIRST,
            folivar_ascii_lower(h.ARNType::text) COLLATE "C", folivar_ascii_lower(h.ARN::text) COLLATE "C";
END $$;

-- The authorities a record is linked to, by type, in the order of the
-- record's subfields; a heading that is missing shows the subfield's value.
CREATE OR REPLACE FUNCTION searchbrnarn(p_brn citext)
RETURNS TABLE (ARNType citext, ARN citext, ARNValue citext)
LANGUAGE plpgsql STABLE SET jit = off AS $$
#variable_conflict use_column
BEGIN
  RETURN QUERY
  SELECT m.ARNType::citext, c.KeyValue::citext, coalesce(a.ARNValue, c.CATValue)::citext
    FROM CAT c
    JOIN MARC m ON m.MARC = c.MARC AND m.Item = c.Item
    LEFT JOIN AUTHORITIES a ON a.ARNType = m.ARNType AND a.ARN = c.KeyValue
   WHERE c.BRN = p_brn AND trim(coalesce(c.KeyValue::text, '')) <> '' AND trim(coalesce(m.ARNType::text, '')) <> ''
   ORDER BY folivar_ascii_lower(m.ARNType::text) COLLATE "C", folivar_ascii_lower(c.MARC::text) COLLATE "C",
            char_length(c.Seg), folivar_ascii_lower(c.Seg::text) COLLATE "C", folivar_ascii_lower(c.Item::text) COLLATE "C";
END $$;

-- The records linked to an authority (by its number, which no two
-- authorities share), by description, with their lowest-numbered copy. The
-- links, the numbers and the first copies come from indexes alone, met by
-- numbers folded as text.
CREATE OR REPLACE FUNCTION searchbrn(p_type citext, p_arn citext)
RETURNS TABLE (BRN citext, ISBD citext, ISBDPrefix citext, PubType citext, Hyperlink citext,
               Shelf citext, Locn citext, Collection citext)
LANGUAGE plpgsql STABLE SET jit = off SET random_page_cost = 1.1 AS $$
#variable_conflict use_column
BEGIN
  RETURN QUERY
  SELECT p.BRN::citext, p.ISBD::citext, p.ISBDPrefix::citext, p.PubType::citext, p.HyperLink::citext,
         c.Shelf::citext, c.Locn::citext, c.Collection::citext
    FROM (SELECT DISTINCT upper(k.BRN::text COLLATE "C") AS brn_key FROM CAT k WHERE k.KeyValue = p_arn) w
    JOIN PUBS p ON upper(p.BRN::text COLLATE "C") = w.brn_key
    LEFT JOIN LATERAL (SELECT s.Shelf, s.Locn, s.Collection FROM STOCK s WHERE upper(s.BRN::text COLLATE "C") = w.brn_key
                        ORDER BY lower(s.AccNo::text COLLATE "C") LIMIT 1) c ON true
   ORDER BY folivar_ascii_lower(p.ISBD::text) COLLATE "C" NULLS FIRST, folivar_ascii_lower(p.BRN::text) COLLATE "C";
END $$;

-- The thesaurus relations of an authority: the related authority, the
-- relation and the related heading ('' when it has none).
CREATE OR REPLACE FUNCTION searchths(p_type citext, p_arn citext)
RETURNS TABLE (ARNType citext, ARN citext, TermType citext, ARNValue citext)
LANGUAGE plpgsql STABLE SET jit = off AS $$
#variable_conflict use_column
BEGIN
  RETURN QUERY
  SELECT t.ARNType::citext, t.ARN2::citext, t.TermType::citext, coalesce(a.ARNValue, '')::citext
    FROM THESAURUS t
    LEFT JOIN AUTHORITIES a ON a.ARNType = t.ARNType AND a.ARN = t.ARN2
   WHERE t.ARNType = p_type AND t.ARN = p_arn
   ORDER BY folivar_ascii_lower(t.TermType::text) COLLATE "C", folivar_ascii_lower(t.ARN2::text) COLLATE "C";
END $$;
