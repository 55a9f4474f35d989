#pragma once

#include "platform/db/Currency.h"
#include "platform/db/JetDate.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

struct AppState;

// An amount as the resolution's files write it, the Polish regional form: decimal comma, no
// digit grouping, no trailing zeros ("200,5", "1000", "-0,0001").
inline QString billAmountText(Currency amount)
{
    QString s = amount.toString();
    s.replace(u'.', u',');
    return s;
}

// One classification position of a resolution with its summed amounts.
struct billItem {
    std::int32_t Typ = 0;  // 1 Dochody, 2 Wydatki, 3 Przychody, 4 Rozchody
    QString Rozdzial;      // "00000" for revenues and disbursements
    // Incomes and outlays: the paragraph symbol followed by the suffix digit; revenues and
    // disbursements: the symbol of the revenue or disbursement paragraph.
    QString Paragraf;
    Currency Wlasne;        // revenues and disbursements: the whole amount
    Currency Zlecone;
    Currency Porozumienia;
};

// A resolution as the content of its XML exchange file (root "Jednostka", version "1.1"),
// moved between the database and the file in both directions. One object per export or
// import; every load appends to billItems.
//
// Amounts are written as plain numbers with a decimal comma and no digit grouping, dates as
// yyyy-mm-dd, which is what the Polish regional settings give; reading accepts a comma or a
// point and also dd.mm.yyyy, and never goes through the machine's locale or a double.
class bill {
public:
    explicit bill(AppState& app);

    QString producent_oprogramowania;  // kept for the callers; no operation uses it
    QString podjeta_przez;             // "Rada", "Zarząd", "Burmistrz" or a file's text
    JetDate data_wejscia_w_zycie;
    JetDate data_podjecia;
    QString numer;
    QString uwagi;
    QString kod_jst;
    QString nazwa_jst;
    std::vector<billItem> billItems;

    // Fills the object from a stored resolution of the open budget's classification. False
    // when there is no such resolution or reading failed (what was read stays); no message.
    bool loadFromDatabase(std::int32_t billId);

    // The document's bytes (UTF-8), or empty when it could not be built.
    QByteArray getXmlDocument() const;
    // Writes the document, replacing the file only once it is complete. False on any error.
    bool saveToFile(const QString& path) const;

    // Reads a file. A file the parser rejects, a document type that declares entities, and
    // an entity reference that is not XML's own are reported as "Wystąpił błąd:" followed by
    // the reason, and give false; a missing element or attribute, a malformed symbol, date or
    // amount, or a version other than "1.1" give false with no message. What the reading
    // would drop or read otherwise than written is refused the first way too, the reason
    // naming the element and its line: a second element of one that is read once, an element
    // the positions cannot hold, text beside elements, an element inside a value, digits
    // other than 0-9 in an amount, a symbol or a date, a date outside the years a budget may
    // have (1900-2100), a number longer than its column. On false the object is left as it
    // was.
    bool loadFromFile(const QString& path);

    // Stores the object in one transaction: for billId 0 a new resolution of the budget
    // (billId then holds its bl_id), then one billEntries row per incomes/outlays position
    // and one przychItems row per revenue/disbursement paragraph, duplicate positions
    // summed. The symbols are looked up in the dictionaries in memory, so the budget must be
    // of the classification they were loaded from (else the store fails); a position whose
    // symbol is not found is not stored, and each failed look-up is counted.
    // Returns that count (0: every symbol found), or, when the store failed and was rolled
    // back, the count reached negated, -1 when it was 0 (billId is then 0 again).
    std::int32_t saveToDatabase(std::int32_t& billId, std::int32_t budgetId);

    // The symbols the last saveToDatabase did not find, as "rozdział 75023", "paragraf 4210".
    const QStringList& unknownSymbols() const { return unknownSymbols_; }
    // The positions the last saveToDatabase did not store for a symbol it did not find,
    // ordered by kind, rozdział and paragraf.
    const std::vector<billItem>& droppedItems() const { return droppedItems_; }
    // Why the last operation failed, for the log; empty after a success.
    const QString& lastError() const { return lastError_; }

private:
    AppState& app_;
    QStringList unknownSymbols_;
    std::vector<billItem> droppedItems_;
    mutable QString lastError_;
};
