#pragma once

#include <QDate>
#include <QDateTime>
#include <compare>

// A date as the data files hold it: days since 1899-12-30, the fraction being the time of day.
class JetDate {
public:
    constexpr JetDate() = default;
    constexpr explicit JetDate(double days) : days_(days) {}
    static JetDate fromDate(QDate date);
    static JetDate fromDateTime(const QDateTime& dateTime);
    // "yyyy-mm-dd" (also "yyyy-m-d"); invalid text gives nullopt-like invalid QDate -> JetDate() == 0.
    static JetDate fromIso(QStringView text, bool* ok = nullptr);

    constexpr double days() const { return days_; }
    QDate toDate() const;
    QDateTime toDateTime() const;
    // The Jet literal of the day: "#yyyy-mm-dd#".
    QString toJetLiteral() const;

    constexpr auto operator<=>(const JetDate&) const = default;

private:
    double days_ = 0;
};
