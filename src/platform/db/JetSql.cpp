// Temporary: identity translation until the Jet front end lands.
#include "platform/db/JetSql.h"

#include <sqlite3.h>

namespace db::jet {

std::string translate(QStringView jetSql)
{
    return jetSql.toString().toStdString();
}

int comparePolish(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive);
}

int comparePolishUtf8(const char* a, int aLen, const char* b, int bLen)
{
    return comparePolish(QString::fromUtf8(a, aLen), QString::fromUtf8(b, bLen));
}

void registerFunctions(sqlite3* db)
{
    sqlite3_create_collation(db, "POLISH", SQLITE_UTF8, nullptr,
                             [](void*, int al, const void* a, int bl, const void* b) {
                                 return comparePolishUtf8(static_cast<const char*>(a), al,
                                                          static_cast<const char*>(b), bl);
                             });
}

}  // namespace db::jet
