// The reader of the Fk Turbo text export: one booking per line, fields separated by ";".

#include "accounting/modAccountingBase.h"

#include "library/AppState.h"
#include "library/modLibrary.h"
#include "platform/db/Connection.h"
#include "platform/db/Dbase.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/errortrap/ErrorTrap.h"

#include <QFile>
#include <QRegularExpression>
#include <optional>
#include <QStringDecoder>

namespace modAccountingBase {

namespace {

const QString InsertBooking = QStringLiteral(
    "insert into TempSpent (sp_par, sp_sub, sp_sufix, sp_detId, sp_outlay, sp_own, sp_date, sp_sign, sp_sessionId) "
    "values (?, ?, ?, ?, ?, ?, ?, 1, ?)");

struct UnitAccount {
    std::int32_t id;
    std::optional<QString> account;  // none: the unit has no accounting symbol
};

// Units as they stand when the fill starts: a unit changed since the last fill is seen.
std::vector<UnitAccount> readUnits(AppState& app)
{
    std::vector<UnitAccount> units;
    db::Recordset rs = app.dataConnection->openRecordset(QStringLiteral("select unt_id, unt_account from units"));
    for (; !rs.eof(); rs.moveNext()) {
        const db::Value account = rs["unt_account"].value();
        units.push_back({std::int32_t(rs["unt_id"].toLong()),
                         account.isNull() ? std::nullopt : std::optional<QString>(account.toString())});
    }
    return units;
}

// A booking without a unit code belongs to no unit, and a unit without an accounting
// symbol takes no booking.
std::int32_t getUnitIdByAccount(const std::vector<UnitAccount>& units, const QString& key)
{
    const QString code = key.section(u':', 0, 0);
    if (code.isEmpty())
        return -1;
    for (const UnitAccount& u : units)
        if (u.account && *u.account == code)
            return u.id;
    for (const UnitAccount& u : units)
        if (u.account && *u.account == key)
            return u.id;
    return -1;
}

[[noreturn]] void badLine(const QString& file, int lineNo, const QString& why)
{
    throw db::DbError(db::err::TypeMismatch, 0,
                      QStringLiteral("Plik %1, wiersz %2: %3").arg(db::dbase::nativeFolder(file)).arg(lineNo).arg(why));
}

// A booking line is a hundred characters or so; a longer one is no line of this export
// (a file without line breaks), refused before it is read further.
constexpr qsizetype LongestLine = 4096;

// The file's lines one at a time, ended by CR LF, LF or CR alone, whatever the mix.
class LineReader {
public:
    explicit LineReader(QFile& file) : file_(file) {}

    // False at the end of the file. A line longer than LongestLine comes back cut, with
    // tooLong set; skipRest() then passes over what is left of it.
    bool next(QByteArray& line, bool& tooLong)
    {
        line.clear();
        tooLong = false;
        if (!fill())
            return false;
        for (;;) {
            if (!fill())
                return true;
            const char* b = buffer_.constData();
            qsizetype end = pos_;
            while (end < buffer_.size() && b[end] != '\n' && b[end] != '\r')
                ++end;
            const qsizetype room = LongestLine - line.size();
            if (end - pos_ > room) {
                line.append(b + pos_, room);
                pos_ += room;
                tooLong = true;
                return true;
            }
            line.append(b + pos_, end - pos_);
            pos_ = end;
            if (pos_ == buffer_.size())
                continue;
            if (b[pos_++] == '\r' && fill() && buffer_.at(pos_) == '\n')
                ++pos_;
            return true;
        }
    }

    void skipRest()
    {
        QByteArray rest;
        bool longer = true;
        while (longer && next(rest, longer)) {
        }
    }

private:
    bool fill()
    {
        if (pos_ < buffer_.size())
            return true;
        buffer_ = file_.read(1 << 16);
        pos_ = 0;
        return !buffer_.isEmpty();
    }

    QFile& file_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
};

// dd-mm-yyyy, the year of four digits; day and month may drop their leading zero.
std::optional<QDate> bookingDate(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,2})-([0-9]{1,2})-([1-9][0-9]{3})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

}  // namespace

void readFkTurbo(Fill& f)
{
    f.showPanel(QStringLiteral("Przetwarzanie danych księgowych systemu FK Turbo"));
    std::vector<AccountConfig> rows;
    f.proc.step(1000, [&] { rows = f.configuration(6, true); });
    std::vector<UnitAccount> units;
    bool unitsRead = false;

    // Rows go in by bound inserts in batches, each committed before any dialog can show,
    // so no transaction stays open under it. A file left on a bad line takes its rows back
    // with the fill (createTempTable).
    std::vector<db::Params> pending;
    auto flush = [&] {
        if (pending.empty())
            return;
        // A batch that fails is kept for a retry; passed over, it is dropped below.
        wholeOrNothing(f.c, [&] {
            for (const db::Params& p : pending)
                f.c.execute(InsertBooking, p);
        });
        pending.clear();
    };
    auto write = [&](int step) {
        if (!f.proc.step(step, flush))
            pending.clear();
    };

    for (const AccountConfig& row : rows) {
        const QString path = db::dbase::findFile(row.path);
        if (path.isEmpty() || !modLibrary::ExistsFile(path))
            continue;
        QFile file(path);
        if (!f.proc.step(1010, [&] {
                if (!file.open(QIODevice::ReadOnly))
                    throw db::DbError(db::err::FileNotFound, 0,
                                      QStringLiteral("Nie można otworzyć pliku %1.").arg(path));
            }))
            continue;
        QStringDecoder decode("windows-1250");
        LineReader lines(file);
        QByteArray raw;
        bool tooLong = false;
        int lineNo = 0;
        while (lines.next(raw, tooLong)) {
            ++lineNo;
            const QString line = decode(raw);
            if (!tooLong && line.trimmed().isEmpty())
                continue;
            f.proc.step(1020, [&] {
                if (tooLong)
                    badLine(path, lineNo,
                            QStringLiteral("wiersz jest dłuższy niż %1 znaków (plik nie jest wykazem księgowań lub brak "
                                           "w nim znaków końca wiersza).")
                                .arg(LongestLine));
                const QStringList fields = line.split(u';');
                if (fields.size() < 7)
                    badLine(path, lineNo, QStringLiteral("wiersz ma mniej niż siedem pól."));
                // A lost line break joins two bookings: the second one's date falls in field 10.
                if (fields.size() >= 13 && bookingDate(fields[9]))
                    badLine(path, lineNo, QStringLiteral("wiersz zawiera dwa księgowania (brak znaku końca wiersza)."));
                const QString& account = fields[6];
                if (!account.contains(u'-'))
                    badLine(path, lineNo, QStringLiteral("pole 7 (konto) nie zawiera znaku \"-\"."));
                if (!account.section(u'-', 0, 0).contains(row.account1))
                    return;
                const QString& sub = fields[1];
                const QString& par = fields[2];
                if (sub.trimmed().isEmpty())
                    badLine(path, lineNo, QStringLiteral("pole 2 (rozdział) jest puste."));
                if (par.trimmed().isEmpty())
                    badLine(path, lineNo, QStringLiteral("pole 3 (paragraf) jest puste."));
                const std::optional<QDate> date = bookingDate(fields[3]);
                if (!date)
                    badLine(path, lineNo,
                            QStringLiteral("niepoprawna data \"%1\" (oczekiwana dd-mm-rrrr).").arg(fields[3]));
                const QString amountText = (row.side == -1 ? fields[4] : fields[5]).trimmed();
                const auto amount = Currency::parse(amountText);
                if (!amount)
                    badLine(path, lineNo, QStringLiteral("niepoprawna kwota \"%1\".").arg(amountText));
                const QChar fourth = par.size() > 3 ? par[3] : QChar();
                db::Value unit;
                if (f.byUnits) {
                    if (!unitsRead) {
                        units = readUnits(f.app);
                        unitsRead = true;
                    }
                    const QString code = par.size() > 4 ? QString(par[4]) : par.size() > 3 ? QString(par[3]) : QString();
                    unit = getUnitIdByAccount(units, code + u':' + sub);
                }
                pending.push_back({par.left(3), sub, fourth.isDigit() ? fourth.digitValue() : 0, unit,
                                   int(f.side), *amount, JetDate::fromDate(*date), f.app.sessionId});
            });
            if (tooLong)
                lines.skipRest();
            if (pending.size() >= 5000)
                write(1025);
        }
        write(1030);
    }
    f.closePanel();
}

}  // namespace modAccountingBase
