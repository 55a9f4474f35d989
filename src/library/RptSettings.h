#pragma once

#include "platform/db/JetDate.h"

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace db {
class Connection;
}
struct AppState;

// What a report layout knows of the report being printed: the choices of the report
// options window and the layout settings every report shares. One instance per run,
// AppState::rptSettings. Colours are RGB with red in the low byte; widths and margins
// are twips.
struct rptSettingsRecord {
    QString reserved0;
    bool showOwn = false;
    bool showDel = false;
    bool showAgr = false;
    bool showTotal = false;
    bool showText = false;
    QString headText;
    bool showEmptySubFunctions = false;
    QString sqlText;
    bool outlays = false;
    std::int16_t firstPageNumber = 0;
    bool shading = false;
    bool groupParagraphs = false;
    bool groupInvest = false;
    std::int16_t orientation = 0;  // 1 portrait, 2 landscape
    std::int16_t reserved28 = 0;
    // Columns 0 text, 1 own, 2 delegated, 3 agreements, 4 total; the rest are spare.
    std::array<std::int16_t, 11> colWidth{};
    std::array<QString, 11> colText;
    JetDate dateFrom;
    JetDate dateTo;
    bool showTasks = false;
    bool showUnits = false;
    std::int16_t reserved80 = 0;
    bool showAllChanges = false;
    bool sumAllParagraphs = false;
    bool changedOnly = false;
    QString detailSql;
    QString title;
    // The execution report's own connection, on which its work-table rows are; shared,
    // so that it lives as long as a layout that still reads through it.
    std::shared_ptr<db::Connection> connection;
    std::int32_t colorFunction = 0;
    std::int32_t colorSubFunction = 0;
    std::int32_t colorParagraph = 0;
    std::int32_t colorGroup = 0;
    std::int32_t colorDetail = 0;
    std::int32_t colorHead = 0;
    bool hideZero = false;
    std::int16_t leftMargin = 0;
    std::int16_t rightMargin = 0;
    std::int16_t topMargin = 0;
    std::int16_t bottomMargin = 0;
    QString numberFormat;
    bool printSchedule = false;
    QString schedulePeriod;  // "Data", "Miesiąc", "Kwartał" or empty
    bool scheduleNoParagraphs = false;
    bool perUnitReports = false;

    bool operator==(const rptSettingsRecord&) const = default;
};

// The font and colours of one kind of report section.
struct rptStyleRecord {
    QString fontName;
    std::int16_t fontSize = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::int32_t foreColor = 0;
    std::int32_t backColor = 0;

    bool operator==(const rptStyleRecord&) const = default;
};

using rptStylesArray = std::array<rptStyleRecord, 8>;

// Index of each section kind in rptStyles.
namespace rptStyle {
enum : int { Function = 0, SubFunction, Group, Paragraph, Detail, Head, Foot, Head2 };
}

// The properties row (prop_name) that stores each style, and the caption under which the
// section colours dialog shows it, by index.
inline constexpr std::array<QStringView, 8> rptStylePropNames = {
    u"funFont", u"subFont", u"grpFont", u"parFont", u"detFont", u"HeadFont", u"footFont", u"Head2Font"};
inline constexpr std::array<QStringView, 8> rptStyleCaptions = {
    u"Dział:", u"Rrozdział:", u"Grupa:", u"Paragraf:", u"Szczegóły:", u"Nagłówek:", u"Podsumowanie:",
    u"Treść w nagłówku:"};

// "Arial CE;8;-1;0;0;0;12632256": name, size, bold, italic, underline, text colour,
// background colour. A text that cannot be read throws (number 9 for missing fields,
// 13 for a field of the wrong kind, 6 for a number out of range), so that the caller's
// value stays as it was and the error goes to its handler.
rptStyleRecord parseSectionStyle(const QString& stored);
// The same without the error: nullopt when the text cannot be read.
std::optional<rptStyleRecord> tryParseSectionStyle(const QString& stored);
QString formatSectionStyle(const rptStyleRecord& style);

namespace modLibrary {

// Clears the options a report options window chooses, before it fills them for a new
// report; the shared layout settings (widths, captions, margins, colours), the title,
// dates, orientation, number format, perUnitReports and the styles are kept.
void ResetRptSettings(rptSettingsRecord& settings);
void ResetRptSettings(AppState& app);

}  // namespace modLibrary
