/*
 * Converts column widths and page margins between typed text, slider positions and twips, and
 * saves them. A slider position is a hundredth of a centimetre, a width text is in centimetres and
 * a margin text in millimetres, which explains the factors 5.67, 567 and 56.7. Saving touches the
 * properties table, the stored margins and the caller's record, and the record changes only after
 * the other two have succeeded.
 */
#include "reporting/ColumnSettings.h"

#include "library/modLibrary.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/registry/RegistryHelper.h"
#include "library/RptSettings.h"
#include "reporting/ReportSettingsLoader.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace columnsettings {
namespace {

// The value is bound first and the row number second. The count of changed rows tells save whether
// the row exists.
const QString UpdateRow = QStringLiteral("update properties set prop_value = ? where prop_id = ?");
// The order must match the margins array in save, which pairs the two by index.
const char* const MarginNames[] = {"leftMargin", "rightMargin", "topMargin", "bottomMargin"};

// In the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
long halfEven(double v) { return std::lrint(v); }

QString localNumber(double v)
{
    // Zeros are dropped only while a point remains, so 2.50 becomes 2.5 and 10.00 becomes 10, not
    // 1.
    QString s = QString::number(v, 'f', 2);
    while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.')))
        s.chop(1);
    return s.replace(u'.', QLocale().decimalPoint());
}

// The whole text must be a number: "2,5" gives 2.5, while "2 cm" gives nothing. leadingNumber is
// the lenient counterpart.
std::optional<double> readNumber(const QString& text)
{
    bool ok = false;
    const double v = QString(text).trimmed().replace(u',', u'.').toDouble(&ok);
    if (ok)
        return v;
    return std::nullopt;
}

}  // namespace

int positionFromStored(const QString& stored)
{
    // 1134 stored twips give position 200, which is 2 cm; save multiplies by 5.67 to go back.
    const int twips = ReportSettingsLoader::toWholeNumber(modLibrary::toLocalDecimal(stored));
    return int(halfEven(twips / 5.67));
}

QString widthText(int position) { return localNumber(position / 100.0); }

double leadingNumber(const QString& text)
{
    // Takes the number at the start and ignores the rest: "2,5 cm" gives 2.5, "abc" gives 0.
    // Exponents are not read, so "1e3" gives 1.
    static const QRegularExpression leading(QStringLiteral(R"(^\s*[-+]?(\d+(\.\d*)?|\.\d+))"));
    const auto m = leading.match(QString(text).replace(u',', u'.'));
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

Width normaliseWidth(const QString& typed)
{
    double n = leadingNumber(typed);
    // Capped before the multiplication so that a huge number cannot overflow the conversion to
    // int. The text is rebuilt from the position, so both agree: "12" becomes 10 with position
    // 1000.
    if (n > 10)
        n = 10;
    // A negative width has no slider position: it becomes 0.
    const int position = std::clamp(int(halfEven(n * 100)), 0, 1000);
    return {widthText(position), position};
}

std::optional<QString> normaliseMargin(const QString& typed)
{
    const auto n = readNumber(typed);
    if (!n)
        return std::nullopt;
    // "-3" becomes 0, while "12,9" is cut to 12, not rounded up.
    if (halfEven(*n) < 0)
        return QStringLiteral("0");
    return QString::number(std::trunc(*n), 'f', 0);
}

int marginMillimetres(std::int16_t twips) { return int(halfEven(twips / 56.7)); }

std::int16_t marginTwips(const QString& millimetres)
{
    return std::int16_t(halfEven(readNumber(millimetres).value_or(0) * 56.7));
}

// Looks at top and bottom only, and both must be whole numbers: 60 and 40 fit, "12,5" does not.
bool marginsFit(const Settings& s)
{
    bool topOk = false, bottomOk = false;
    const int top = s.top.trimmed().toInt(&topOk), bottom = s.bottom.trimmed().toInt(&bottomOk);
    return topOk && bottomOk && top + bottom <= 100;
}

void save(db::Connection& c, const Settings& s, rptSettingsRecord& settings)
{
    // Changes are collected in a copy, so an exception leaves the caller's record untouched.
    rptSettingsRecord next = settings;
    for (int i = 0; i < 5; ++i) {
        next.colText[size_t(i)] = s.captions[size_t(i)];
        next.colWidth[size_t(i)] = std::int16_t(halfEven(readNumber(s.widthTexts[size_t(i)]).value_or(0) * 567));
    }
    next.leftMargin = marginTwips(s.left);
    next.rightMargin = marginTwips(s.right);
    next.bottomMargin = marginTwips(s.bottom);
    next.topMargin = marginTwips(s.top);

    RegistryHelper registry;
    // The old margins are read before anything is written, as the catch block puts them back from
    // before.
    const std::int16_t margins[] = {next.leftMargin, next.rightMargin, next.topMargin, next.bottomMargin};
    QString before[4];
    for (int i = 0; i < 4; ++i)
        before[i] = registry.read(QString::fromLatin1(MarginNames[i]));
    try {
        db::wholeOrNothing(c, [&] {
            for (int i = 0; i < 5; ++i) {
                // Positions occupy rows 3 to 7 and captions rows 8 to 12, so the first column uses
                // 3 and 8, the last 7 and 12. A missing row raises an error, since an update that
                // matches nothing would otherwise pass unnoticed.
                if (c.execute(UpdateRow, {std::int64_t(halfEven(s.positions[size_t(i)] * 5.67)), 3 + i}) == 0)
                    throw db::DbError(db::err::NoCurrentRecord, 0, QStringLiteral("Brak wiersza %1 w tabeli properties").arg(3 + i));
                const QString& caption = s.captions[size_t(i)];
                if (c.execute(UpdateRow, {db::textOrNull(caption), 8 + i}) == 0)
                    throw db::DbError(db::err::NoCurrentRecord, 0, QStringLiteral("Brak wiersza %1 w tabeli properties").arg(8 + i));
            }
            for (int i = 0; i < 4; ++i)
                if (!registry.writeString(RegistryHelper::HKEY_LOCAL_MACHINE, RegistryHelper::Key,
                                          QString::fromLatin1(MarginNames[i]), QString::number(margins[i])))
                    throw std::runtime_error(QStringLiteral("Nie można zapisać ustawień w pliku %1")
                                                 .arg(RegistryHelper::settingsFile())
                                                 .toStdString());
        });
    } catch (...) {
        // The table is as it was; so are the margins in the settings.
        for (int i = 0; i < 4; ++i)
            registry.write(QString::fromLatin1(MarginNames[i]), before[i]);
        // Passed on so that the caller learns of the failure; the assignment below is then not
        // reached.
        throw;
    }
    settings = next;
}

}  // namespace columnsettings
