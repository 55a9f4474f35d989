#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace db {
class Connection;
}

// The resolution text's row in docs.dat (bills: doc_billId, doc_content). Reading and
// storing address the same row; a store never creates one, since a missing row means the
// resolution was removed (by this or another copy of the program).
namespace BillTextStore {

struct StoredText {
    bool isNull = true;  // doc_content is Null: the text was never stored
    QByteArray bytes;
};

struct RowGone : std::runtime_error {
    RowGone() : std::runtime_error("the resolution's document row is gone") {}
};

// nullopt when the resolution has no row. Database errors are thrown.
std::optional<StoredText> readDocument(db::Connection& docs, std::int32_t billId);

// Writes the bytes into the row; throws RowGone when no row was changed, and the
// database's error when the statement fails.
void storeDocument(db::Connection& docs, std::int32_t billId, const QByteArray& bytes);

}  // namespace BillTextStore
