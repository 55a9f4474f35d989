#pragma once

#include <QString>

struct AppState;

// Helpers of the export of a resolution to RIO.
namespace modLibrary {

// Appends one line to <folder>/<logName>.html, in code page 1250:
//   <font face='Verdana' size='1'>yyyy-mm-dd HH:mm:ss <font color=c><b><i>text</i></b></font></font><br>
// The text is written as text (markup characters escaped), and a colour that is not a
// plain colour name or #rrggbb is left out, so that a message from outside (a mail
// server's answer) cannot become markup in the log. A file that cannot be written throws.
void writeHtmlLog(const QString& folder, const QString& text, const QString& logName,
                  const QString& colour = {}, bool bold = false, bool italic = false);
// The same in the per-user folder, since the program's folder may not be writable.
void writeHtmlLog(const AppState& app, const QString& text, const QString& logName,
                  const QString& colour = {}, bool bold = false, bool italic = false);

// The archive's password, built from its file name ("abcdefgh.zip" or "abcdefgh", any
// letter case, give the same). Never logged or kept.
QString getPass(const QString& archiveName);

// Where getPass takes its constants from: registry values of the program's key, each
// falling back to the built-in value when it is empty or unreadable.
namespace rioPass {
inline const QString PrefixValue = QStringLiteral("rioPassPrefix");
inline const QString FillerValue = QStringLiteral("rioPassFiller");
inline const QString FactorValue = QStringLiteral("rioPassFactor");
inline const QString OffsetValue = QStringLiteral("rioPassOffset");
}  // namespace rioPass

}  // namespace modLibrary
