-- The catalogue search orders its hits by description: this index gives
-- both from the record number without reading the record's row.
CREATE INDEX IF NOT EXISTS PUBS_BRNISBD ON PUBS (BRN, ISBD);
