-- klas.dat: the master classification that the merge reads. Only the masters are here:
-- the merge opens this file beside data.dat and writes the data.dat tables directly, so
-- no table of this file stands for a table of data.dat.
-- Types, widths and attributes are those of the data.dat tables of the same kind.
--
-- All three generations carry the classification now in force (the CSV files of this
-- folder), with the same ids for the same symbol: ids follow the symbol order, incomes
-- before outlays among the paragraphs. Some official names run past 250 characters; they
-- are kept whole rather than cut to the declared width.

CREATE TABLE s_Functions5 (
  fun_id INTEGER CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT,
  fun_symbol VARCHAR(4) COLLATE POLISH NOT NULL,
  fun_desc VARCHAR(250) COLLATE POLISH NOT NULL,
  fun_disabled BIT NOT NULL
);

CREATE TABLE s_subFunctions5 (
  sub_id INTEGER CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT,
  sub_function INTEGER NOT NULL,
  sub_symbol VARCHAR(6) COLLATE POLISH NOT NULL,
  sub_desc VARCHAR(250) COLLATE POLISH NOT NULL,
  sub_disabled BIT NOT NULL
);

CREATE TABLE s_paragraphs5 (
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
  par_TempGroup VARCHAR(100) COLLATE POLISH,
  par_type INTEGER NOT NULL DEFAULT 0
);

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
  par_TempGroup VARCHAR(100) COLLATE POLISH,
  par_type INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE Functions0 (
  fun_id INTEGER CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT,
  fun_symbol VARCHAR(4) COLLATE POLISH NOT NULL,
  fun_desc VARCHAR(250) COLLATE POLISH NOT NULL,
  fun_disabled BIT NOT NULL
);

CREATE TABLE subFunctions0 (
  sub_id INTEGER CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT,
  sub_function INTEGER NOT NULL,
  sub_symbol VARCHAR(6) COLLATE POLISH NOT NULL,
  sub_desc VARCHAR(250) COLLATE POLISH NOT NULL,
  sub_disabled BIT NOT NULL
);

CREATE TABLE paragraphs0 (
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
  par_TempGroup VARCHAR(100) COLLATE POLISH,
  par_type INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE paragraphsPrzych (
  parp_id INTEGER CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT,
  parp_symbol VARCHAR(10) COLLATE POLISH,
  parp_desc VARCHAR(250) COLLATE POLISH,
  parp_outlay BIT NOT NULL DEFAULT 0,
  parp_coef DOUBLE DEFAULT 0
);

-- The classification from 2005, filled from the CSV files (csv_ tables, loaded as text by
-- makedb into the temporary schema).

INSERT INTO s_Functions5 (fun_symbol, fun_desc, fun_disabled)
  SELECT symbol, name, 0 FROM csv_dzialy ORDER BY symbol;

-- makedb has checked that each rozdział's dzial is its first three digits; a dział
-- missing from dzialy.csv leaves sub_function Null and fails the NOT NULL.
INSERT INTO s_subFunctions5 (sub_function, sub_symbol, sub_desc, sub_disabled)
  SELECT (SELECT f.fun_id FROM s_Functions5 f WHERE f.fun_symbol = r.dzial), r.symbol, r.name, 0
  FROM csv_rozdzialy r ORDER BY r.symbol;

-- The source does not say in which kinds of jst a paragraph occurs, so every paragraph
-- is marked as occurring in gminy, powiaty and the województwo (Par_gm, Par_pow, Par_woj
-- -1); the user narrows them in the paragraph dictionary. Outlay paragraphs of group 6
-- are capital outlays ("Majątkowe", 2), all others current ("Bieżące", 1); par_invest
-- means nothing on income paragraphs and stays 0 there.
INSERT INTO s_paragraphs5 (par_symbol, par_desc, par_disabled, Par_gm, Par_pow, Par_woj,
                           par_coef, par_group, par_invest, par_outlays, par_TempGroup, par_type)
  SELECT symbol, name, 0, -1, -1, -1, 0, 0, 0, 0, NULL, 0
  FROM csv_paragrafy_dochodow ORDER BY symbol;

INSERT INTO s_paragraphs5 (par_symbol, par_desc, par_disabled, Par_gm, Par_pow, Par_woj,
                           par_coef, par_group, par_invest, par_outlays, par_TempGroup, par_type)
  SELECT symbol, name, 0, -1, -1, -1, 0, 0,
         CASE WHEN substr(symbol, 1, 1) = '6' THEN 2 ELSE 1 END, -1, NULL, 0
  FROM csv_paragrafy_wydatkow ORDER BY symbol;

-- The 2004 and the pre-2004 masters: the same rows under the same ids.

INSERT INTO Functions (fun_id, fun_symbol, fun_desc, fun_disabled)
  SELECT fun_id, fun_symbol, fun_desc, fun_disabled FROM s_Functions5 ORDER BY fun_id;
INSERT INTO subFunctions (sub_id, sub_function, sub_symbol, sub_desc, sub_disabled)
  SELECT sub_id, sub_function, sub_symbol, sub_desc, sub_disabled FROM s_subFunctions5 ORDER BY sub_id;
INSERT INTO paragraphs (par_id, par_symbol, par_desc, par_disabled, Par_gm, Par_pow, Par_woj,
                        par_coef, par_group, par_invest, par_outlays, par_TempGroup, par_type)
  SELECT par_id, par_symbol, par_desc, par_disabled, Par_gm, Par_pow, Par_woj,
         par_coef, par_group, par_invest, par_outlays, par_TempGroup, par_type
  FROM s_paragraphs5 ORDER BY par_id;

INSERT INTO Functions0 (fun_id, fun_symbol, fun_desc, fun_disabled)
  SELECT fun_id, fun_symbol, fun_desc, fun_disabled FROM s_Functions5 ORDER BY fun_id;
INSERT INTO subFunctions0 (sub_id, sub_function, sub_symbol, sub_desc, sub_disabled)
  SELECT sub_id, sub_function, sub_symbol, sub_desc, sub_disabled FROM s_subFunctions5 ORDER BY sub_id;
INSERT INTO paragraphs0 (par_id, par_symbol, par_desc, par_disabled, Par_gm, Par_pow, Par_woj,
                         par_coef, par_group, par_invest, par_outlays, par_TempGroup, par_type)
  SELECT par_id, par_symbol, par_desc, par_disabled, Par_gm, Par_pow, Par_woj,
         par_coef, par_group, par_invest, par_outlays, par_TempGroup, par_type
  FROM s_paragraphs5 ORDER BY par_id;

-- One revenue and disbursement classification for all years: przychody (side 0), then
-- rozchody (side -1).
INSERT INTO paragraphsPrzych (parp_symbol, parp_desc, parp_outlay, parp_coef)
  SELECT symbol, name, 0, 0 FROM csv_paragrafy_przychodow ORDER BY symbol;
INSERT INTO paragraphsPrzych (parp_symbol, parp_desc, parp_outlay, parp_coef)
  SELECT symbol, name, -1, 0 FROM csv_paragrafy_rozchodow ORDER BY symbol;
