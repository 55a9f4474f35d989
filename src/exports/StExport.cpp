/*
 * Exports one quarter's budget plan and execution as a dBASE file built from a template.
 * ExportToST has the session's rows put into TempSpent over its own connection, then passes them
 * through sumWorkTable, roundLevels, fileRows and writeRows in that order. Rounding goes from the
 * top level down, so the whole-złoty amounts add up at each level. The file is written under a
 * temporary name and moved to its final name last. Missing owner data, an unfinished read and an
 * empty result return an Outcome; file, template and width problems are thrown as
 * std::runtime_error.
 */
#include "exports/StExport.h"

#include "accounting/modAccountingBase.h"
#include "exports/BatchRound.h"
#include "library/AppState.h"
#include "platform/db/Connection.h"
#include "platform/db/JetDate.h"
#include "platform/db/Recordset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <map>
#include <shapefil.h>
#include <stdexcept>

namespace st {

namespace {

// Every amount column a writer left unset counts as zero; a row of the cut-off day counts
// whatever its time of day.
const QString SumWorkTable = QStringLiteral(
    "SELECT sp_sub, sp_par, sp_sufix, "
    "Sum(Nz(sp_own,0)+Nz(sp_del,0)+Nz(sp_agr,0)) AS ex, Sum(Nz(sp_Pown,0)+Nz(sp_Pdel,0)+Nz(sp_Pagr,0)) AS pl "
    "FROM TempSpent WHERE sp_sessionId = ? AND sp_date < ? "
    "GROUP BY sp_sub, sp_par, sp_sufix ORDER BY sp_sub, sp_par, sp_sufix");
// TempSpent rows are told apart by session id, so the delete has to be limited to the export's
// own.
const QString DeleteSessionRows = QStringLiteral("DELETE FROM TempSpent WHERE sp_sessionId = ?");

void fail(const QString& reason)
{
    throw std::runtime_error(reason.toStdString());
}

Currency zloty(std::int64_t whole)
{
    return Currency::fromZloty(whole);
}

// A level's rounded values, execution and plan apart, each towards its own target.
std::vector<Position> roundGroup(const std::vector<Position>& items, const Position* parent)
{
    // The target is the parent's already rounded value; the top level has no parent and is rounded
    // on its own sum. Two separate lists are needed because execution and plan have different
    // remainders and may raise different rows.
    std::vector<std::pair<QString, Currency>> ex, pl;
    for (size_t i = 0; i < items.size(); ++i) {
        ex.push_back({QString::number(i), items[i].exec});
        pl.push_back({QString::number(i), items[i].plan});
    }
    const auto rex = BatchRound(ex, parent ? std::optional<Currency>(parent->exec) : std::nullopt);
    const auto rpl = BatchRound(pl, parent ? std::optional<Currency>(parent->plan) : std::nullopt);
    std::vector<Position> out = items;
    // BatchRound returns its rows in the order given, so index i is the same position in all the
    // lists.
    for (size_t i = 0; i < out.size(); ++i) {
        out[i].exec = rex[i].NewValue;
        out[i].plan = rpl[i].NewValue;
    }
    return out;
}

QString mid(const QString& s, int from, int count)
{
    return s.mid(from, count);
}

// A numeric field's text as dBASE stores it: right-aligned in its width.
QByteArray numberField(const QString& digits, int width, const QString& column)
{
    // A value that is too wide stops the export, since cutting digits would change the amount.
    // 1234 in a width of 6 becomes two blanks and 1234.
    if (digits.size() > width)
        fail(QStringLiteral("Wartość %1 nie mieści się w kolumnie %2 pliku BudżetST.").arg(digits, column));
    return digits.rightJustified(width, u' ').toLatin1();
}

}  // namespace

// An unknown name gives 0, because indexOf returns -1; cutOffDate answers 0 with an invalid date.
int quarterNumber(const QString& quarter)
{
    static const QStringList names = {QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III"), QStringLiteral("IV")};
    return int(names.indexOf(quarter)) + 1;
}

QDate cutOffDate(int quarter, int year)
{
    switch (quarter) {
    case 1: return QDate(year, 3, 31);
    case 2: return QDate(year, 6, 30);
    case 3: return QDate(year, 9, 30);
    case 4: return QDate(year, 12, 31);
    default: return {};
    }
}

// Outlays of the second quarter of 2024 with jst code 1234567 give W42, the voivodeship, then
// 3456.
QString fileBaseName(const AppState& app, bool outlays, int year, int quarter)
{
    return (outlays ? QStringLiteral("W") : QStringLiteral("D")) + QString::number(year).mid(3, 1) +
           QString::number(quarter) + app.ownerData.voivodeship + app.ownerData.jstCode.mid(2, 4);
}

// The query compares with the day after the cut-off: for 31 March it takes rows before 1 April,
// 0:00. The suffix is joined to the paragraph symbol, so paragraphs that differ only in suffix
// stay separate and are rounded separately.
std::vector<Position> sumWorkTable(db::Connection& c, std::int32_t sessionId, QDate cutOff)
{
    std::vector<Position> out;
    db::Recordset rs = c.openRecordset(SumWorkTable, db::CursorType::ForwardOnly,
                                       {sessionId, JetDate::fromDate(cutOff.addDays(1))});
    db::Field sub = rs["sp_sub"], par = rs["sp_par"], sufix = rs["sp_sufix"], ex = rs["ex"], pl = rs["pl"];
    for (; !rs.eof(); rs.moveNext())
        out.push_back({sub.toString(), par.toString() + QString::number(sufix.toLong()), ex.toCurrency(), pl.toCurrency()});
    return out;
}

// Sums exactly first, then rounds dział, rozdział and paragraph in turn, each group towards its
// parent's rounded value. A parent is its exact sum rounded down or one more, and the floors of
// its children fall short of that by no more than the number of children, so raises of one are
// enough to meet the target. Paragraphs of 1,50 and 1,50 under a rozdział of 3 become 2 and 1.
Rounded roundLevels(const std::vector<Position>& summed)
{
    // Exact sums per dział and per rozdział, in ascending order of their symbols.
    std::map<QString, Position> dzialSums, subSums;
    std::map<QString, std::vector<Position>> parsOfSub;
    for (const Position& p : summed) {
        Position& d = dzialSums[p.sub.left(3)];
        d.sub = p.sub.left(3);
        d.exec += p.exec;
        d.plan += p.plan;
        Position& s = subSums[p.sub];
        s.sub = p.sub;
        s.exec += p.exec;
        s.plan += p.plan;
        parsOfSub[p.sub].push_back(p);
    }
    Rounded r;
    std::vector<Position> dz;
    for (const auto& [key, p] : dzialSums)
        dz.push_back(p);
    r.dzialy = roundGroup(dz, nullptr);
    for (const Position& d : r.dzialy) {
        std::vector<Position> subs;
        // Symbols with the same prefix are neighbours in the ordered map, so the scan starts at
        // the first of them and stops at the first that no longer matches.
        for (auto it = subSums.lower_bound(d.sub); it != subSums.end() && it->first.startsWith(d.sub); ++it)
            subs.push_back(it->second);
        for (const Position& s : roundGroup(subs, &d)) {
            r.rozdzialy.push_back(s);
            std::vector<Position> pars = parsOfSub[s.sub];
            // Order matters: among equal remainders BatchRound raises the earlier one, and the
            // rows are written in this order. Sorting the joined text makes that independent of
            // how the database sorts.
            std::sort(pars.begin(), pars.end(), [](const Position& a, const Position& b) { return a.par < b.par; });
            for (const Position& p : roundGroup(pars, &s))
                r.paragraphs.push_back(p);
        }
    }
    return r;
}

std::vector<FileRow> fileRows(const Rounded& r, bool outlays, int year)
{
    const bool shortPar = !outlays && year <= 2003;
    std::vector<FileRow> details;
    for (const Position& p : r.paragraphs) {
        // Tested after rounding, so a plan of 0,40 that became 0 is dropped when execution is 0
        // too. Such rows would add nothing to the amounts.
        if (p.plan.isZero() && p.exec.isZero())
            continue;
        details.push_back({p.sub.left(3), p.sub.left(5), shortPar ? p.par.left(3) : p.par.left(4), 0, p.plan, p.exec});
    }
    // Control rows go behind all the detail rows; details itself stays unchanged, so the loop can
    // index it while rows grows.
    std::vector<FileRow> rows = details;
    // One control row per rozdział with detail rows: PAR the sum of the detail PARs, the dział
    // and the rozdział as numbers, and the sums of the amounts.
    for (size_t i = 0; i < details.size();) {
        FileRow control{details[i].dzial, details[i].rozdzial, QString(), 1, {}, {}};
        std::int64_t parSum = control.dzial.toLongLong() + control.rozdzial.toLongLong();
        size_t j = i;
        // Needs the rows of one rozdział side by side, as roundLevels delivers them. Dział 750,
        // rozdział 75023 and paragraphs 4010 and 4210 give 750 + 75023 + 4010 + 4210 = 83993.
        for (; j < details.size() && details[j].rozdzial == control.rozdzial; ++j) {
            parSum += details[j].par.toLongLong();
            control.r1 += details[j].r1;
            control.r4 += details[j].r4;
        }
        control.par = QString::number(parSum);
        rows.push_back(control);
        i = j;
    }
    return rows;
}

void writeRows(const QString& dbfPath, const AppState& app, const ExportInput& in, const std::vector<FileRow>& rows)
{
    // Opened for update: the columns come from the template copy, and none are created here.
    DBFHandle h = DBFOpen(QFile::encodeName(dbfPath).constData(), "r+b");
    if (!h)
        fail(QStringLiteral("Nie można otworzyć pliku ") + dbfPath);
    struct Closer {
        DBFHandle h;
        // Runs on every exit, also when fail throws. DBFClose writes out the last record and the
        // header, so the file may be renamed only after this function has returned.
        ~Closer() { DBFClose(h); }
    } closer{h};
    // Rows are numbered from 0 below, so existing records would be overwritten.
    if (DBFGetRecordCount(h) != 0)
        fail(QStringLiteral("Wzorzec pliku BudżetST zawiera już wiersze: ") + dbfPath);

    auto field = [&](const char* name, bool required = true) {
        const int i = DBFGetFieldIndex(h, name);
        if (i < 0 && required)
            fail(QStringLiteral("Wzorzec pliku BudżetST nie ma kolumny %1.").arg(QString::fromLatin1(name)));
        return i;
    };
    // Columns are looked up before the first row, so a template that lacks one fails before
    // anything is written.
    const int fRegon = field("REGON"), fWk = field("WK"), fPk = field("PK"), fGk = field("GK"), fGt = field("GT"),
              fPt = field("PT"), fRok = field("ROK"), fKw = field("KWARTAL"), fDat = field("DAT_SKW"),
              fDzial = field("DZIAL"), fRozdzial = field("ROZDZIAL"), fPar = field("PAR"), fStatus = field("STATUS"),
              fR1 = field("R1"), fR10 = field("R10"), fR4 = field("R4"), fR9 = field("R9");
    // For incomes the index -1 makes put skip these two columns, and the template need not have
    // them.
    const int fR11 = in.outlays ? field("R11") : -1, fR12 = in.outlays ? field("R12") : -1;

    const QString& jst = app.ownerData.jstCode;
    const QString year = QString::number(in.year);
    const int quarter = quarterNumber(in.quarter);

    // Writes the field's bytes directly, already padded to the column's width: numbers
    // right-aligned, other types left-aligned. Text that is too wide throws and is not cut.
    auto put = [&](int row, int f, const QString& text) {
        if (f < 0)
            return;
        const char type = DBFGetNativeFieldType(h, f);
        int width = 0, decimals = 0;
        char name[12] = {0};
        DBFGetFieldInfo(h, f, name, &width, &decimals);
        QByteArray bytes;
        if (type == 'N' || type == 'F') {
            bytes = numberField(text, width, QString::fromLatin1(name));
        } else {
            if (text.size() > width)
                fail(QStringLiteral("Wartość %1 nie mieści się w kolumnie %2 pliku BudżetST.").arg(text, QString::fromLatin1(name)));
            bytes = text.toLatin1().leftJustified(width, ' ');
        }
        if (!DBFWriteAttributeDirectly(h, row, f, const_cast<char*>(bytes.constData())))
            fail(QStringLiteral("Nie można zapisać wiersza pliku ") + dbfPath);
    };
    // Integer division loses nothing here, since the amounts are whole złoty after rounding:
    // 120000 units give 12.
    auto whole = [](Currency c) { return QString::number(c.units() / Currency::Scale); };

    // Writing at an index equal to the record count appends a record, so row has to grow by one
    // without gaps.
    int row = 0;
    for (const FileRow& r : rows) {
        put(row, fRegon, app.ownerData.regon);
        // The jst code is split by position: 1234567 gives 12, 34, 56 and 7.
        put(row, fWk, mid(jst, 0, 2));
        put(row, fPk, mid(jst, 2, 2));
        put(row, fGk, mid(jst, 4, 2));
        put(row, fGt, mid(jst, 6, 1));
        put(row, fPt, QString::number(app.ownerData.jstType));
        put(row, fRok, mid(year, 2, 2));
        put(row, fKw, QString::number(quarter));
        put(row, fDat, in.genDate.toString(QStringLiteral("yyyy-MM-dd")));
        put(row, fDzial, r.dzial);
        put(row, fRozdzial, r.rozdzial);
        put(row, fPar, r.par);
        put(row, fStatus, QString::number(r.status));
        put(row, fR1, whole(r.r1));
        put(row, fR10, QStringLiteral("0"));
        put(row, fR4, whole(r.r4));
        put(row, fR11, QStringLiteral("0"));
        put(row, fR12, QStringLiteral("0"));
        put(row, fR9, QStringLiteral("0"));
        ++row;
    }
}

Outcome ExportToST(AppState& app, WaitPanel& panel, const ExportInput& in, QString* writtenFile)
{
    if (app.ownerData.jstCode.isEmpty() || app.ownerData.regon.isEmpty())
        return Outcome::NoOwner;
    const int quarter = quarterNumber(in.quarter);
    const QDate cutOff = cutOffDate(quarter, in.year);
    const QString base = fileBaseName(app, in.outlays, in.year, quarter);
    const QString folder = QDir(in.path).absolutePath();
    const QString templateBase = QDir(app.programFolder).filePath(in.outlays ? QStringLiteral("Wst") : QStringLiteral("Dst"));
    // Checked before the work table is filled, so a missing template stops the export without
    // leaving rows behind.
    for (const QString& t : {templateBase + QStringLiteral(".tem"), templateBase + QStringLiteral(".dbt")})
        if (!QFileInfo(t).isFile())
            fail(QStringLiteral("Brak wzorca pliku BudżetST: ") + t);

    // The work table on a connection of the export's own.
    db::Connection c;
    c.open(app.dataConnectionString);
    if (!modAccountingBase::createTempTable(app, panel, c, in.outlays ? -1 : 0, false)) {
        // What was read is no quarter's report: the rows go with the export.
        c.execute(DeleteSessionRows, {app.sessionId});
        c.close();
        return Outcome::NotRead;
    }
    const std::vector<Position> summed = sumWorkTable(c, app.sessionId, cutOff);
    if (summed.empty())
        return Outcome::NoData;
    const std::vector<FileRow> rows = fileRows(roundLevels(summed), in.outlays, in.year);

    // Built under a name of its own and put in place only when complete, so that a failure
    // leaves no half file and never replaces an earlier export.
    const QString tmpBase = QDir(folder).filePath(QStringLiteral("~") + base);
    const QString dbf = QDir(folder).filePath(base + QStringLiteral(".dbf"));
    const QString dbt = QDir(folder).filePath(base + QStringLiteral(".dbt"));
    auto removeTemp = [&] {
        QFile::remove(tmpBase + QStringLiteral(".dbf"));
        QFile::remove(tmpBase + QStringLiteral(".dbt"));
    };
    // QFile::copy does not overwrite, so files left by an interrupted run have to go first.
    removeTemp();
    try {
        if (!QFile::copy(templateBase + QStringLiteral(".tem"), tmpBase + QStringLiteral(".dbf")) ||
            !QFile::copy(templateBase + QStringLiteral(".dbt"), tmpBase + QStringLiteral(".dbt")))
            fail(QStringLiteral("Nie można zapisać pliku w folderze ") + folder);
        // QFile::copy passes on the template's permissions; a read-only template would otherwise
        // keep writeRows from opening the copy for update.
        QFile::setPermissions(tmpBase + QStringLiteral(".dbf"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        QFile::setPermissions(tmpBase + QStringLiteral(".dbt"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        writeRows(tmpBase + QStringLiteral(".dbf"), app, in, rows);
        // The .dbf moves last, so the .dbt is already in place when it appears under its final
        // name. QFile::rename does not overwrite, hence the removal of an earlier file first.
        for (const auto& [from, to] : {std::pair{tmpBase + QStringLiteral(".dbt"), dbt}, std::pair{tmpBase + QStringLiteral(".dbf"), dbf}}) {
            if (QFile::exists(to) && !QFile::remove(to))
                fail(QStringLiteral("Nie można zastąpić pliku ") + to);
            if (!QFile::rename(from, to))
                fail(QStringLiteral("Nie można zapisać pliku ") + to);
        }
    } catch (...) {
        removeTemp();
        throw;
    }
    c.execute(DeleteSessionRows, {app.sessionId});
    c.close();
    // writtenFile may be null; it is set only when the export is complete.
    if (writtenFile)
        *writtenFile = dbf;
    return Outcome::Done;
}

}  // namespace st
