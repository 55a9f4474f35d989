-- docs.dat as delivered: the resolutions' text documents. doc_billId is the bl_id of
-- data.dat; the two files cannot share a relation, so the removal commands delete the
-- documents of the resolutions they remove themselves.
CREATE TABLE bills (
  doc_billId INTEGER,
  doc_content LONGBLOB
);
