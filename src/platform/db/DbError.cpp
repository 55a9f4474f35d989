/*
 * Builds the exception whose what() text joins number and description, as in "3022: duplicate
 * key"; the SQL text is left out of it, reachable through sql().
 */
#include "platform/db/DbError.h"

namespace db {

namespace {
std::string whatText(int number, const QString& description)
{
    return (QString::number(number) + QStringLiteral(": ") + description).toStdString();
}
}  // namespace

DbError::DbError(int number, int nativeError, const QString& description, const QString& sql)
    : std::runtime_error(whatText(number, description)),
      number_(number),
      nativeError_(nativeError),
      description_(description),
      sql_(sql)
{
}

}  // namespace db
