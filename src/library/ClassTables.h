#pragma once

#include <QString>

struct AppState;

namespace db {
class Catalog;
}

// The dział, rozdział and paragraph tables of the 2004 set (paragraphs2, Functions2,
// subFunctions2) and of the set from 2005 (paragraphs5, Functions5, subFunctions5), which
// the delivered data.dat does not have. Both creators work on app.dataConnection, show
// their own message on the first failure and return false; tables made before it stay.

// True when one of the catalogue's tables has exactly this name, letter case included.
bool tableExists(const QString& name, const db::Catalog& catalog);

// Creates whichever of the three 2004 tables is missing; existing ones are left as they are.
bool createClassTables2(AppState& app);

// Creates whichever of the three 2005 tables is missing, then copies every 2004 row into
// them with its id, so that a 2004 entry finds its rozdział and paragraph under the same
// ids in the 2005 set.
bool createClassTables5(AppState& app);
