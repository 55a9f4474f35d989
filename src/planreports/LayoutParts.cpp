#include "planreports/LayoutParts.h"

namespace layoutparts {

QString n(const char* s)
{
    return QString::fromLatin1(s);
}

report::Font fontOf(const rptStyleRecord& s)
{
    report::Font f;
    if (!s.fontName.isEmpty())
        f.name = s.fontName;
    if (s.fontSize > 0)
        f.size = s.fontSize;
    f.bold = s.bold;
    f.italic = s.italic;
    f.underline = s.underline;
    return f;
}

void styleTextBoxes(report::Section& s, const rptStyleRecord& style, bool labelsToo)
{
    for (auto& c : s.controls())
        if (c->kind == report::Control::Kind::TextBox || (labelsToo && c->kind == report::Control::Kind::Label))
            c->applyStyle(fontOf(style), style.foreColor, style.backColor);
}

report::Control& cell(report::Section& s, const QString& name, int left, int top, int width, int height,
                      const QString& field)
{
    auto& c = s.addTextBox(name, left, top, width, height, field);
    c.border = true;
    return c;
}

report::Control& caption(report::Section& s, const QString& name, const QString& text, int left, int top, int width,
                         int height)
{
    auto& c = s.addLabel(name, text, left, top, width, height);
    c.alignment = report::Align::Center;
    c.border = true;
    c.font.size = 8.5;
    return c;
}

void whiten(report::Section& s, const QString& except)
{
    for (auto& c : s.controls())
        if (c->name.compare(except, Qt::CaseInsensitive) != 0) {
            c->backColor = 0xFFFFFF;
            c->backTransparent = false;
        }
}

void whitenAll(report::Section& s)
{
    for (auto& c : s.controls()) {
        c->backColor = 0xFFFFFF;
        c->backTransparent = false;
    }
}

}  // namespace layoutparts
