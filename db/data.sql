-- data.dat as delivered: the shape that updateDataBase expects before its first step.
-- Columns, tables and indexes that the schema upgrade adds are deliberately missing here
-- (UserFormats, the 2004 and 2005 classification sets, TempSpent.sp_sessionId and the
-- rest); a file that already had them would fail the upgrade step that adds them.
--
-- Declared types are read back by the catalogue, so each engine type has exactly one
-- spelling: Long INTEGER, Integer SMALLINT, Yes/No BIT, Date DATETIME, Double DOUBLE,
-- Single FLOAT, Currency CURRENCY (a count of ten-thousandths), Text(n) VARCHAR(n),
-- Memo LONGTEXT. Every text column sorts and compares by the POLISH collation, which
-- must be registered on any handle that writes this file.
--
-- Cascades only work on a connection that has run PRAGMA foreign_keys=ON; the budget
-- and resolution removal commands delete the parent row alone and rely on them.
-- AUTOINCREMENT everywhere: an id that was handed out is never handed out again, so a
-- stale id kept by a window cannot silently reach a row added later.
--
-- The linked tables of a version 1.x database (tblBudzety, tblEntries1 ...) are not
-- here: SQLite has no linked tables, and the import reads the old file directly.

CREATE TABLE budgets (
  bud_id INTEGER CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT,
  bud_name VARCHAR(100) COLLATE POLISH,
  bud_year SMALLINT NOT NULL,
  bud_createdate DATETIME,
  bud_memo LONGTEXT COLLATE POLISH,
  bud_oldId INTEGER,
  bud_impSess INTEGER
);

CREATE TABLE bills (
  bl_id INTEGER CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT,
  bl_budget INTEGER NOT NULL REFERENCES budgets (bud_id) ON DELETE CASCADE,
  bl_number VARCHAR(100) COLLATE POLISH,
  bl_date DATETIME,
  bl_type SMALLINT,
  bl_memo LONGTEXT COLLATE POLISH,
  bl_accepted BIT NOT NULL DEFAULT 0,
  bl_importSession INTEGER
);
CREATE INDEX billsBudget ON bills (bl_budget);

-- ent_par and ent_sub point into the classification set of the budget's year, which is
-- chosen at run time, so they carry no relation. The amounts and ent_type default to 0
-- because entry storage and the version 1.x import add rows without some of them.
CREATE TABLE billEntries (
  ent_id INTEGER CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT,
  ent_bill INTEGER NOT NULL REFERENCES bills (bl_id) ON DELETE CASCADE,
  ent_sub INTEGER DEFAULT 0,
  ent_par INTEGER DEFAULT 0,
  ent_sufix SMALLINT DEFAULT 0,
  ent_outlay BIT NOT NULL DEFAULT 0,
  ent_value_own CURRENCY DEFAULT 0,
  ent_value_del CURRENCY DEFAULT 0,
  ent_value_agr CURRENCY DEFAULT 0,
  ent_type SMALLINT DEFAULT 0
);

-- One row per paragraph, rozdział, suffix, side and resolution. Rows whose paragraph or
-- rozdział was not found are stored with 0 by the resolution import and deleted at the
-- next start; several of them may share a position, so they stay outside the index.
CREATE UNIQUE INDEX billEntriesPosition
  ON billEntries (ent_par, ent_sub, ent_sufix, ent_outlay, ent_bill)
  WHERE ent_par <> 0 AND ent_sub <> 0;

-- The budget's entries are loaded by resolution, and removing a resolution cascades
-- through ent_bill: both want it indexed.
CREATE INDEX billEntriesBill ON billEntries (ent_bill);

-- utm_unit carries no relation: units are common to all budgets and their removal is
-- the unit dictionary's business, not a cascade into resolutions.
CREATE TABLE unit_items (
  utm_id INTEGER CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT,
  utm_bill INTEGER NOT NULL REFERENCES bills (bl_id) ON DELETE CASCADE,
  utm_unit INTEGER,
  utm_sub VARCHAR(6) COLLATE POLISH,
  utm_par VARCHAR(50) COLLATE POLISH,
  utm_sufix SMALLINT DEFAULT 0,
  utm_outlays BIT NOT NULL DEFAULT 0,
  utm_value_own CURRENCY DEFAULT 0,
  utm_value_del CURRENCY DEFAULT 0,
  utm_value_agr CURRENCY DEFAULT 0
);
-- The plan reports reach the unit amounts of a position through its symbols.
CREATE INDEX unitItemsSymbols ON unit_items (utm_par, utm_sub, utm_sufix);

-- The unit entry window sums a unit's amounts by position over the resolutions up to a date,
-- and loads a budget's unit amounts by resolution; removing a resolution cascades through
-- utm_bill.
CREATE INDEX unitItemsPosition ON unit_items (utm_unit, utm_outlays, utm_sub, utm_par, utm_sufix, utm_bill);
CREATE INDEX unitItemsBill ON unit_items (utm_bill);

-- itm_lev1 (the task) carries no relation either: tasks go with their budget, and the
-- task splits go with their resolution, which belongs to the same budget.
CREATE TABLE items (
  itm_bill INTEGER NOT NULL REFERENCES bills (bl_id) ON DELETE CASCADE,
  itm_lev1 INTEGER,
  itm_sub VARCHAR(6) COLLATE POLISH,
  itm_par VARCHAR(50) COLLATE POLISH,
  itm_sufix SMALLINT DEFAULT 0,
  itm_value_own CURRENCY DEFAULT 0,
  itm_value_del CURRENCY DEFAULT 0,
  itm_value_agr CURRENCY DEFAULT 0
);
-- The plan reports break paragraphs down by tasks through the symbols.
CREATE INDEX itemsPosition ON items (itm_par, itm_sub, itm_sufix);
-- The entry editor sums a resolution's task splits by position, and removing a resolution
-- cascades through itm_bill.
CREATE INDEX itemsBill ON items (itm_bill);

CREATE TABLE przychItems (
  pitm_id INTEGER CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT,
  pitm_bill INTEGER NOT NULL REFERENCES bills (bl_id) ON DELETE CASCADE,
  pitm_par INTEGER,
  pitm_value CURRENCY DEFAULT 0
);
-- The amount after changes sums one paragraph over the budget's resolutions for every
-- row of the revenues editor's list.
CREATE INDEX przychItemsParagraph ON przychItems (pitm_par, pitm_bill, pitm_value);

CREATE TABLE tasks (
  tsk_id INTEGER CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT,
  tsk_budget INTEGER NOT NULL REFERENCES budgets (bud_id) ON DELETE CASCADE,
  tsk_outlay BIT NOT NULL DEFAULT 0,
  tsk_name VARCHAR(255) COLLATE POLISH,
  tsk_symbol VARCHAR(50) COLLATE POLISH,
  tsk_responsible VARCHAR(50) COLLATE POLISH,
  tsk_deadline VARCHAR(10) COLLATE POLISH,
  tsk_desc LONGTEXT COLLATE POLISH,
  tsk_memo LONGTEXT COLLATE POLISH
);

CREATE TABLE units (
  unt_id INTEGER CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT,
  unt_name VARCHAR(255) COLLATE POLISH,
  unt_symbol VARCHAR(50) COLLATE POLISH,
  unt_group VARCHAR(255) COLLATE POLISH,
  unt_desc LONGTEXT COLLATE POLISH
);

-- sch_par is the paragraph symbol followed by the suffix digit.
CREATE TABLE schedules (
  sch_bill INTEGER NOT NULL REFERENCES bills (bl_id) ON DELETE CASCADE,
  sch_sub VARCHAR(6) COLLATE POLISH,
  sch_par VARCHAR(50) COLLATE POLISH,
  sch_outlay BIT NOT NULL DEFAULT 0,
  sch_date DATETIME,
  sch_percent FLOAT DEFAULT 0,
  sch_value CURRENCY DEFAULT 0
);
-- The plan report's schedules sum the instalments of one rozdział and paragraph.
CREATE INDEX schedulesPosition ON schedules (sch_sub, sch_par);

-- The classification valid up to 2003. Same columns and attributes as the 2004 and 2005
-- sets that the upgrade creates, except par_TempGroup, which the upgrade adds here too.
CREATE TABLE Functions (
  fun_id INTEGER CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT,
  fun_symbol VARCHAR(4) COLLATE POLISH NOT NULL,
  fun_desc VARCHAR(250) COLLATE POLISH NOT NULL,
  fun_disabled BIT NOT NULL
);

CREATE TABLE subFunctions (
  sub_id INTEGER CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT,
  sub_function INTEGER NOT NULL,
  sub_symbol VARCHAR(6) COLLATE POLISH NOT NULL,
  sub_desc VARCHAR(250) COLLATE POLISH NOT NULL,
  sub_disabled BIT NOT NULL
);

CREATE TABLE paragraphs (
  par_id INTEGER CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT,
  par_symbol VARCHAR(50) COLLATE POLISH NOT NULL,
  par_desc VARCHAR(250) COLLATE POLISH NOT NULL,
  par_disabled BIT NOT NULL,
  Par_gm BIT NOT NULL,
  Par_pow BIT NOT NULL,
  Par_woj BIT NOT NULL,
  par_coef DOUBLE NOT NULL DEFAULT 0,
  par_group INTEGER NOT NULL DEFAULT 0,
  par_invest INTEGER DEFAULT 0,
  par_outlays BIT NOT NULL,
  par_type INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE paragraphsPrzych (
  parp_id INTEGER CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT,
  parp_symbol VARCHAR(10) COLLATE POLISH,
  parp_desc VARCHAR(250) COLLATE POLISH,
  parp_outlay BIT NOT NULL DEFAULT 0,
  parp_coef DOUBLE DEFAULT 0
);

-- Upgrade step 35 drops this index by name before the merge adds revenue paragraphs.
CREATE INDEX "Paragrafy przychodów" ON paragraphsPrzych (parp_symbol, parp_outlay);

CREATE TABLE groups (
  grp_id INTEGER CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT,
  grp_name VARCHAR(100) COLLATE POLISH,
  grp_outlays BIT NOT NULL DEFAULT 0
);

-- Rows 1 to 25 are found by prop_id; rows added by name take the next number of the
-- sequence, which the fixed rows have already moved past 25.
CREATE TABLE properties (
  prop_id INTEGER CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT,
  prop_name VARCHAR(50) COLLATE POLISH,
  prop_value VARCHAR(255) COLLATE POLISH
);

CREATE TABLE rptTemplates (
  tem_id INTEGER CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT,
  tem_type INTEGER,
  tem_text VARCHAR(150) COLLATE POLISH,
  tem_head LONGTEXT COLLATE POLISH
);

CREATE TABLE scheduleTemplateNames (
  tem_ID INTEGER CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT,
  tem_name VARCHAR(100) COLLATE POLISH
);

CREATE TABLE scheduleTemplate (
  sTem_id INTEGER CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT,
  stem_Template INTEGER,
  sTem_par VARCHAR(50) COLLATE POLISH,
  sTem_date DATETIME,
  sTem_percent DOUBLE DEFAULT 0,
  stem_outlay BIT NOT NULL DEFAULT 0
);

-- acc_1account is five characters wide until upgrade step 12 widens it to six.
CREATE TABLE accounts (
  acc_id INTEGER CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT,
  acc_provider SMALLINT,
  acc_1account VARCHAR(5) COLLATE POLISH,
  acc_2account VARCHAR(50) COLLATE POLISH,
  acc_path VARCHAR(255) COLLATE POLISH,
  acc_outlays BIT NOT NULL DEFAULT 0,
  acc_accountingSide SMALLINT
);

CREATE TABLE vojevodships (
  voj_name VARCHAR(50) COLLATE POLISH,
  voj_symbol VARCHAR(1) COLLATE POLISH
);

CREATE TABLE selectedItems (
  posId INTEGER,
  tabId SMALLINT,
  SessionId INTEGER
);
CREATE INDEX selectedItemsSession ON selectedItems (SessionId, tabId, posId);

-- sp_sessionId, sp_detId, sp_detSymbol and sp_extra come with the upgrade.
CREATE TABLE TempSpent (
  sp_date DATETIME,
  sp_sub VARCHAR(6) COLLATE POLISH,
  sp_par VARCHAR(50) COLLATE POLISH,
  sp_sufix SMALLINT DEFAULT 0,
  sp_outlay BIT NOT NULL DEFAULT 0,
  sp_sign SMALLINT DEFAULT 0,
  sp_Pown CURRENCY DEFAULT 0,
  sp_Pdel CURRENCY DEFAULT 0,
  sp_Pagr CURRENCY DEFAULT 0,
  sp_own CURRENCY DEFAULT 0,
  sp_del CURRENCY DEFAULT 0,
  sp_agr CURRENCY DEFAULT 0
);

-- Rows delivered with the file. The csv_ tables are the CSV files of this folder, loaded
-- as text by makedb into the temporary schema; they do not reach the file.

-- Every row from 1 to 25 is present, the unused 13 and 23 included, so that the first
-- row added by name is numbered 26 and no later one can land inside the fixed range.
INSERT INTO properties (prop_id, prop_name, prop_value)
  SELECT CAST(NULLIF(prop_id, '') AS INTEGER), prop_name, prop_value
  FROM csv_properties ORDER BY rowid;

INSERT INTO vojevodships (voj_name, voj_symbol)
  SELECT voj_name, voj_symbol FROM csv_vojevodships ORDER BY rowid;

-- Only the działy come with the file: the merge adds the master's rozdziały and
-- paragraphs to the tables valid up to 2003 but never a dział, and a rozdział whose
-- dział is missing there is not added. Ids follow the symbol order, as in klas.dat.
INSERT INTO Functions (fun_symbol, fun_desc, fun_disabled)
  SELECT symbol, name, 0 FROM csv_dzialy ORDER BY symbol;
