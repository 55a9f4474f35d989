#pragma once

#include "platform/db/Currency.h"
#include "platform/db/JetDate.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <variant>
#include <vector>

namespace db {

// One field value or bound parameter. Currency travels to SQLite as its integer
// count of ten-thousandths, a date as its day number, a flag as -1/0.
class Value {
public:
    enum class Type { Null, Long, Double, Text, Binary, Currency, Date, Bool };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : v_(std::int64_t(v)) {}
    Value(std::int64_t v) : v_(v) {}
    Value(double v) : v_(v) {}
    Value(const QString& v) : v_(v) {}
    Value(const char16_t* v) : v_(QString::fromUtf16(v)) {}
    Value(const char* v) : v_(QString::fromUtf8(v)) {}
    Value(const QByteArray& v) : v_(v) {}
    Value(Currency v) : v_(v) {}
    Value(JetDate v) : v_(v) {}
    Value(bool v) : v_(v) {}

    Type type() const { return Type(v_.index()); }
    bool isNull() const { return type() == Type::Null; }

    // Conversions as the engine makes them; Null gives 0, "" or an empty array.
    std::int64_t toLong() const;
    double toDouble() const;
    QString toString() const;
    QByteArray toBinary() const;
    Currency toCurrency() const;  // a Long or Double is taken in zł
    JetDate toDate() const;
    bool toBool() const;          // any non-zero number is true

    bool operator==(const Value&) const = default;

private:
    std::variant<std::monostate, std::int64_t, double, QString, QByteArray, Currency, JetDate, bool> v_;
};

using Params = std::vector<Value>;

// A flag as the files store it: -1 for set, 0 for clear, whichever non-zero value came in.
constexpr std::int16_t flag(std::int64_t v)
{
    return v != 0 ? -1 : 0;
}

// An empty text is stored as Null, so that a cleared field reads back as never filled.
inline Value textOrNull(const QString& text)
{
    return text.isEmpty() ? Value() : Value(text);
}

}  // namespace db
