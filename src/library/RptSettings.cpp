/*
 * Converts a report section's style between its record and a stored line of seven fields separated
 * by semicolons, and resets the report settings. The read helpers return either a value or a
 * StyleError and throw nothing themselves. readStyle gathers their results, and the two public
 * parsers differ only in what they make of an error: one throws, the other returns nullopt.
 */
#include "library/RptSettings.h"

#include "library/AppState.h"
#include "platform/db/DbError.h"
#include "platform/errortrap/ErrorTrap.h"

#include <QLocale>
#include <QStringList>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <variant>

namespace {

enum class StyleError { MissingField, WrongKind, OutOfRange };

constexpr int TypeMismatch = 13;

std::optional<double> readNumber(const QString& field)
{
    // A decimal comma is accepted as well as a point, whatever the user's locale: "9,5" and "9.5"
    // both give 9.5.
    QString t = field.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// A whole number as the runtime converts one: a fraction rounds half to even.
template <class Int>
std::variant<Int, StyleError> readWhole(const QString& field)
{
    const std::optional<double> v = readNumber(field);
    if (!v)
        return StyleError::WrongKind;
    const double r = std::nearbyint(*v);
    // Tested after rounding and before the cast, because converting an out-of-range double to an
    // integer is undefined. For a 16-bit field, 8.5 gives 8, 9.5 gives 10 and 40000 gives
    // OutOfRange.
    if (r < double(std::numeric_limits<Int>::min()) || r > double(std::numeric_limits<Int>::max()))
        return StyleError::OutOfRange;
    return Int(r);
}

std::variant<bool, StyleError> readFlag(const QString& field)
{
    // The words are tried first, then numbers, where any non-zero value is true; that covers the
    // -1 that flagText writes.
    const QString t = field.trimmed();
    if (t.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    const std::optional<double> v = readNumber(t);
    if (!v)
        return StyleError::WrongKind;
    return *v != 0;
}

std::variant<rptStyleRecord, StyleError> readStyle(const QString& stored)
{
    const QStringList f = stored.split(u';');
    // Fields after the seventh are ignored; too few is an error of its own, found before any field
    // is read.
    if (f.size() < 7)
        return StyleError::MissingField;
    rptStyleRecord s;
    s.fontName = f[0];
    bool failed = false;
    StyleError error = StyleError::WrongKind;
    // Keeps the first error in field order: once one field has failed, later results are neither
    // stored nor allowed to replace it. A bad font size is thus reported even if a colour is out
    // of range too.
    const auto take = [&](auto result, auto& target) {
        if (failed)
            return;
        if (const auto* e = std::get_if<StyleError>(&result)) {
            failed = true;
            error = *e;
        } else {
            target = std::get<0>(result);
        }
    };
    take(readWhole<std::int16_t>(f[1]), s.fontSize);
    take(readFlag(f[2]), s.bold);
    take(readFlag(f[3]), s.italic);
    take(readFlag(f[4]), s.underline);
    take(readWhole<std::int32_t>(f[5]), s.foreColor);
    take(readWhole<std::int32_t>(f[6]), s.backColor);
    if (failed)
        return error;
    return s;
}

QString flagText(bool b)
{
    return b ? QStringLiteral("-1") : QStringLiteral("0");
}

}  // namespace

rptStyleRecord parseSectionStyle(const QString& stored)
{
    const auto r = readStyle(stored);
    if (const auto* s = std::get_if<rptStyleRecord>(&r))
        return *s;
    // Each kind of error gets its own exception type, so callers can tell them apart; WrongKind
    // leaves the switch for the throw at the end.
    switch (std::get<StyleError>(r)) {
    case StyleError::MissingField:
        throw std::out_of_range("Indeks poza zakresem");
    case StyleError::OutOfRange:
        throw std::overflow_error("Przepełnienie");
    case StyleError::WrongKind:
        break;
    }
    throw db::DbError(TypeMismatch, 0, QStringLiteral("Niezgodność typów"));
}

std::optional<rptStyleRecord> tryParseSectionStyle(const QString& stored)
{
    const auto r = readStyle(stored);
    if (const auto* s = std::get_if<rptStyleRecord>(&r))
        return *s;
    return std::nullopt;
}

QString formatSectionStyle(const rptStyleRecord& style)
{
    // The order must match the indexes in readStyle. Arial, 10, bold, colours 0 and 16777215 give
    // "Arial;10;-1;0;0;0;16777215". The font name is written as it is, so it must hold no
    // semicolon.
    return style.fontName + u';' + QString::number(style.fontSize) + u';' + flagText(style.bold) + u';'
           + flagText(style.italic) + u';' + flagText(style.underline) + u';' + QString::number(style.foreColor)
           + u';' + QString::number(style.backColor);
}

namespace modLibrary {

void ResetRptSettings(rptSettingsRecord& settings)
{
    errortrap::Procedure proc("modLibrary.bas", "Sub ResetRptSettings");
    proc.run([&] {
        proc.step(10, [&] {
            // Works on the caller's record in place. A field not listed here keeps its value from
            // the previous report, so one added to rptSettingsRecord needs its line here too.
            rptSettingsRecord& s = settings;
            s.reserved0.clear();
            s.showOwn = s.showDel = s.showAgr = s.showTotal = s.showText = false;
            s.headText.clear();
            s.showEmptySubFunctions = false;
            s.sqlText.clear();
            s.outlays = false;
            s.firstPageNumber = 0;
            s.shading = s.groupParagraphs = s.groupInvest = false;
            s.reserved28 = 0;
            s.showTasks = s.showUnits = false;
            s.reserved80 = 0;
            s.showAllChanges = s.sumAllParagraphs = s.changedOnly = false;
            s.detailSql.clear();
            // Lets go of this record's hold on the connection, so that settings at rest do not
            // keep one.
            s.connection.reset();
            s.hideZero = false;
            s.printSchedule = false;
            s.schedulePeriod.clear();
            s.scheduleNoParagraphs = false;
        });
    });
}

void ResetRptSettings(AppState& app)
{
    ResetRptSettings(app.rptSettings);
}

}  // namespace modLibrary
