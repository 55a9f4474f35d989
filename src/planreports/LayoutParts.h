#pragma once

#include "platform/report/Report.h"
#include "library/RptSettings.h"

#include <QString>

// The pieces the plan and change report layouts are drawn with: bordered cells and captions of
// their grid, a section style applied to the boxes, and sections turned white for printing
// without shading.
namespace layoutparts {

QString n(const char* s);

// The paragraph cell ends where the description begins, so that the two share one border.
constexpr int ParagraphWidth = 2252 - 1474;

report::Font fontOf(const rptStyleRecord& s);

// The style on every text box of the section, and with labelsToo on its labels as well.
void styleTextBoxes(report::Section& s, const rptStyleRecord& style, bool labelsToo = false);
inline void styleBoxes(report::Section& s, const rptStyleRecord& style) { styleTextBoxes(s, style, true); }

// A cell of the table's grid.
report::Control& cell(report::Section& s, const QString& name, int left, int top, int width, int height,
                      const QString& field = {});
report::Control& caption(report::Section& s, const QString& name, const QString& text, int left, int top, int width,
                         int height);

// White behind every named control but `except`; whitenAll also behind unnamed ones.
void whiten(report::Section& s, const QString& except = {});
void whitenAll(report::Section& s);

}  // namespace layoutparts
