#pragma once

#include "platform/db/Currency.h"
#include "platform/db/JetDate.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

// The texts, figures and dates of a cash-flow schedule as the editor's panel and the
// generator work them out, apart from any window.
namespace schedules {

// A share rounded to four decimals, as it is written.
double round4(double share);

// A share text in the user's form: "25,00%", "25%" and "0,25" read as 0.25, "25" as 25
// (the caller decides what a share above 1 means). Nullopt for a text that is no number.
std::optional<double> readShare(const QString& text);
// A share typed in the share box: above 1 it was meant as a percentage.
double typedShare(double read);
// "25,00%": the fraction as a percentage with two decimals.
QString shareText(double share);
// "1 234,56".
QString amountText(Currency amount);
// The amount box's text: blanks between groups skipped, "," or "." as the decimal point.
std::optional<Currency> readAmount(const QString& text);
// The paragraph amount's part for a share: the share rounded to four decimals, the result
// to the grosz, halves away from zero.
Currency amountOfShare(Currency paragraphAmount, double share);

// The date box's text as a date: "YYYY-MM-DD" or the user's own short form; nullopt for
// anything else.
std::optional<QDate> readDate(const QString& text);

// An instalment's date in the budget's year, surplus days rolling over into the next month.
JetDate budgetDate(int year, int month, int day);

// The paragraph row's colour by the panel's difference: black without any date row, blue
// when the difference as shown lies strictly between -0,50% and 0,50%, red otherwise.
enum class RowColour { Black, Blue, Red };
RowColour parRowColour(bool hasDates, double differenceShare);

// The generator's intervals: per entry its text and, for each month that gets an
// instalment, the month and its share (single precision, as the callers take it).
struct Instalment {
    int month = 0;
    float share = 0;
};
struct Interval {
    QString text;
    std::vector<Instalment> months;
};
const std::vector<Interval>& intervals();
// The day to use in a month of a year: lowered until the date stays in the month.
int getDay(int day, int month, int year);
// The generator's day box: a whole number 1 to 31, else nullopt.
std::optional<int> readDay(const QString& text);

}  // namespace schedules
