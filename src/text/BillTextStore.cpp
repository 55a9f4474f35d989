/*
 * Reads and overwrites the stored text of one bill, keeping a missing row, a Null content and an
 * empty content apart.
 */
#include "text/BillTextStore.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace BillTextStore {

namespace {
const QString ReadContent = QStringLiteral("SELECT doc_content FROM bills WHERE doc_billId = ?");
const QString StoreContent = QStringLiteral("UPDATE bills SET doc_content = ? WHERE doc_billId = ?");
}  // namespace

std::optional<StoredText> readDocument(db::Connection& docs, std::int32_t billId)
{
    db::Recordset rs = docs.openRecordset(ReadContent, db::CursorType::ForwardOnly, {billId});
    if (rs.eof())
        return std::nullopt;
    const db::Value content = rs[QStringLiteral("doc_content")].value();
    StoredText text;
    text.isNull = content.isNull();
    // bytes stays empty for Null, so only isNull tells it from a stored empty text.
    if (!text.isNull)
        text.bytes = content.toBinary();
    return text;
}

void storeDocument(db::Connection& docs, std::int32_t billId, const QByteArray& bytes)
{
    // The values follow the order of the question marks, bytes first.
    if (docs.execute(StoreContent, {bytes, billId}) == 0)
        throw RowGone();
}

}  // namespace BillTextStore
