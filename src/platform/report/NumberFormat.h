#pragma once

#include "platform/db/Value.h"

#include <QString>

// Display formats of report boxes, in the notation the reports store: up to three
// sections split by ";" (positive, negative, zero; a missing one falls back to the first,
// and a negative value shown by the first section gets a leading "-"). "0" is a digit
// always shown, "#" a digit shown when significant, "." the decimal point, "," or " "
// between two digit placeholders groups the integer digits by three, "%" multiplies by
// 100, text in double quotes and a character after "\" stand as they are. Any other ","
// prints as a blank: the stored formats use it for a typed blank, so it never scales by
// 1000. Output always uses "," as the decimal mark and a plain blank between groups,
// whatever the machine's locale. Rounding is half away from zero, exactly for amounts.
// A date takes yyyy, yy, mm and dd. A text that reads as a number is formatted as the
// number; any other text, and any value under an empty format, prints as it stands.
namespace report {

QString formatValue(const db::Value& value, const QString& format);

// The same format in a spreadsheet's notation ("#,##0.00" with quoted literals), so that
// an exported amount stays a number and shows as the report showed it.
QString spreadsheetFormat(const QString& format);

// A fixed format that prints a negative amount in the form another format gives it: the
// fixed format's digits between that format's negative sign and literals ("- 12 345,67",
// "(12 345,67)"), so that every line of a report shows a negative one way.
QString withNegativeFormOf(const QString& fixed, const QString& chosen);

}  // namespace report
