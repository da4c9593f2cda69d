-- The catalogue search orders its hits by description: this index gives
-- both from the record number without reading the record's row.
CREATE INDEX IF NOT EXISTS PUBS_BRNISBD ON PUBS (BRN, ISBD);
-- An authority's works: the records linked to it from the index alone.
-- It and the next serve every look-up the indexes they replace served.
CREATE INDEX IF NOT EXISTS CAT_KeyValueBRN ON CAT (KeyValue, BRN);
DROP INDEX IF EXISTS CAT_KeyValue;
-- A record's lowest-numbered copy without a sort.
CREATE INDEX IF NOT EXISTS STOCK_BRNAccNo ON STOCK (BRN, AccNo);
DROP INDEX IF EXISTS STOCK_BRN;
-- Fast cataloguing looks authorities up by type and the start of their
-- heading, a-z folded; the key holds a heading's first 100 characters, so a
-- long heading never overflows an index entry.
CREATE INDEX IF NOT EXISTS AUTHORITIES_Lookup ON AUTHORITIES (ARNType, upper(substr(ARNValue, 1, 100)));
