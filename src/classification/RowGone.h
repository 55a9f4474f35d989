#pragma once

#include "platform/db/DbError.h"

#include <QString>

namespace classification {

// The error of a row that another copy of the program removed while a dialog had it
// open: SQLite changes nothing and says nothing, so the writers count and throw this,
// and the procedure's error handling shows the text.
inline db::DbError rowGone(const QString& text)
{
    return db::DbError(db::err::NoCurrentRecord, 0, text);
}

}  // namespace classification
