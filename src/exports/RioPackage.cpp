/*
 * Builds the zipped XML package of one resolution and the texts of the mail that carries it.
 * createXML drives the package: daneXml reads the resolution's entries through the application's
 * connection, getFileName takes the next counter value and makes the archive's name, and that name
 * also goes into the zip password. The mail functions format text from the owner's data and the
 * same PackageInput, while the mail settings come from the registry. Failures of the counter, the
 * file or the zip are thrown as std::runtime_error with a Polish message.
 */
#include "exports/RioPackage.h"

#include "exports/bill.h"
#include "library/AppState.h"
#include "library/Dictionaries.h"
#include "library/RioUtils.h"
#include "platform/clock/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/registry/RegistryHelper.h"
#include "platform/zip/Zip.h"
#include "text/modTX.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <stdexcept>

namespace rio {

namespace {

// %1 and %2 are the classification tables, filled in by daneXml; the bill id is bound. The sort
// order carries the XML structure: daneXml opens and closes elements where a value changes, so
// outlays must precede incomes and the rows of one sub_symbol must stand together.
const QString EntriesOfBill = QStringLiteral(
    "SELECT %2.par_outlays, %1.sub_symbol, %2.par_symbol, billEntries.ent_sufix, billEntries.ent_value_own, "
    "billEntries.ent_value_del, billEntries.ent_value_agr "
    "FROM (billEntries INNER JOIN %1 ON billEntries.ent_sub = %1.sub_id) "
    "INNER JOIN %2 ON billEntries.ent_par = %2.par_id "
    "WHERE billEntries.ent_bill = ? ORDER BY %2.par_outlays, %1.sub_symbol, %2.par_symbol");
const QString PrzychOfBill = QStringLiteral(
    "SELECT paragraphsPrzych.parp_outlay, paragraphsPrzych.parp_symbol, przychItems.pitm_value "
    "FROM przychItems INNER JOIN paragraphsPrzych ON przychItems.pitm_par = paragraphsPrzych.parp_id "
    "WHERE przychItems.pitm_bill = ? ORDER BY paragraphsPrzych.parp_outlay, paragraphsPrzych.parp_symbol");
const QString CounterValue = QStringLiteral("SELECT prop_value FROM properties WHERE prop_name = ?");
const QString SetCounter = QStringLiteral("UPDATE properties SET prop_value = ? WHERE prop_name = ?");
const QString CounterName = QStringLiteral("numberOfRioExports");

const char* const MailboxKeys = "0123456789ABCDEF";

// A table name cannot be a bound parameter and goes into the SQL text itself, so only names that
// isClassificationTable accepts get that far.
QString checked(const QString& table)
{
    if (!isClassificationTable(table))
        throw std::invalid_argument("unknown classification table: " + table.toStdString());
    return table;
}

QString iso(QDate d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// A text for a one-line field: line breaks and other control characters become blanks.
QString oneLine(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u' ';
    return out;
}

QString folderPath(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name);
}

void fail(const QString& reason)
{
    throw std::runtime_error(reason.toStdString());
}

QString htmlEscaped(const QString& s)
{
    return s.toHtmlEscaped();
}

}  // namespace

bool isValidJstCode(const QString& code)
{
    if (code.size() != 7)
        return false;
    for (QChar c : code)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Writes the elements in one forward pass, so every writeStartElement needs its writeEndElement on
// each path; writeEndElement closes whichever element was opened last. Without writeStartDocument
// there is no XML declaration.
QByteArray daneXml(AppState& app, const PackageInput& in, const QString& exportGuid, QDate created)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartElement(QStringLiteral("Jednostka"));
    w.writeTextElement(QStringLiteral("nazwa"), app.ownerData.name);
    w.writeTextElement(QStringLiteral("Version"), QStringLiteral("1"));
    w.writeTextElement(QStringLiteral("Created"), iso(created));
    w.writeTextElement(QStringLiteral("kod"), app.ownerData.jstCode);
    w.writeTextElement(QStringLiteral("mail"), in.returnAddress);
    w.writeTextElement(QStringLiteral("uwagi"), in.remarks);
    w.writeStartElement(QStringLiteral("Uchwała"));
    w.writeTextElement(QStringLiteral("Numer"), in.number);
    w.writeTextElement(QStringLiteral("Data"), iso(in.date.toDate()));
    w.writeTextElement(QStringLiteral("Rok"), QString::number(app.currentBudgetYear));
    w.writeTextElement(QStringLiteral("GUID"), exportGuid);
    w.writeTextElement(QStringLiteral("Podjęta_przez"), in.organ);

    // Outlays come first (par_outlays -1); the first income entry opens "Dochody".
    w.writeStartElement(QStringLiteral("Wydatki"));
    {
        // The inner block destroys the recordset before the next query opens on the same
        // connection.
        db::Recordset rs = app.dataConnection->openRecordset(
            EntriesOfBill.arg(checked(app.tableSubFunctions), checked(app.tableParagraphs)),
            db::CursorType::ForwardOnly, {in.billId});
        db::Field outlays = rs["par_outlays"], sub = rs["sub_symbol"], par = rs["par_symbol"], sufix = rs["ent_sufix"],
                  own = rs["ent_value_own"], del = rs["ent_value_del"], agr = rs["ent_value_agr"];
        bool inIncomes = false;
        bool rozdzialOpen = false;
        QString lastSub;
        for (; !rs.eof(); rs.moveNext()) {
            // Runs at most once, at the first income row, and closes an open R element before
            // Wydatki. If the first row is already an income, Wydatki stays empty; if there is no
            // income, no Dochody element is written.
            if (!inIncomes && !outlays.toBool()) {
                if (rozdzialOpen)
                    w.writeEndElement();
                w.writeEndElement();  // Wydatki
                w.writeStartElement(QStringLiteral("Dochody"));
                inIncomes = true;
                // Outlays may end and incomes begin with the same sub_symbol; resetting the flag
                // makes that symbol open a new R element under Dochody.
                rozdzialOpen = false;
                lastSub.clear();
            }
            const QString subSymbol = sub.toString();
            if (!rozdzialOpen || subSymbol != lastSub) {
                if (rozdzialOpen)
                    w.writeEndElement();
                // The letter is needed because an XML element name may not start with a digit.
                w.writeStartElement(QStringLiteral("R") + subSymbol);
                rozdzialOpen = true;
                lastSub = subSymbol;
            }
            // Symbol 4010 with suffix 0 becomes the element P40100.
            w.writeStartElement(QStringLiteral("P") + par.toString() + QString::number(sufix.toLong()));
            w.writeStartElement(QStringLiteral("plan"));
            const std::pair<const char*, Currency> amounts[] = {
                {"Własne", own.toCurrency()}, {"Zlecone", del.toCurrency()}, {"Porozumienia", agr.toCurrency()}};
            // Zero amounts are left out, so a position with three zeros still appears, with an
            // empty plan.
            for (const auto& [name, amount] : amounts)
                if (!amount.isZero())
                    w.writeTextElement(QString::fromUtf8(name), billAmountText(amount));
            w.writeEndElement();  // plan
            w.writeEndElement();  // P
        }
        if (rozdzialOpen)
            w.writeEndElement();
        w.writeEndElement();  // Wydatki or Dochody
    }

    w.writeStartElement(QStringLiteral("Rozchody"));
    {
        db::Recordset rs = app.dataConnection->openRecordset(PrzychOfBill, db::CursorType::ForwardOnly, {in.billId});
        db::Field outlay = rs["parp_outlay"], symbol = rs["parp_symbol"], value = rs["pitm_value"];
        bool inRevenues = false;
        for (; !rs.eof(); rs.moveNext()) {
            // The same single switch as above, without the R level. It relies on PrzychOfBill
            // sorting the rows with parp_outlay true to the front.
            if (!inRevenues && !outlay.toBool()) {
                w.writeEndElement();  // Rozchody
                w.writeStartElement(QStringLiteral("Przychody"));
                inRevenues = true;
            }
            w.writeStartElement(QStringLiteral("P") + symbol.toString());
            w.writeStartElement(QStringLiteral("plan"));
            const Currency amount = value.toCurrency();
            if (!amount.isZero())
                w.writeTextElement(QStringLiteral("Value"), billAmountText(amount));
            w.writeEndElement();
            w.writeEndElement();
        }
        w.writeEndElement();  // Rozchody or Przychody
    }
    w.writeEndElement();  // Uchwała
    w.writeEndElement();  // Jednostka
    return out;
}

// The name is built from the new counter value, not the stored one: with jst code 1234567 and a
// stored 6 the name ends in 345607.zip, and after 99 the next is 00.
QString getFileName(AppState& app)
{
    db::Connection& c = *app.dataConnection;
    int next = 0;
    db::wholeOrNothing(c, [&] {
        const db::Value stored = c.scalar(CounterValue, {CounterName});
        if (stored.isNull())
            fail(QStringLiteral("Brak licznika wysłanych uchwał (numberOfRioExports) w bazie danych."));
        bool ok = false;
        const QString text = stored.toString().trimmed();
        const int value = text.toInt(&ok);
        // toInt also accepts a leading sign, so the first character must be a digit as well; the
        // empty check comes first because front() needs a character.
        if (!ok || text.isEmpty() || !text.front().isDigit())
            fail(QStringLiteral("Licznik wysłanych uchwał ma nieprawidłową wartość: ") + text);
        next = value > 98 ? 0 : value + 1;
        c.execute(SetCounter, {QString::number(next), CounterName});
    });
    // Set after the transaction has returned, so the count in memory does not run ahead of the
    // database.
    app.rioExportCount = std::int16_t(next);
    return QStringLiteral("B") + app.ownerData.voivodeship + app.ownerData.jstCode.mid(2, 4) +
           QStringLiteral("%1").arg(int(app.rioExportCount), 2, 10, QChar(u'0')) + QStringLiteral(".zip");
}

// oneLine runs over the finished text, so a line break in the number, organ or address cannot
// split the comment. commentId is separate from the export GUID: createXML makes a new one for it.
QString archiveComment(const AppState& app, const PackageInput& in, QDate created, const QString& commentId)
{
    return oneLine(QStringLiteral("JST:") + app.ownerData.jstCode + QStringLiteral(", NUMER:") + in.number +
                   QStringLiteral(", DATA:") + iso(in.date.toDate()) + QStringLiteral(", Stworzono dnia:") + iso(created) +
                   QStringLiteral(", TYP:") + in.organ + QStringLiteral(", ID:") + commentId +
                   QStringLiteral(", returnAddress:") + in.returnAddress);
}

QString createXML(AppState& app, const PackageInput& in, const QString& exportGuid)
{
    // Read once, so that dane.xml and the archive comment carry the same date even when the run
    // passes midnight.
    const QDate today = Clock::today();
    const QByteArray xml = daneXml(app, in, exportGuid, today);
    // Called after daneXml, so a failure while reading the entries does not use up a number.
    const QString name = getFileName(app);
    const QString folder = app.userFolder;
    QDir().mkpath(folder);
    const QString xmlPath = folderPath(folder, QStringLiteral("dane.xml"));
    QSaveFile file(xmlPath);
    // QSaveFile writes to a temporary file and puts it under the final name on commit, so commit
    // must succeed before the zip step reads dane.xml.
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size() || !file.commit())
        fail(QStringLiteral("Nie można zapisać pliku ") + xmlPath);
    const QString archive = folderPath(folder, name);
    const QString comment = archiveComment(app, in, today, modTX::newGuidString());
    const int zipped = zipfile::create(archive, {xmlPath}, comment, modLibrary::getPass(name));
    if (zipped != zipfile::Ok)
        fail(QStringLiteral("Nie można utworzyć archiwum ") + archive + QStringLiteral(" (kod %1)").arg(zipped));
    return archive;
}

QString defaultMessageMarker()
{
    return QStringLiteral("5E0A3C917B24D6F8E1A94C7B3D2F6085");
}

// A marker that is not exactly 32 characters of 0-9 and A-F is replaced by the default; lower-case
// letters do not count. The accepted shape cannot contain "-->", so it cannot end the HTML comment
// in which htmlBody places it.
MailSettings readMailSettings()
{
    RegistryHelper reg;
    MailSettings s;
    s.server = reg.read(QStringLiteral("rioSmtpServer")).trimmed();
    s.caFile = reg.read(QStringLiteral("rioSmtpCaFile")).trimmed();
    s.marker = reg.read(QStringLiteral("rioMessageMarker")).trimmed();
    bool hex = s.marker.size() == 32;
    for (QChar c : s.marker)
        hex = hex && ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'));
    if (!hex)
        s.marker = defaultMessageMarker();
    return s;
}

// A single character 0-9 or A-F selects its own value, such as rioMailboxA; anything else, an
// empty or lower-case text included, selects the fallback. The size test comes first because
// front() needs a character.
QString MailSettings::mailboxFor(const QString& voivodeship) const
{
    RegistryHelper reg;
    if (voivodeship.size() == 1 && QByteArray(MailboxKeys).contains(char(voivodeship.front().unicode() & 0x7f)) &&
        voivodeship.front().unicode() < 0x80)
        return reg.read(QStringLiteral("rioMailbox") + voivodeship).trimmed();
    return reg.read(QStringLiteral("rioFallbackMailbox")).trimmed();
}

QString subject(const AppState& app, const QString& number)
{
    return QStringLiteral("Wintaro, jst:") + app.ownerData.jstCode + QStringLiteral(", uchwala: ") + number;
}

QString plainBody(const AppState& app, const PackageInput& in, QDate today)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Dane przesłane z programu Wintaro 4.0") + crlf + QStringLiteral("Jednostka:") + app.ownerData.name +
           crlf + QStringLiteral("JST:") + app.ownerData.jstCode + crlf + QStringLiteral("Numer uchwały:") + in.number + crlf +
           QStringLiteral("Data uchwały:") + iso(in.date.toDate()) + crlf + QStringLiteral("Data wysłania:") + iso(today) +
           crlf + QStringLiteral("Potwierdzenie wysłano na adres: ") + in.returnAddress + crlf + QStringLiteral("Uwagi:") +
           in.remarks;
}

// The marker and GUID stand at the front as HTML comments, which a mail reader does not display.
// Dates go in unescaped, since iso yields digits and hyphens or, for an invalid date, an empty
// text.
QString htmlBody(const AppState& app, const PackageInput& in, QDate today, const QString& marker,
                 const QString& exportGuid)
{
    const QString address = htmlEscaped(in.returnAddress);
    return QStringLiteral("<!--") + marker + QStringLiteral("-->") + QStringLiteral("<!--GUID=") + exportGuid +
           QStringLiteral("-->") + QStringLiteral("Dane przesłane z programu Wintaro 4.0<br>") +
           QStringLiteral("Jednostka: <b> ") + htmlEscaped(app.ownerData.name) + QStringLiteral("</b><br>") +
           QStringLiteral("JST: <b>") + htmlEscaped(app.ownerData.jstCode) + QStringLiteral("</b><br>") +
           QStringLiteral("Numer uchwały: <b>") + htmlEscaped(in.number) + QStringLiteral("</b><br>") +
           QStringLiteral("Data uchwały: <b>") + iso(in.date.toDate()) + QStringLiteral("</b><br>") +
           QStringLiteral("Data wysłania: <b>") + iso(today) + QStringLiteral("</b><br>") +
           QStringLiteral("Potwierdzenie wysłano na adres: <b><A href='mailto:") + address + QStringLiteral("'>") + address +
           QStringLiteral("</A></b><br>") + QStringLiteral("Uwagi: <b>") + htmlEscaped(in.remarks) + QStringLiteral("</b>");
}

}  // namespace rio
