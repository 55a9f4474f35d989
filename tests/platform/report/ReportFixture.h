/*
 * Builds small reports in memory for the report tests and picks texts out of the finished pages.
 * Rows are handed to a report through its two data callbacks, which run later, when the report
 * asks for fields and data. The sample plan uses this feed under a layout with a group, details, a
 * report footer and a page footer. The page helpers return texts in reading order or a single
 * item.
 */
#pragma once

#include "platform/report/Report.h"

#include "OfficeFiles.h"

#include <QRegularExpression>
#include <QStringList>
#include <memory>
#include <vector>

#include <ostream>

// Lets GoogleTest print a QString as readable text in failure messages. It stands in the global
// namespace because the lookup goes by the namespace of QString.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Small layouts of the tests' own, fed unbound from a table of rows.
namespace reporttest {

struct Row {
    QString dzial;
    QString rozdzial;
    Currency kwota;
    bool visible = true;
    QString opis;
};

// The result is dereferenced without a test, so the text must be an amount that parse accepts.
inline Currency zl(const char* text) { return *Currency::parse(QString::fromLatin1(text)); }

// Feeds rows to a report as the fields dzial, rozdzial, kwota, visible, opis.
inline void feed(report::Report& r, std::vector<Row> rows)
{
    // The callbacks outlive this call, so the rows and the position are shared with them. The
    // position is never set back: one feed delivers its rows once.
    auto data = std::make_shared<std::vector<Row>>(std::move(rows));
    auto next = std::make_shared<size_t>(0);
    // The report is held by reference inside its own callback, so it must stay at the same address
    // while it is in use.
    r.dataInitialize = [&r] {
        for (const char* f : {"dzial", "rozdzial", "kwota", "visible", "opis"})
            r.addField(QString::fromLatin1(f));
    };
    r.fetchData = [&r, data, next](bool& eof) {
        // At the end eof is left as the caller passed it; only a delivered row sets it to false.
        if (*next >= data->size())
            return;
        const Row& row = (*data)[(*next)++];
        r.setField(QStringLiteral("Dzial"), row.dzial);
        r.setField(QStringLiteral("Rozdzial"), row.rozdzial);
        r.setField(QStringLiteral("Kwota"), row.kwota);
        r.setField(QStringLiteral("Visible"), row.visible);
        r.setField(QStringLiteral("Opis"), row.opis);
        eof = false;
    };
}

// Two pages of a small plan: dział lines with sums, paragraph lines whose texts need
// escaping in every format, a grand total and the page number.
inline std::shared_ptr<report::Report> samplePlan(int rows = 60)
{
    auto r = std::make_shared<report::Report>();
    std::vector<Row> data;
    // Amounts grow by 1234.50 a row. With 60 rows, 010 gets the first 30 and sums to 574,042.50,
    // 600 gets 1,685,092.50, and the grand total is 2,259,135.00.
    for (int i = 0; i < rows; ++i)
        data.push_back({i < rows / 2 ? QStringLiteral("010") : QStringLiteral("600"), {}, zl("1234.5") * (i + 1), true,
                        QStringLiteral("Paragraf %1 – opłaty <za> \"wodę\" & ścieki").arg(i + 1)});
    feed(*r, data);
    const QString fmt = QStringLiteral("#,###,##0.00;-,#,###,##0.00;0.00");
    auto& fun = r->addGroup(QStringLiteral("hdrFunction"), QStringLiteral("dzial"), QStringLiteral("ft"), 400);
    fun.addTextBox(QStringLiteral("txtDzial"), 0, 0, 800, 400, QStringLiteral("dzial")).font.bold = true;
    auto& sum = fun.addTextBox(QStringLiteral("txtSum"), 6000, 0, 2000, 400, QStringLiteral("kwota"));
    // The sum stands in the group's header, so it must be known before the lines it adds up are
    // printed.
    sum.summary = report::Summary::GroupSum;
    sum.outputFormat = fmt;
    sum.alignment = report::Align::Right;
    sum.font.bold = true;
    auto& det = r->detail();
    det.height = 300;
    det.addTextBox(QStringLiteral("txtOpis"), 800, 0, 5200, 300, QStringLiteral("opis"));
    auto& kw = det.addTextBox(QStringLiteral("txtKwota"), 6000, 0, 2000, 300, QStringLiteral("kwota"));
    kw.outputFormat = fmt;
    kw.alignment = report::Align::Right;
    auto& foot = r->reportFooter();
    foot.height = 400;
    foot.addLabel(QStringLiteral("lblRazem"), QStringLiteral("Razem"), 800, 0, 5200, 400);
    auto& all = foot.addTextBox(QStringLiteral("txtAll"), 6000, 0, 2000, 400, QStringLiteral("kwota"));
    all.summary = report::Summary::GrandTotal;
    all.outputFormat = fmt;
    all.alignment = report::Align::Right;
    r->pageFooter().height = 300;
    r->pageFooter().addTextBox(QStringLiteral("fldPage"), 0, 0, 1000, 300).summary = report::Summary::PageNumber;
    return r;
}

// Every text of a page, top to bottom and left to right.
inline QStringList texts(const report::Page& page)
{
    std::vector<const report::Item*> items;
    for (const auto& it : page.items)
        if (it.kind == report::Item::Kind::Text)
            items.push_back(&it);
    // Tops are compared exactly, so even a slight offset makes a separate line; items at the same
    // place keep their order on the page.
    std::stable_sort(items.begin(), items.end(), [](auto* a, auto* b) {
        return a->rect.top() != b->rect.top() ? a->rect.top() < b->rect.top() : a->rect.left() < b->rect.left();
    });
    QStringList out;
    for (auto* it : items)
        out << it->text;
    return out;
}

inline const report::Item* find(const report::Page& page, const QString& text)
{
    // The whole text must match, and the first such item wins. The pointer leads into the page and
    // is valid only as long as the page's items are.
    for (const auto& it : page.items)
        if (it.kind == report::Item::Kind::Text && it.text == text)
            return &it;
    return nullptr;
}

}  // namespace reporttest
