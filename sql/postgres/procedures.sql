-- Folivar server procedures: the upkeep of derived catalogue data, doing what
-- the programs do themselves in file mode. Arguments are citext so that keys
-- compare without regard to letter case, as the tables do.

-- Capitals as the programs write index terms: the text composed (NFC), then
-- every letter raised (Unicode-aware, whatever the database's own locale).
CREATE OR REPLACE FUNCTION folivar_upper(p text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT upper(normalize(p, NFC) COLLATE "und-x-icu") $$;

-- The ISBD description of a record, built from its subfields below tag 400.
CREATE OR REPLACE FUNCTION folivar_isbd_text(p_brn citext) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  tags text[];
  items text[];
  segs text[];
  vals text[];
  n int;
  i int;
  k int;
  t text := '';
  sep text;
  opened boolean := false;
BEGIN
  -- The rows sorted once, each array taking them in that order.
  SELECT array_agg(s.tag ORDER BY s.r), array_agg(s.item ORDER BY s.r), array_agg(s.seg ORDER BY s.r),
         array_agg(s.val ORDER BY s.r)
    INTO tags, items, segs, vals
    FROM (SELECT MARC::text AS tag, Item::text AS item, Seg::text AS seg, CATValue::text AS val,
                 row_number() OVER (ORDER BY MARC, length(Seg), Seg, Item) AS r
            FROM CAT WHERE BRN = p_brn AND MARC < '400') s;
  n := coalesce(array_length(tags, 1), 0);

  -- title proper, with parallel titles
  k := 0;
  FOR i IN 1..n LOOP
    IF tags[i] = '200' AND lower(items[i]) = 'a' THEN
      IF k = 0 THEN t := coalesce(vals[i], '{}'); ELSE t := t || ' = ' || coalesce(vals[i], ''); END IF;
      k := k + 1;
    END IF;
  END LOOP;
  IF k = 0 THEN t := '{' || p_brn || '}'; END IF;

  k := folivar_isbd_first(tags, items, segs, '204', 'a', NULL);
  IF k > 0 THEN t := t || ' [' || coalesce(vals[k], '') || ']'; END IF;
  k := folivar_isbd_first(tags, items, segs, '200', 'e', NULL);
  IF k > 0 THEN t := t || ' : ' || coalesce(vals[k], ''); END IF;

  -- statements of responsibility
  sep := ' / ';
  FOR i IN 1..n LOOP
    IF tags[i] = '200' AND lower(items[i]) = 'f' THEN
      t := t || sep || coalesce(vals[i], '');
      sep := ' ; ';
    END IF;
  END LOOP;
  k := folivar_isbd_first(tags, items, segs, '200', 'g', NULL);
  IF k > 0 THEN t := t || sep || coalesce(vals[k], ''); END IF;

  -- edition
  sep := '. - ';
  k := folivar_isbd_first(tags, items, segs, '205', 'a', NULL);
  IF k > 0 THEN t := t || '. - ' || coalesce(vals[k], ''); sep := ' / '; END IF;
  k := folivar_isbd_first(tags, items, segs, '205', 'f', NULL);
  IF k > 0 THEN t := t || sep || coalesce(vals[k], ''); END IF;

  -- material specific area: from 206 $a on, every row of a tag below 209
  k := 0;
  FOR i IN 1..n LOOP
    IF tags[i] = '206' AND items[i] COLLATE "C" >= 'a' THEN k := i; EXIT; END IF;
  END LOOP;
  IF k > 0 THEN
    t := t || '. - ' || coalesce(vals[k], '');
    i := k + 1;
    WHILE i <= n AND tags[i] COLLATE "C" < '209' LOOP
      t := t || ', ' || coalesce(vals[i], '');
      i := i + 1;
    END LOOP;
  END IF;

  -- publication and physical description
  t := t || folivar_isbd_area(tags, items, segs, vals, '210', ' : ', ', ');
  t := t || folivar_isbd_area(tags, items, segs, vals, '215', ' : ', ' ; ');

  -- series, closed whenever it was opened
  IF right(t, 1) = '.' THEN sep := ' - ('; ELSE sep := '. - ('; END IF;
  k := folivar_isbd_first(tags, items, segs, '225', 'a', NULL);
  IF k > 0 THEN t := t || sep || coalesce(vals[k], ''); sep := ' / '; opened := true; END IF;
  k := folivar_isbd_first(tags, items, segs, '225', 'f', NULL);
  IF k > 0 THEN t := t || sep || coalesce(vals[k], ''); sep := ', '; opened := true; END IF;
  k := folivar_isbd_first(tags, items, segs, '225', 'x', '0');
  IF k > 0 THEN t := t || sep || coalesce(vals[k], ''); opened := true; END IF;
  k := folivar_isbd_first(tags, items, segs, '225', 'v', NULL);
  IF k > 0 THEN t := t || '; ' || coalesce(vals[k], ''); sep := '. '; opened := true; END IF;
  k := folivar_isbd_first(tags, items, segs, '225', 'i', NULL);
  IF k > 0 THEN t := t || sep || coalesce(vals[k], ''); sep := ', '; opened := true; END IF;
  k := folivar_isbd_first(tags, items, segs, '225', 'x', '1');
  IF k > 0 THEN t := t || sep || coalesce(vals[k], ''); sep := '; '; opened := true; END IF;
  k := folivar_isbd_first(tags, items, segs, '225', 'h', NULL);
  IF k > 0 THEN t := t || sep || coalesce(vals[k], ''); opened := true; END IF;
  IF opened THEN t := t || ')'; END IF;

  -- standard number
  k := folivar_isbd_first(tags, items, segs, '010', 'a', NULL);
  IF k > 0 THEN
    IF right(t, 1) = '.' THEN t := t || ' - '; ELSE t := t || '. - '; END IF;
    t := t || coalesce(vals[k], '');
  END IF;
  RETURN t;
END $$;

-- The first row of a tag and subfield (and occurrence, when given); 0 when none.
CREATE OR REPLACE FUNCTION folivar_isbd_first(tags text[], items text[], segs text[], p_tag text, p_item text, p_seg text)
RETURNS int LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  FOR i IN 1..coalesce(array_length(tags, 1), 0) LOOP
    IF tags[i] = p_tag AND lower(items[i]) = p_item AND (p_seg IS NULL OR segs[i] = p_seg) THEN
      RETURN i;
    END IF;
  END LOOP;
  RETURN 0;
END $$;

-- An area of subfields a, c and d, each opening with the separator the one
-- before it left.
CREATE OR REPLACE FUNCTION folivar_isbd_area(tags text[], items text[], segs text[], vals text[], p_tag text,
                                             p_after_a text, p_after_c text)
RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  t text := '';
  sep text := '. - ';
  k int;
BEGIN
  k := folivar_isbd_first(tags, items, segs, p_tag, 'a', NULL);
  IF k > 0 THEN t := t || sep || coalesce(vals[k], ''); sep := p_after_a; END IF;
  k := folivar_isbd_first(tags, items, segs, p_tag, 'c', NULL);
  IF k > 0 THEN t := t || sep || coalesce(vals[k], ''); sep := p_after_c; END IF;
  k := folivar_isbd_first(tags, items, segs, p_tag, 'd', NULL);
  IF k > 0 THEN t := t || sep || coalesce(vals[k], ''); END IF;
  RETURN t;
END $$;

-- Rebuilds PUBS.ISBD and ISBDPrefix: the description followed by a blank, its
-- first word split off when in capitals it is a word of GLOBAL.Articles, cut
-- to 254 characters.
CREATE OR REPLACE FUNCTION isbd(p_brn citext) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  txt text := folivar_isbd_text(p_brn) || ' ';
  word text := split_part(txt, ' ', 1);
  list text[];
BEGIN
  SELECT regexp_split_to_array(trim(coalesce(Articles::text, '')), '[ ,]+') INTO list FROM GLOBAL LIMIT 1;
  IF word <> '' AND folivar_upper(word) = ANY (coalesce(list, '{}')) THEN
    UPDATE PUBS SET ISBD = left(substr(txt, length(word) + 2), 254), ISBDPrefix = word WHERE BRN = p_brn;
  ELSE
    UPDATE PUBS SET ISBD = left(txt, 254), ISBDPrefix = '' WHERE BRN = p_brn;
  END IF;
END $$;

-- Rebuilds a record's SEARCHINDEX rows.
CREATE OR REPLACE FUNCTION updatesearchindex(p_brn citext) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  art text;
  com text;
  r record;
  w text;
  word text;
  record_key text;
  seen text[];
  tags text[] := '{}';
  terms text[] := '{}';
  old_tags text[];
  old_terms text[];
BEGIN
  SELECT Articles::text, CommonTerms::text INTO art, com FROM GLOBAL LIMIT 1;
  art := coalesce(art, '');
  com := coalesce(com, '');
  -- Each subfield's own MARC row is looked up by its key: cheaper than a
  -- join that reads the whole table at every call.
  FOR r IN SELECT c.MARC::text AS tag, c.CATValue::text AS value
             FROM CAT c
            WHERE c.BRN = p_brn AND c.CATValue IS NOT NULL
              AND (SELECT m.Lookup FROM MARC m WHERE m.MARC = c.MARC AND m.Item = c.Item)
            ORDER BY c.MARC, length(c.Seg), c.Seg, c.Item LOOP
    seen := '{}';
    FOREACH w IN ARRAY regexp_split_to_array(
        trim(regexp_replace(normalize(r.value, NFC), '[^./0-9A-Za-z\u00C0-\U0010FFFF]', ' ', 'g')), ' +') LOOP
      IF w = '' THEN CONTINUE; END IF;
      word := folivar_upper(w);
      IF word = ANY (seen) THEN CONTINUE; END IF;
      seen := seen || word;
      IF char_length(w) < 2 OR strpos(art, w) > 0 OR strpos(com, w) > 0 THEN CONTINUE; END IF;
      tags := tags || r.tag;
      terms := terms || word;
    END LOOP;
  END LOOP;
  -- Only the rows that change are written, each way in one statement (the
  -- index's statement triggers run once a record, not once a word): a
  -- record rebuilt as it stood writes nothing. The rows as they stand are
  -- read once, and compared in memory. New rows carry the record's
  -- order key, read once here rather than once a row, after taking the index
  -- writers' turn as the row trigger would, so that a description another
  -- writer commits meanwhile is the one read.
  SELECT coalesce(array_agg(s.MARC::text), '{}'), coalesce(array_agg(s.Term::text), '{}') INTO old_tags, old_terms
    FROM SEARCHINDEX s WHERE s.BRN = p_brn;
  IF EXISTS (SELECT 1 FROM unnest(old_tags, old_terms) AS o(tag, term)
              WHERE NOT EXISTS (SELECT 1 FROM unnest(tags, terms) AS t(tag, term) WHERE t.tag = o.tag AND t.term = o.term)) THEN
    DELETE FROM SEARCHINDEX s WHERE s.BRN = p_brn
       AND NOT EXISTS (SELECT 1 FROM unnest(tags, terms) AS t(tag, term) WHERE t.tag = s.MARC::text AND t.term = s.Term);
  END IF;
  IF EXISTS (SELECT 1 FROM unnest(tags, terms) AS t(tag, term)
              WHERE NOT EXISTS (SELECT 1 FROM unnest(old_tags, old_terms) AS o(tag, term) WHERE o.tag = t.tag AND o.term = t.term)) THEN
    PERFORM searchindex_lock_terms();
    record_key := folivar_record_order_key(p_brn::text);
    INSERT INTO SEARCHINDEX (BRN, MARC, Term, OrderKey)
      SELECT p_brn, t.tag, t.term, record_key FROM unnest(tags, terms) WITH ORDINALITY AS t(tag, term, n) ORDER BY t.n
      ON CONFLICT DO NOTHING;
  END IF;
END $$;

-- Refreshes a record's linked values from their authorities (a value that
-- stands as its authority has it is left unwritten); drops a link whose
-- authority no longer holds the subfield.
CREATE OR REPLACE FUNCTION updatecatvalues(p_brn citext) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  -- A record without links, as most are, is left at one look.
  IF NOT EXISTS (SELECT 1 FROM CAT WHERE BRN = p_brn AND trim(coalesce(KeyValue, '')) <> '') THEN
    RETURN;
  END IF;
  UPDATE CAT SET CATValue = (
      SELECT a.ARNValue FROM AUTHORITYMARC a
       WHERE a.ARNType = m.ARNType AND a.Item = CAT.Item AND a.ARN = CAT.KeyValue
       ORDER BY a.ItemLevel LIMIT 1)
    FROM MARC m
   WHERE m.MARC = CAT.MARC AND m.Item = CAT.Item
     AND CAT.BRN = p_brn AND trim(coalesce(CAT.KeyValue, '')) <> ''
     AND EXISTS (SELECT 1 FROM AUTHORITYMARC a
                  WHERE a.ARNType = m.ARNType AND a.Item = CAT.Item AND a.ARN = CAT.KeyValue)
     AND CAT.CATValue::text IS DISTINCT FROM (
           SELECT a.ARNValue::text FROM AUTHORITYMARC a
            WHERE a.ARNType = m.ARNType AND a.Item = CAT.Item AND a.ARN = CAT.KeyValue
            ORDER BY a.ItemLevel LIMIT 1);
  UPDATE CAT SET KeyValue = ''
    FROM MARC m
   WHERE m.MARC = CAT.MARC AND m.Item = CAT.Item
     AND CAT.BRN = p_brn AND trim(coalesce(CAT.KeyValue, '')) <> ''
     AND NOT EXISTS (SELECT 1 FROM AUTHORITYMARC a
                      WHERE a.ARNType = m.ARNType AND a.Item = CAT.Item AND a.ARN = CAT.KeyValue);
END $$;

-- Kept for the callers that send it after a record's copies changed; the
-- catalogue takes nothing from the copies, so it changes nothing.
CREATE OR REPLACE FUNCTION updatecatfromstock(p_brn citext) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM p_brn;
END $$;

-- Rebuilds an authority's heading from its subfields.
CREATE OR REPLACE FUNCTION updatearn(p_type citext, p_arn citext) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  UPDATE AUTHORITIES SET ARNValue = coalesce(
      (SELECT string_agg(coalesce(ARNValue::text, ''), ', ' ORDER BY Item, ItemLevel)
         FROM AUTHORITYMARC WHERE ARNType = p_type AND ARN = p_arn), '{}')
   WHERE ARNType = p_type AND ARN = p_arn;
END $$;

-- Rewrites the reverse thesaurus rows of an authority from its own relations.
CREATE OR REPLACE FUNCTION updatethesaurus(p_type citext, p_arn citext) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  DELETE FROM THESAURUS WHERE ARNType = p_type AND ARN2 = p_arn;
  INSERT INTO THESAURUS (ARNType, ARN, TermType, ARN2)
  SELECT ARNType, ARN2,
         CASE upper(TermType::text) WHEN 'BT' THEN 'NT' WHEN 'NT' THEN 'BT' WHEN 'US' THEN 'UF' WHEN 'UF' THEN 'US'
                                    WHEN 'FT' THEN 'LT' WHEN 'LT' THEN 'FT' WHEN 'RT' THEN 'RT' END,
         ARN
    FROM THESAURUS
   WHERE ARNType = p_type AND ARN = p_arn AND upper(TermType::text) IN ('BT', 'NT', 'US', 'UF', 'FT', 'LT', 'RT')
  ON CONFLICT DO NOTHING;
END $$;
