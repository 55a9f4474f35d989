#pragma once

#include "platform/wordproc/Document.h"

#include <QString>
#include <cstdint>
#include <optional>

class QTextEdit;
class QWidget;

namespace wordproc {
class Editor;
}

namespace modTX {

// A new GUID as 32 upper-case hexadecimal digits (no braces or dashes): the first
// field, the second, the third, then the eight bytes of the fourth in their order.
// "" when no GUID could be made.
QString newGuidString();

// The folder the user chose, "" when cancelled.
QString browseForFolder(QWidget* owner, const QString& title);

// The number at the start of a text as the text editor's boxes read it: blanks, tabs and
// line feeds skipped, a point the only decimal separator, reading stops at the first
// character that cannot continue the number; no number gives 0.
double readNumber(const QString& text);
// Rounded to a whole number, halves to the even neighbour.
double roundHalfEven(double value);

// The page setup dialog's reading of a typed length: the first "," becomes a point.
double MyVal(const QString& text);
// Twips as the page setup dialog shows them: centimetres (567 twips each) with two
// decimals and the program's decimal separator.
QString Twips2DlgString(double twips);
// Back to twips, halves to even; 0 for what does not fit 32 bits.
std::int32_t DlgString2Twips(const QString& text);

// Copies the editor's page format into pageFormat, shows the page setup dialog over owner
// and writes pageFormat back into the editor, however the dialog was closed.
void FormatDocProc(wordproc::Editor& editor, wordproc::PageFormat& pageFormat, QWidget* owner);

// The picture file the user chooses, inserted at the caret as one character; a file that
// cannot be read gets "Cannot Insert image: " and nothing is inserted.
void InsertImage(wordproc::Editor& editor);

// The text (which 1) or background colour (any other) of the selection through the
// program's colour dialog (colours as red + 256 green + 65536 blue). Cancel changes nothing.
void FormatColorProc(int which, QTextEdit* edit);
// The selection's colour, -1 when it has no single one.
std::int32_t selectionColor(int which, QTextEdit* edit);

// The table, table row or table cell at the caret selected; nothing outside a table.
void SelectTable(QTextEdit* edit);
void SelectTableRow(QTextEdit* edit);
void SelectTableCell(QTextEdit* edit);
void SwitchTableGridLines(wordproc::Editor& editor);

// The print dialog with copies and a page range (no selection); Cancel prints nothing.
// Every page on a sheet of its own, the copies one after another, the busy pointer while
// printing. Returns whether anything was printed.
bool txPrint(wordproc::Editor& editor);

}  // namespace modTX
