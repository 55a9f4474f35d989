#pragma once

// An open 2005 budget with a few plan entries, a wait panel and a message service that
// write into one log (so a test sees the panel closed before a message), and helpers that
// write real dBASE files with shapelib and read the session's TempSpent rows back.

#include "exports/BillFixture.h"

#include "accounting/modAccountingBase.h"
#include "widgets/WaitPanel.h"

#include <QDir>
#include <QStringEncoder>
#include <shapefil.h>

// Failed comparisons of texts show the texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class RecordingPanel final : public WaitPanel {
public:
    explicit RecordingPanel(QStringList& log) : log_(log) {}
    void setMode(const QString&) override {}
    void setText(const QString& text) override { text_ = text; }
    void show() override
    {
        loaded_ = true;
        log_ << QStringLiteral("panel: ") + (text_.isEmpty() ? QStringLiteral("standing") : text_);
    }
    void unload() override
    {
        if (loaded_)
            log_ << QStringLiteral("panel closed");
        loaded_ = false;
        text_.clear();
    }
    bool isLoaded() const override { return loaded_; }
    QString text() const override { return text_; }

private:
    QStringList& log_;
    QString text_;
    bool loaded_ = false;
};

class LoggingUi final : public ui::ScriptedService {
public:
    explicit LoggingUi(QStringList& log) : log_(log) {}
    ui::Answer message(const ui::Message& m) override
    {
        log_ << QStringLiteral("message: ") + m.text;
        return ScriptedService::message(m);
    }

private:
    QStringList& log_;
};

struct DbfField {
    const char* name;
    char type;
    int width;
    int decimals = 0;
};

// One record's values as text: C as stored (cp1250), N as digits, D as yyyymmdd; "" blank.
using DbfRow = std::vector<QString>;

inline void writeDbf(const QString& path, const std::vector<DbfField>& fields, const std::vector<DbfRow>& rows,
                     const std::vector<int>& deleted = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    DBFHandle h = DBFCreateEx(QFile::encodeName(path).constData(), "LDID/200");
    ASSERT_NE(h, nullptr) << path.toStdString();
    for (const DbfField& f : fields)
        ASSERT_GE(DBFAddNativeFieldType(h, f.name, f.type, f.width, f.decimals), 0);
    QStringEncoder encode("windows-1250");
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int i = 0; i < int(fields.size()); ++i) {
            const QString& v = rows[r][i];
            const DbfField& f = fields[i];
            if (v.isEmpty() && f.type == 'D') {
                // A date left blank: the library's own none ("00000000") is a damaged date
                // where a reader needs one.
                QByteArray blanks(8, ' ');
                DBFWriteAttributeDirectly(h, r, i, blanks.data());
            } else if (v.isEmpty()) {
                DBFWriteNULLAttribute(h, r, i);
            } else if (f.type == 'C') {
                const QByteArray bytes = encode(v);
                DBFWriteStringAttribute(h, r, i, bytes.constData());
            } else if (f.type == 'D') {
                DBFWriteIntegerAttribute(h, r, i, v.toInt());
            } else {
                QByteArray digits = v.toLatin1().rightJustified(f.width, ' ');
                DBFWriteAttributeDirectly(h, r, i, digits.data());
            }
        }
    }
    for (int r : deleted)
        DBFMarkRecordDeleted(h, r, 1);
    DBFClose(h);
}

class AccountingFixture : public BillFixture {
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        app.sessionId = 4242;
        log.clear();
        ui::setService(&logUi);
    }

    void TearDown() override
    {
        ui::setService(&ui);
        BillFixture::TearDown();
    }

    void setProvider(const QString& name)
    {
        data().execute(QStringLiteral("update properties set prop_value=? where prop_name='AccountDatabase'"), {name});
    }

    void account(int provider, bool outlays, const QString& a1, const QString& a2, const QString& path, int side,
                 const db::Value& extra = db::Value())
    {
        data().execute(QStringLiteral("insert into accounts (acc_provider, acc_1account, acc_2account, acc_path, "
                                      "acc_outlays, acc_accountingSide, acc_extraConditions) values (?,?,?,?,?,?,?)"),
                       {provider, a1, a2, path, outlays, side, extra});
    }

    // The fill's result: false when it ended on one of its messages or an error left it.
    bool fill(std::int16_t side, bool byUnits = false)
    {
        return modAccountingBase::createTempTable(app, panel, data(), side, byUnits);
    }

    // Every error from here on answered with the action, and kept.
    void answerErrors(int action)
    {
        errortrap::setDialog([this, action](const errortrap::ErrorInfo& e) {
            errors.push_back(e);
            return action;
        });
    }

    // The session's execution rows (those with an sp_own or nothing planned), in insertion
    // order, as "sub|par|sufix|outlay|own|date|sign|detId|extra".
    QStringList executionRows(std::int32_t session = 0)
    {
        QStringList out;
        db::Recordset rs = data().openRecordset(
            QStringLiteral("select * from TempSpent where sp_sessionId=? and sp_Pown=0 and sp_Pdel=0 and sp_Pagr=0 "
                           "order by rowid"),
            db::CursorType::ForwardOnly, {session ? session : app.sessionId});
        for (; !rs.eof(); rs.moveNext())
            out << QStringList{rs["sp_sub"].toString(),
                               rs["sp_par"].toString(),
                               rs["sp_sufix"].toString(),
                               QString::number(rs["sp_outlay"].toLong()),
                               rs["sp_own"].toCurrency().toString(),
                               rs["sp_date"].isNull() ? QStringLiteral("-") : rs["sp_date"].toDate().toDate().toString(Qt::ISODate),
                               QString::number(rs["sp_sign"].toLong()),
                               rs["sp_detId"].isNull() ? QStringLiteral("-") : rs["sp_detId"].toString(),
                               rs["sp_extra"].isNull() ? QStringLiteral("null") : rs["sp_extra"].toString()}
                       .join(u'|');
        return out;
    }

    qint64 sessionRows(std::int32_t session = 0)
    {
        return count(data(), QStringLiteral("select count(*) from TempSpent where sp_sessionId=?"),
                     {session ? session : app.sessionId});
    }

    QString folder(const QString& name)
    {
        const QString f = env.path(name);
        QDir().mkpath(f);
        return f + u'/';
    }

    QStringList log;
    LoggingUi logUi{log};
    RecordingPanel panel{log};
};
