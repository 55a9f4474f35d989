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
#include <QStringDecoder>

namespace modAccountingBase {

namespace {

const QString InsertBooking = QStringLiteral(
    "insert into TempSpent (sp_par, sp_sub, sp_sufix, sp_detId, sp_outlay, sp_own, sp_date, sp_sign, sp_sessionId) "
    "values (?, ?, ?, ?, ?, ?, ?, 1, ?)");

struct UnitAccount {
    std::int32_t id;
    QString account;
};

// Units as they stand when the fill starts: a unit changed since the last fill is seen.
std::vector<UnitAccount> readUnits(AppState& app)
{
    std::vector<UnitAccount> units;
    db::Recordset rs = app.dataConnection->openRecordset(QStringLiteral("select unt_id, unt_account from units"));
    for (; !rs.eof(); rs.moveNext())
        units.push_back({std::int32_t(rs["unt_id"].toLong()), rs["unt_account"].toString()});
    return units;
}

std::int32_t getUnitIdByAccount(const std::vector<UnitAccount>& units, const QString& key)
{
    const QString code = key.section(u':', 0, 0);
    for (const UnitAccount& u : units)
        if (u.account == code)
            return u.id;
    for (const UnitAccount& u : units)
        if (u.account == key)
            return u.id;
    return -1;
}

[[noreturn]] void badLine(const QString& file, int lineNo, const QString& why)
{
    throw db::DbError(db::err::TypeMismatch, 0,
                      QStringLiteral("Plik %1, wiersz %2: %3").arg(db::dbase::nativeFolder(file)).arg(lineNo).arg(why));
}

struct Booking {
    db::Params values;
};

}  // namespace

void readFkTurbo(Fill& f)
{
    f.showPanel(QStringLiteral("Przetwarzanie danych księgowych systemu FK Turbo"));
    std::vector<AccountConfig> rows;
    f.proc.step(1000, [&] { rows = f.configuration(6, true); });
    std::vector<UnitAccount> units;
    bool unitsRead = false;

    std::vector<db::Params> pending;
    // Rows go in by bound inserts in batches; a batch is written before any dialog shows,
    // so no transaction stays open under it.
    auto flush = [&] {
        if (pending.empty())
            return;
        f.c.beginTrans();
        try {
            for (const db::Params& p : pending)
                f.c.execute(InsertBooking, p);
            f.c.commitTrans();
        } catch (...) {
            f.c.rollbackTrans();
            pending.clear();
            throw;
        }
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
        int lineNo = 0;
        while (!file.atEnd()) {
            QByteArray raw = file.readLine();
            ++lineNo;
            while (raw.endsWith('\n') || raw.endsWith('\r'))
                raw.chop(1);
            const QString line = decode(raw);
            if (line.trimmed().isEmpty())
                continue;
            f.proc.step(1020, [&] {
                try {
                    const QStringList fields = line.split(u';');
                    if (fields.size() < 7)
                        badLine(path, lineNo, QStringLiteral("wiersz ma mniej niż siedem pól."));
                    const QString& account = fields[6];
                    if (!account.contains(u'-'))
                        badLine(path, lineNo, QStringLiteral("pole 7 (konto) nie zawiera znaku \"-\"."));
                    if (!account.section(u'-', 0, 0).contains(row.account1))
                        return;
                    const QString& sub = fields[1];
                    const QString& par = fields[2];
                    const QStringList d = fields[3].trimmed().split(u'-');
                    bool okD = d.size() == 3, okM = false, okY = false;
                    const QDate date = okD ? QDate(d[2].toInt(&okY), d[1].toInt(&okM), d[0].toInt(&okD)) : QDate();
                    if (!okD || !okM || !okY || !date.isValid())
                        badLine(path, lineNo, QStringLiteral("niepoprawna data \"%1\".").arg(fields[3]));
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
                                       int(f.side), *amount, JetDate::fromDate(date), f.app.sessionId});
                    if (pending.size() >= 5000)
                        flush();
                } catch (...) {
                    flush();
                    throw;
                }
            });
        }
        f.proc.step(1030, flush);
    }
    f.closePanel();
}

}  // namespace modAccountingBase
