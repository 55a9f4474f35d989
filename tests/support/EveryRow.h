#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QStringList>

// Every column of every row of a statement as text, Null told apart from "": for comparing
// a statement with its former form on the same file.
inline QStringList everyRow(db::Connection& c, const QString& sql, const db::Params& params)
{
    QStringList out;
    db::Recordset rs = c.openRecordset(sql, db::CursorType::ForwardOnly, params);
    const QStringList names = rs.fieldNames();
    for (; !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (int i = 0; i < names.size(); ++i)
            cells << (rs.field(i).isNull() ? QStringLiteral("<null>") : rs.field(i).toString());
        out << cells.join(u'|');
    }
    return out;
}
