/*
 * Supplies the default section styles and writes edited styles and colours to the properties
 * table. A caller changes the styles, has copyColours bring the settings' colours into line and
 * then calls save with both. save first works out which rows get which text and only then updates
 * them, in one transaction.
 */
#include "reporting/SectionStyles.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace sectionstyles {
namespace {
// Only a first sieve by the ending of the name; save decides by the full name what is written.
const QString SelectRows =
    QStringLiteral("select prop_id, prop_name from properties where prop_name like '%color' or prop_name like '%font'");
const QString UpdateRow = QStringLiteral("update properties set prop_value = ? where prop_id = ?");
}  // namespace

// The position is the style index shared with rptStylesArray and rptStylePropNames, so reordering
// these lines would give sections each other's defaults.
const std::array<QString, 8> Defaults = {
    QStringLiteral("Arial CE;8;-1;0;0;0;12632256"),  QStringLiteral("Arial CE;8;0;0;0;0;14737632"),
    QStringLiteral("Arial CE;8;0;0;0;0;16777215"),   QStringLiteral("Arial CE;8;0;0;0;0;16777215"),
    QStringLiteral("Arial CE;8;0;0;0;0;16777215"),   QStringLiteral("Arial CE;12;-1;0;0;0;16777215"),
    QStringLiteral("Arial CE;8;-1;0;0;0;16777215"),  QStringLiteral("Arial CE;10;0;0;0;0;16777215"),
};

rptStylesArray defaults()
{
    rptStylesArray styles;
    for (size_t i = 0; i < styles.size(); ++i)
        styles[i] = parseSectionStyle(Defaults[i]);
    return styles;
}

// Covers styles 0 to 4 only; colorHead stays as the caller passed it.
void copyColours(const rptStylesArray& styles, rptSettingsRecord& s)
{
    s.colorFunction = styles[0].backColor;
    s.colorSubFunction = styles[1].backColor;
    s.colorGroup = styles[2].backColor;
    s.colorParagraph = styles[3].backColor;
    s.colorDetail = styles[4].backColor;
}

void save(db::Connection& c, const rptStylesArray& styles, const rptSettingsRecord& s)
{
    const std::pair<QStringView, std::int32_t> colours[] = {{u"funColor", s.colorFunction},
                                                            {u"subColor", s.colorSubFunction},
                                                            {u"grpColor", s.colorGroup},
                                                            {u"parColor", s.colorParagraph},
                                                            {u"detColor", s.colorDetail}};
    // The updates are gathered first and run after the loop, when the recordset reading the same
    // table has gone out of scope.
    std::vector<std::pair<std::int64_t, QString>> writes;
    for (db::Recordset rs = c.openRecordset(SelectRows); !rs.eof(); rs.moveNext()) {
        const QString name = rs[QStringLiteral("prop_name")].toString();
        const std::int64_t id = rs[QStringLiteral("prop_id")].toLong();
        for (const auto& [colourName, value] : colours)
            if (name.compare(colourName, Qt::CaseInsensitive) == 0)
                writes.emplace_back(id, QString::number(value));
        for (size_t i = 0; i < rptStylePropNames.size(); ++i)
            if (name.compare(rptStylePropNames[i], Qt::CaseInsensitive) == 0)
                writes.emplace_back(id, formatSectionStyle(styles[i]));
    }
    db::wholeOrNothing(c, [&] {
        for (const auto& [id, value] : writes)
            c.execute(UpdateRow, {value, id});
    });
}

// Blanks around the number are allowed: " 12 " gives 12, while "", "12.5", "0" and "128" give
// nullopt.
std::optional<std::int16_t> readFontSize(const QString& typed)
{
    bool ok = false;
    const int size = typed.trimmed().toInt(&ok);
    if (!ok || size < 1 || size > 127)
        return std::nullopt;
    return std::int16_t(size);
}

}  // namespace sectionstyles
