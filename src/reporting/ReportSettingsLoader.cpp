/*
 * Reads the properties table once and spreads its rows over the application state. Widths and
 * captions are recognised by prop_id, the RIO values and the section styles by prop_name. Once the
 * rows are through, the styles' background colours are copied into rptSettings, so that step has
 * to stay after the loop. The stages run as numbered steps of one error-trapped procedure.
 */
#include "reporting/ReportSettingsLoader.h"

#include "library/AppState.h"
#include "library/modLibrary.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/errortrap/ErrorTrap.h"
#include "library/RptSettings.h"

#include <QLocale>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

constexpr int TypeMismatch = 13;

const QString NumberOfRioExports = QStringLiteral("numberOfRioExports");
const QString RioFormatVersion = QStringLiteral("RioFormatVersion");

}  // namespace

std::int16_t ReportSettingsLoader::toWholeNumber(const QString& stored)
{
    const QLocale locale;
    bool ok = false;
    const double v = locale.toDouble(modLibrary::toLocalDecimal(stored.trimmed(), locale), &ok);
    // The finite test matters for NaN, which would pass the range check below because both
    // comparisons with it are false.
    if (!ok || !std::isfinite(v))
        throw db::DbError(TypeMismatch, 0, QStringLiteral("Niezgodność typów"));
    // nearbyint follows the default rounding mode, to nearest with halves to even.
    const double r = std::nearbyint(v);
    // The range is tested after rounding: 32767.4 becomes 32767 and passes, 32767.5 becomes 32768
    // and throws. It has to come before the cast, which is undefined for a double that does not
    // fit.
    if (r < std::numeric_limits<std::int16_t>::min() || r > std::numeric_limits<std::int16_t>::max())
        throw std::overflow_error("Przepełnienie");
    return std::int16_t(r);
}

void ReportSettingsLoader::loadSettings(AppState& app)
{
    errortrap::Procedure proc("frmMain.frm", "Sub loadSettings");
    proc.run([&] {
        db::Recordset rs;
        proc.step(10, [&] { rs = app.dataConnection->openRecordset(QStringLiteral("select * from properties")); });
        // When step 10 fails, rs is still the unopened recordset and the loop is skipped.
        while (rs.isOpen() && !rs.eof()) {
            // Declared afresh for each row, so a failed read cannot pass on the values of the row
            // before.
            std::int64_t id = 0;
            QString name;
            db::Value value;
            proc.step(20, [&] {
                id = rs[QStringLiteral("prop_id")].toLong();
                name = rs[QStringLiteral("prop_name")].toString();
                value = rs[QStringLiteral("prop_value")].value();
            });
            // Ids 3 to 7 are the five widths: id 3 goes to colWidth[0], id 7 to colWidth[4].
            if (id > 2 && id < 8) {
                proc.step(30, [&] {
                    if (value.isNull())
                        throw db::DbError(94, 0, QStringLiteral("Nieprawidłowe użycie wartości Null"));
                    app.rptSettings.colWidth[std::size_t(id - 3)] = toWholeNumber(value.toString());
                });
            }
            // Ids 8 to 12 are the five captions: id 8 goes to colText[0], id 12 to colText[4].
            if (id > 7 && id < 13)
                proc.step(40, [&] { app.rptSettings.colText[std::size_t(id - 8)] = value.toString(); });
            // Runs for rows of any id, since the match here is by name alone; a name that fits
            // nothing is passed over.
            proc.step(50, [&] {
                if (name == NumberOfRioExports) {
                    app.rioExportCount = toWholeNumber(value.toString());
                } else if (name == RioFormatVersion) {
                    app.rioFormatVersion = toWholeNumber(value.toString());
                } else {
                    for (std::size_t i = 0; i < rptStylePropNames.size(); ++i) {
                        if (name == rptStylePropNames[i]) {
                            app.rptStyles[i] = parseSectionStyle(value.toString());
                            break;
                        }
                    }
                }
            });
            // A cursor that cannot move on would only bring the same row round again.
            if (!proc.step(60, [&] { rs.moveNext(); }))
                break;
        }
        // A style that had no row hands on the colour it already had.
        proc.step(70, [&] {
            rptSettingsRecord& s = app.rptSettings;
            s.colorFunction = app.rptStyles[rptStyle::Function].backColor;
            s.colorSubFunction = app.rptStyles[rptStyle::SubFunction].backColor;
            s.colorGroup = app.rptStyles[rptStyle::Group].backColor;
            s.colorParagraph = app.rptStyles[rptStyle::Paragraph].backColor;
            s.colorDetail = app.rptStyles[rptStyle::Detail].backColor;
            s.colorHead = app.rptStyles[rptStyle::Head].backColor;
        });
        proc.step(80, [&] { rs.close(); });
    });
}
