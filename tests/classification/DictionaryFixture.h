#pragma once

// The delivered data.dat with its first classification tables emptied, so that a test
// lays down the few działy, rozdziały and paragrafy it needs; the helpers read a list
// window's rows and the messages shown.

#include "classification/ClassificationQueries.h"
#include "shell/BudgetsFixture.h"

#include <QStringList>
#include <QTreeWidget>
#include <memory>

// One case of the input check of a dział, rozdział or paragraf dialog.
struct InputCase {
    const char* symbol;
    const char* desc;
    const char* message;  // "" passes
    classification::InputBox focus;
};

// The first failing check gives its message and names its box.
inline void expectInputCheck(classification::InputCheck (*check)(const QString&, const QString&), const InputCase& c)
{
    const classification::InputCheck r = check(QString::fromUtf8(c.symbol), QString::fromUtf8(c.desc));
    EXPECT_EQ(r.message, QString::fromUtf8(c.message));
    EXPECT_EQ(r.focus, c.focus);
}

class DictionaryFixture : public BudgetsFixture {
protected:
    void SetUp() override
    {
        BudgetsFixture::SetUp();
        app.tableFunctions = QStringLiteral("Functions");
        app.tableSubFunctions = QStringLiteral("subFunctions");
        app.tableParagraphs = QStringLiteral("paragraphs");
        for (const char* t : {"Functions", "subFunctions", "paragraphs", "paragraphsPrzych"})
            data().execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
    }

    std::int32_t addFunction(const QString& symbol, const QString& desc, bool disabled = false,
                             const QString& table = QStringLiteral("Functions"))
    {
        data().execute(QStringLiteral("insert into %1 (fun_symbol, fun_desc, fun_disabled) values (?, ?, ?)").arg(table),
                       {symbol, desc, disabled});
        return std::int32_t(data().lastInsertId());
    }

    std::int32_t addSubFunction(std::int32_t funId, const QString& symbol, const QString& desc, bool disabled = false)
    {
        data().execute(QStringLiteral("insert into subFunctions (sub_function, sub_symbol, sub_desc, sub_disabled) "
                                      "values (?, ?, ?, ?)"),
                       {funId, symbol, desc, disabled});
        return std::int32_t(data().lastInsertId());
    }

    std::int32_t addParagraph(const QString& symbol, const QString& desc, bool outlays, const db::Value& invest = 0,
                              int type = 0, bool disabled = false)
    {
        data().execute(QStringLiteral("insert into paragraphs (par_symbol, par_desc, par_outlays, par_invest, par_type, "
                                      "par_disabled, Par_gm, Par_pow, Par_woj) values (?, ?, ?, ?, ?, ?, 0, 0, 0)"),
                       {symbol, desc, outlays, invest, type, disabled});
        return std::int32_t(data().lastInsertId());
    }

    std::int32_t addParagraphPrzych(const QString& symbol, const QString& desc, bool outlay)
    {
        data().execute(QStringLiteral("insert into paragraphsPrzych (parp_symbol, parp_desc, parp_outlay) values (?, ?, ?)"),
                       {symbol, desc, outlay});
        return std::int32_t(data().lastInsertId());
    }

    // A list window as the main window's command opens it, shown without its modal loop.
    template <class Window>
    std::unique_ptr<Window> loadedWindow()
    {
        auto window = std::make_unique<Window>(app, &mainWindow);
        window->Form_Load();
        window->show();
        return window;
    }

    // "symbol|name" of every row, top to bottom.
    static QStringList rowsOf(const QTreeWidget* list)
    {
        QStringList rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i)->text(0) + u'|' + list->topLevelItem(i)->text(1);
        return rows;
    }

    static QString selectedText(const QTreeWidget* list)
    {
        const QList<QTreeWidgetItem*> s = list->selectedItems();
        return s.size() == 1 ? s.first()->text(0) : QString();
    }

    static bool isGrey(const QTreeWidgetItem* row)
    {
        return row->foreground(0).color() == QColor(190, 190, 190) && row->foreground(1).color() == QColor(190, 190, 190);
    }

    QStringList messages() const
    {
        QStringList texts;
        for (const ui::Message& m : ui.messages)
            texts << m.text;
        return texts;
    }

    QString stored(const QString& sql, const db::Params& p = {}) { return data().scalar(sql, p).toString(); }
};
