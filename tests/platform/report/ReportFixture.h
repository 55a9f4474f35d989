#pragma once

#include "platform/report/Report.h"

#include "OfficeFiles.h"

#include <QRegularExpression>
#include <QStringList>
#include <memory>
#include <vector>

#include <ostream>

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

inline Currency zl(const char* text) { return *Currency::parse(QString::fromLatin1(text)); }

// Feeds rows to a report as the fields dzial, rozdzial, kwota, visible, opis.
inline void feed(report::Report& r, std::vector<Row> rows)
{
    auto data = std::make_shared<std::vector<Row>>(std::move(rows));
    auto next = std::make_shared<size_t>(0);
    r.dataInitialize = [&r] {
        for (const char* f : {"dzial", "rozdzial", "kwota", "visible", "opis"})
            r.addField(QString::fromLatin1(f));
    };
    r.fetchData = [&r, data, next](bool& eof) {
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

// Every text of a page, top to bottom and left to right.
inline QStringList texts(const report::Page& page)
{
    std::vector<const report::Item*> items;
    for (const auto& it : page.items)
        if (it.kind == report::Item::Kind::Text)
            items.push_back(&it);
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
    for (const auto& it : page.items)
        if (it.kind == report::Item::Kind::Text && it.text == text)
            return &it;
    return nullptr;
}

}  // namespace reporttest
