/*
 * Reads dBASE tables through shapelib and copies them into temporary SQLite tables. Opening a
 * Table first holds the header against the field descriptors and the file size, then lets shapelib
 * read the file from memory through replaced file hooks. For each record one routine turns a
 * field's raw bytes into a small tagged cell, by the field's type and use, and both the bulk load
 * and the single-record reader work from that cell. Uses and kept fields must be set before
 * records are bound. The load runs inside a savepoint, so a refused value leaves an earlier copy
 * in place.
 */
#include "platform/db/Dbase.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SqliteUtil.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <cstring>
#include <shapefil.h>

namespace db::dbase {

namespace {

// shapelib reports through a hook that prints; our own errors name the file instead.
void quiet(const char*) {}

// The table is read into memory once: shapelib seeks and reads per record, and through a
// stdio stream every seek throws the buffer away, so a plain file costs a system call a row.
struct MemoryFile {
    QByteArray data;
    qint64 pos = 0;
};

// The handle given to shapelib is really a MemoryFile pointer, freed in memClose. Null, for a
// writing mode or a file that cannot be opened, tells shapelib that the open failed.
SAFile memOpen(const char* filename, const char* access)
{
    if (std::strchr(access, 'w') || std::strchr(access, 'a') || std::strchr(access, '+'))
        return nullptr;
    QFile f(QFile::decodeName(filename));
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    auto* m = new MemoryFile{f.readAll(), 0};
    return reinterpret_cast<SAFile>(m);
}

// Follows fread in counting whole items, not bytes. With 10 bytes left, size 4 and nmemb 3 it
// copies 2 items, moves pos by 8 and returns 2, which the caller sees as a short read.
SAOffset memRead(void* p, SAOffset size, SAOffset nmemb, SAFile file)
{
    auto* m = reinterpret_cast<MemoryFile*>(file);
    // A zero size would be a division by zero two lines further on.
    if (size == 0)
        return 0;
    const qint64 left = std::max<qint64>(0, m->data.size() - m->pos);
    const SAOffset count = std::min<SAOffset>(nmemb, SAOffset(left) / size);
    std::memcpy(p, m->data.constData() + m->pos, count * size);
    m->pos += qint64(count * size);
    return count;
}

SAOffset memWrite(void*, SAOffset, SAOffset, SAFile) { return 0; }

// The position is not held to the data: a seek past the end reports success, and memRead then
// finds zero bytes left and returns 0.
SAOffset memSeek(SAFile file, SAOffset offset, int whence)
{
    auto* m = reinterpret_cast<MemoryFile*>(file);
    qint64 base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? m->data.size() : 0;
    m->pos = base + qint64(offset);
    return 0;
}

SAOffset memTell(SAFile file) { return SAOffset(reinterpret_cast<MemoryFile*>(file)->pos); }
int memFlush(SAFile) { return 0; }
int memClose(SAFile file)
{
    delete reinterpret_cast<MemoryFile*>(file);
    return 0;
}
int memRemove(const char*) { return -1; }

// Bytes below 0x80 mean the same in Latin-1 and in code page 1250, so plain text skips the
// decoder; the first byte above that sends the whole text through it.
QString cp1250(QStringDecoder& decode, const char* p, int n)
{
    for (int i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return decode(QByteArrayView(p, n));
    return QString::fromLatin1(p, n);
}

// The stored text without trailing blanks (and NULs); leading blanks stay.
int trimmedLength(const char* p, int n)
{
    // Stops at n == 0, so a field of nothing but blanks or NULs gives length 0, which isBlank and
    // cell take for an empty value.
    while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0'))
        --n;
    return n;
}

bool isBlank(const char* p, int n) { return trimmedLength(p, n) == 0; }

// "  -123.4500" read from its digits to ten-thousandths (scale 4) or to a whole number
// (scale 0); further decimals round half away from zero. False for anything but an
// optional sign, digits and one point or comma, or a value out of range.
bool parseScaled(const char* p, int n, int scale, std::int64_t& units)
{
    // Units per whole: 10000 for amounts, 1 for whole numbers. The result is always an integer, so
    // no binary rounding can enter.
    const std::int64_t factor = scale == 4 ? Currency::Scale : 1;
    int i = 0;
    while (i < n && p[i] == ' ')
        ++i;
    n = trimmedLength(p, n);
    if (i >= n)
        return false;
    bool negative = false;
    if (p[i] == '-' || p[i] == '+') {
        negative = p[i] == '-';
        ++i;
    }
    std::int64_t whole = 0;
    std::int64_t frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    bool point = false;
    bool digits = false;
    for (; i < n; ++i) {
        const char ch = p[i];
        if (ch >= '0' && ch <= '9') {
            digits = true;
            if (!point) {
                // Tested before the digit is added. The 9 leaves room for the largest next digit,
                // and dividing by factor leaves room for the later scaling, so neither this step
                // nor the final sum can overflow.
                if (whole > (INT64_MAX / factor - 9) / 10)
                    return false;
                whole = whole * 10 + (ch - '0');
            } else if (fracDigits < scale) {
                frac = frac * 10 + (ch - '0');
                ++fracDigits;
            } else if (fracDigits == scale) {
                // Only the first digit past the scale decides the rounding: at scale 4, "1.23455"
                // rounds up to 12346, while "1.234549" stays 12345. Raising fracDigits once more
                // makes later digits count for nothing, though they must still be digits.
                roundUp = ch >= '5';
                ++fracDigits;
            }
        } else if ((ch == '.' || ch == ',') && !point) {
            // A second point or comma fails the condition above and falls to the refusal below, so
            // "1.234,50" is not a number.
            point = true;
        } else {
            return false;
        }
    }
    if (!digits)
        return false;
    // Fills up missing decimals: "1.5" at scale 4 has frac 5 after one digit and becomes 5000. The
    // min is needed because fracDigits may stand at scale + 1 after a rounding digit.
    for (int k = std::min(fracDigits, scale); k < scale; ++k)
        frac *= 10;
    // The rounding unit may carry into the whole part: "0.99996" gives 0 + 9999 + 1 = 10000, that
    // is 1.0000. The sign is applied afterwards, which is what makes halves round away from zero.
    units = whole * factor + frac + (roundUp ? 1 : 0);
    if (negative)
        units = -units;
    return true;
}

// Takes the first eight characters as year, month and day: "20240229" gives 2024, 2 and 29.
// "20230229" consists of digits too, but QDate finds no such day and the result is false, with
// days left untouched.
bool parseDate(const char* p, int n, double& days)
{
    if (n < 8)
        return false;
    int v[8];
    for (int k = 0; k < 8; ++k) {
        if (p[k] < '0' || p[k] > '9')
            return false;
        v[k] = p[k] - '0';
    }
    const QDate date(v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3], v[4] * 10 + v[5], v[6] * 10 + v[7]);
    if (!date.isValid())
        return false;
    days = JetDate::fromDate(date).days();
    return true;
}

// Bad is kept apart from Null so that cell can refuse a damaged value in a field the reader asked
// for, and let it pass as Null in one nobody asked for.
enum class Read { Null, Value, Bad };

// Writers leave a number that is none blank or as asterisks, a date as blanks or zeros.
bool allOf(const char* p, int n, char ch)
{
    for (int k = 0; k < n; ++k)
        if (p[k] != ch)
            return false;
    return n > 0;
}

// A NUL inside a number is a damaged or half-written value, never padding: read as blank it
// would drop the booking or make it zero in silence.
Read readNumber(char type, const char* p, int n, int scale, std::int64_t& units)
{
    // This test has to come before isBlank, which counts NULs as blanks and would answer Null for
    // a field full of them.
    if (std::memchr(p, '\0', size_t(n)))
        return Read::Bad;
    // Asterisks stand for no value only in numeric fields. In a C field read as an amount, "****"
    // goes on to parseScaled and comes back as Bad.
    if (isBlank(p, n) || (type != 'C' && allOf(p, n, '*')))
        return Read::Null;
    return parseScaled(p, n, scale, units) ? Read::Value : Read::Bad;
}

// Zeros are some writers' "no date"; where the reader needs the date they are no date at all.
Read readDate(const char* p, int n, bool needed, double& days)
{
    if (isBlank(p, n))
        return Read::Null;
    if (allOf(p, n, '0'))
        return needed ? Read::Bad : Read::Null;
    return parseDate(p, n, days) ? Read::Value : Read::Bad;
}

QString tableFileError(const QString& path)
{
    return QStringLiteral("Plik %1 nie jest prawidłową tabelą dBASE lub jest uszkodzony.").arg(QDir::toNativeSeparators(path));
}

[[noreturn]] void damaged(const QString& path, const QString& why)
{
    // The native number 0 keeps connectionLost() false, so a damaged table file is not mistaken
    // for a lost database connection.
    throw DbError(err::NotADatabase, 0,
                  QStringLiteral("Plik %1 nie jest prawidłową tabelą dBASE lub jest uszkodzony: %2.")
                      .arg(QDir::toNativeSeparators(path), why));
}

// A plain char may be signed; without the cast a byte of 0xF0 could widen to -16 and spoil the
// lengths and counts put together from it.
unsigned byteAt(const QByteArray& b, qsizetype i) { return static_cast<unsigned char>(b[i]); }

// What stands between the descriptors' end mark and the first record: nothing, or the NULs
// some writers pad with. A header one byte too long takes the first record's deletion mark
// instead, and every record would be read one byte shifted.
bool onlyPaddingAfter(const QByteArray& descriptors, int fields)
{
    // Starts one byte behind the end mark. With 3 fields the mark stands at index 96, so the bytes
    // from 97 on must all be NUL.
    for (qsizetype i = 32 * qsizetype(fields) + 1; i < descriptors.size(); ++i)
        if (descriptors[i] != '\0')
            return false;
    return true;
}

// The header read as the table reader reads it, held against its field descriptors and the
// file's size, so that no record is read from outside the file and none is left unread.
void checkHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(err::NotADatabase, 0, tableFileError(path));
    const qint64 size = file.size();
    const QByteArray head = file.read(32);
    if (head.size() < 32)
        throw DbError(err::NotADatabase, 0, tableFileError(path));
    // The header's numbers are stored low byte first: bytes 0x10 0x27 0x00 0x00 make 10000
    // records. Widening to 64 bits before the shifts keeps a count with its top bit set positive.
    const qint64 records = qint64(byteAt(head, 4)) | qint64(byteAt(head, 5)) << 8 | qint64(byteAt(head, 6)) << 16 |
                           qint64(byteAt(head, 7)) << 24;
    const int headerLength = int(byteAt(head, 8) | byteAt(head, 9) << 8);
    const int recordLength = int(byteAt(head, 10) | byteAt(head, 11) << 8);
    // 33 is the smallest header there can be: the 32 fixed bytes and the end mark, with no
    // descriptors.
    if (headerLength < 33 || headerLength > size)
        damaged(path, QStringLiteral("długość nagłówka (%1 bajtów) nie zgadza się z rozmiarem pliku (%2 bajtów)")
                          .arg(headerLength)
                          .arg(size));
    const QByteArray descriptors = file.read(headerLength - 32);
    int fields = 0;
    while (32 * fields < descriptors.size() && byteAt(descriptors, 32 * fields) != 0x0D)
        ++fields;
    // The fields counted up to the 0x0D mark must equal the count that follows from the header
    // length. For 3 fields the length is 32 + 96 + 1 = 129, and (129 - 32) / 32 is 3 again. The
    // first condition catches descriptors that run out before any mark.
    if (32 * fields >= descriptors.size() || (headerLength - 32) / 32 != fields || !onlyPaddingAfter(descriptors, fields))
        damaged(path, QStringLiteral("długość nagłówka (%1 bajtów) nie zgadza się z opisem pól").arg(headerLength));
    int widths = 1;  // the deletion mark
    for (int i = 0; i < fields; ++i) {
        const QByteArray d = descriptors.mid(32 * i, 32);
        if (d.size() < 32)
            damaged(path, QStringLiteral("opis pola %1 jest niepełny").arg(i + 1));
        // The name is padded with NULs to 11 bytes; passing it as a C string cuts it at the first
        // one.
        const QString name = QString::fromLatin1(d.left(11).constData()).trimmed();
        const char type = d[11];
        // In N and F fields byte 17 holds the decimals, so byte 16 alone is the width. For other
        // types the two bytes are read as one number: 44 and 1 make 300.
        const int width = type == 'N' || type == 'F' ? int(byteAt(d, 16)) : int(byteAt(d, 16) | byteAt(d, 17) << 8);
        if (width == 0 || (type == 'D' && width != 8))
            damaged(path, QStringLiteral("pole %1 (typu %2) ma szerokość %3").arg(name, QString(QLatin1Char(type))).arg(width));
        widths += width;
    }
    if (fields == 0 || widths != recordLength)
        damaged(path, QStringLiteral("długość rekordu (%1 bajtów) nie zgadza się z szerokościami pól (razem %2 bajtów)")
                          .arg(recordLength)
                          .arg(widths));
    // One end-of-file mark may follow the last record; nothing else may.
    const qint64 expected = headerLength + records * recordLength;
    // With a header of 129 bytes and 10 records of 25, the size must be 379, or 380 when the last
    // byte is 0x1A. A shorter file has lost records; a longer one holds data the header does not
    // count.
    bool agrees = size == expected;
    if (size == expected + 1) {
        char mark = 0;
        agrees = file.seek(expected) && file.getChar(&mark) && mark == 0x1A;
    }
    if (!agrees)
        damaged(path, QStringLiteral("liczba rekordów w nagłówku (%1) nie zgadza się z rozmiarem pliku "
                                     "(%2 bajtów danych po nagłówku, rekord ma %3 bajtów)")
                          .arg(records)
                          .arg(size - headerLength)
                          .arg(recordLength));
}

}  // namespace

struct Table::Impl {
    DBFHandle h = nullptr;
    // One entry for each entry of fields_, counted from the start of the raw record, whose byte 0
    // is the deletion mark.
    std::vector<int> offsets;
    QStringDecoder decode{"windows-1250"};
    // Empty until setKept is called, which bindRecord takes to mean that every field is bound.
    std::vector<bool> kept;
    std::vector<Use> uses;
    // Also closes the file when the Table constructor throws after the open: ~Table does not run
    // then, but the finished member d is still destroyed. h stays null if the open itself failed.
    ~Impl()
    {
        if (h)
            DBFClose(h);
    }
};

Table::Table(const QString& path) : d(std::make_unique<Impl>()), path_(path)
{
    if (!QFileInfo(path).isFile())
        throw DbError(err::NoSuchTable, 0,
                      QStringLiteral("Nie można znaleźć pliku tabeli dBASE %1.").arg(QDir::toNativeSeparators(path)));
    // Has to come before DBFOpenLL, so that a header that does not add up is refused with its
    // exact reason before shapelib lays out its record buffer from it.
    checkHeader(path);
    SAHooks hooks;
    SASetupDefaultHooks(&hooks);
    hooks.FOpen = memOpen;
    hooks.FRead = memRead;
    hooks.FWrite = memWrite;
    hooks.FSeek = memSeek;
    hooks.FTell = memTell;
    hooks.FFlush = memFlush;
    hooks.FClose = memClose;
    hooks.Remove = memRemove;
    hooks.Error = quiet;
    d->h = DBFOpenLL(QFile::encodeName(path).constData(), "rb", &hooks);
    if (!d->h)
        throw DbError(err::NotADatabase, 0, tableFileError(path));
    const int n = DBFGetFieldCount(d->h);
    for (int i = 0; i < n; ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0, decimals = 0;
        DBFGetFieldInfo(d->h, i, name, &width, &decimals);
        fields_.push_back({QString::fromLatin1(name), DBFGetNativeFieldType(d->h, i), width, decimals});
        d->offsets.push_back(d->h->panFieldOffset[i]);
    }
    // A header whose fields run past the record length would read outside the buffer.
    for (int i = 0; i < n; ++i)
        if (d->offsets[i] < 0 || d->offsets[i] + fields_[i].width > d->h->nRecordLength)
            throw DbError(err::NotADatabase, 0, tableFileError(path));
}

Table::~Table() = default;

// The first match wins, so of two fields with the same name only the earlier one can be found this
// way.
int Table::fieldIndex(const QString& name) const
{
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Must hold one entry per field or be empty: bindRecord indexes it by field without checking its
// size.
void Table::setKept(const std::vector<bool>& kept) { d->kept = kept; }

int Table::recordCount() const { return DBFGetRecordCount(d->h); }

// Takes a record number counted from 0, while the messages count from 1. The returned pointer
// leads into shapelib's own record buffer and holds only until the next record is read.
const char* Table::rawRecord(int record)
{
    const char* raw = DBFReadTuple(d->h, record);
    if (!raw)
        throw DbError(err::DiskOrNetwork, 0,
                      QStringLiteral("Nie można odczytać rekordu %1 tabeli dBASE %2: plik jest uszkodzony lub niepełny.")
                          .arg(record + 1)
                          .arg(QDir::toNativeSeparators(path_)));
    // Every record begins with its deletion mark; anything else means the records are not
    // where the header says.
    if (raw[0] != ' ' && raw[0] != '*')
        throw DbError(err::NotADatabase, 0,
                      QStringLiteral("Plik %1 nie jest prawidłową tabelą dBASE lub jest uszkodzony: rekord %2 nie "
                                     "zaczyna się od znacznika usunięcia.")
                          .arg(QDir::toNativeSeparators(path_))
                          .arg(record + 1));
    return raw;
}

// Checks the types before any record is read, so a wrong field is refused even in an empty table.
// The uses are stored only after every check has passed; a throw leaves the earlier ones in force.
void Table::setUses(const std::vector<Use>& uses)
{
    for (size_t i = 0; i < fields_.size() && i < uses.size(); ++i) {
        const char type = fields_[i].type;
        const bool number = type == 'C' || type == 'N' || type == 'F';
        switch (uses[i]) {
        case Use::Any:
            break;
        case Use::Amount:
        case Use::Text:
            if (!number)
                throw DbError(err::TypeMismatch, 0,
                              QStringLiteral("Plik %1, pole %2: pole typu %3 nie może zawierać %4.")
                                  .arg(QDir::toNativeSeparators(path_), fields_[i].name, QString(QLatin1Char(type)),
                                       uses[i] == Use::Amount ? QStringLiteral("kwoty") : QStringLiteral("tekstu")));
            break;
        case Use::Date:
            if (type != 'D')
                throw DbError(err::TypeMismatch, 0,
                              QStringLiteral("Plik %1, pole %2: pole typu %3 nie może zawierać daty.")
                                  .arg(QDir::toNativeSeparators(path_), fields_[i].name, QString(QLatin1Char(type))));
            break;
        case Use::Required:
            // A memo, binary or other field would be read as empty in every record.
            if (!number && type != 'D' && type != 'L')
                throw DbError(err::TypeMismatch, 0,
                              QStringLiteral("Plik %1, pole %2: pola typu %3 program nie odczytuje.")
                                  .arg(QDir::toNativeSeparators(path_), fields_[i].name, QString(QLatin1Char(type))));
        }
    }
    d->uses = uses;
}

// Without setUses, or for a field beyond the list, the answer is Any, under which an unreadable
// number or date becomes Null instead of an error.
Use Table::useOf(size_t field) const { return field < d->uses.size() ? d->uses[field] : Use::Any; }

void Table::refuse(int record, size_t field, const char* p, QStringView what) const
{
    // The value as stored, but for its blanks around it; a NUL shows as the mark of an
    // unreadable character rather than cutting the message.
    int n = fields_[field].width;
    while (n > 0 && p[n - 1] == ' ')
        --n;
    int from = 0;
    while (from < n && p[from] == ' ')
        ++from;
    QString shown = d->decode(QByteArrayView(p + from, n - from));
    shown.replace(QChar(u'\0'), QChar(0xFFFD));
    throw DbError(err::TypeMismatch, 0,
                  QStringLiteral("Plik %1, rekord %2, pole %3: \"%4\" nie jest %5.")
                      .arg(QDir::toNativeSeparators(path_))
                      .arg(record + 1)
                      .arg(fields_[field].name, shown, what));
}

namespace {

// These words are in the instrumental case because they complete the sentence "nie jest ..." in
// refuse; a new one must be put in the same form.
const QString AmountWord = QStringLiteral("kwotą");
const QString DateWord = QStringLiteral("datą");
const QString NumberWord = QStringLiteral("liczbą");

}  // namespace

// One field's value as the file holds it, read by the field's use; the bulk load binds it,
// read() makes a Value of it.
struct Table::Cell {
    // Whole and Units share the member number, and only the kind tells them apart: 42 is the
    // number 42 as Whole, but 0.0042 as Units.
    enum Kind { Null, Whole, Units, Text, Date, Flag };
    Kind kind = Null;
    std::int64_t number = 0;  // a whole number, ten-thousandths, or a flag's -1/0
    double days = 0;
    // Points into the raw record and is not terminated by a NUL; use it with length, and before
    // the next record is read.
    const char* text = nullptr;
    int length = 0;
};

// The one place where stored bytes get their meaning, so that bindRecord and read cannot differ on
// a value. The kind starts as Null and changes only when something readable is found.
Table::Cell Table::cell(int record, size_t i, const char* p) const
{
    const int w = fields_[i].width;
    const char type = fields_[i].type;
    const Use use = useOf(i);
    Cell c;
    if (use == Use::Amount || type == 'N' || type == 'F') {
        const bool amount = use == Use::Amount;
        // A field without decimals stays a plain number unless it is read as an amount: "42" in
        // such a field gives Whole 42, but Units 420000 under Use::Amount. declaredType makes the
        // same choice for the column and must change together with this.
        const bool whole = !amount && fields_[i].decimals == 0;
        switch (readNumber(type, p, w, whole ? 0 : 4, c.number)) {
        case Read::Value:
            c.kind = whole ? Cell::Whole : Cell::Units;
            break;
        case Read::Bad:
            // With Use::Any the bad value is passed over and the cell stays Null; with any other
            // use refuse throws and the load ends.
            if (use != Use::Any)
                refuse(record, i, p, amount ? AmountWord : NumberWord);
            break;
        case Read::Null:
            break;
        }
        return c;
    }
    switch (type) {
    case 'C':
        // Only the length is cut, the start stays, so leading blanks remain and positions within
        // the text still match the stored field.
        c.length = trimmedLength(p, w);
        if (c.length) {
            c.kind = Cell::Text;
            c.text = p;
        }
        break;
    case 'D':
        switch (readDate(p, w, use != Use::Any, c.days)) {
        case Read::Value:
            c.kind = Cell::Date;
            break;
        case Read::Bad:
            if (use != Use::Any)
                refuse(record, i, p, DateWord);
            break;
        case Read::Null:
            break;
        }
        break;
    case 'L':
        // Blank and "?" mean that the flag was never set, and give Null. Any other character
        // outside T and Y, in either case, counts as false. True is -1, and read() needs only to
        // test for non-zero.
        if (!isBlank(p, w) && *p != '?') {
            c.kind = Cell::Flag;
            c.number = (*p == 'T' || *p == 't' || *p == 'Y' || *p == 'y') ? -1 : 0;
        }
        break;
    default:
        break;
    }
    return c;
}

// Returns false with nothing bound for a deleted record, so the caller must not run the statement
// then. Otherwise every kept field is bound, Nulls included, and no value of the previous record
// can remain in a parameter.
bool Table::bindRecord(int record, void* statement)
{
    auto* stmt = static_cast<sqlite3_stmt*>(statement);
    const char* raw = rawRecord(record);
    if (raw[0] == '*')
        return false;
    int bound = 0;
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (!d->kept.empty() && !d->kept[i])
            continue;
        // Parameters are counted over the kept fields only: if fields 0 and 2 are kept, field 2
        // goes to parameter 2. load writes its columns in this same order.
        const int pos = ++bound;
        const Cell c = cell(record, i, raw + d->offsets[i]);
        switch (c.kind) {
        case Cell::Null:
            sqlite3_bind_null(stmt, pos);
            break;
        case Cell::Whole:
        case Cell::Units:
            // Amounts go in as integer ten-thousandths, 12.50 as 125000; the column's declared
            // type is what marks them as currency.
            sqlite3_bind_int64(stmt, pos, c.number);
            break;
        case Cell::Flag:
            sqlite3_bind_int(stmt, pos, int(c.number));
            break;
        case Cell::Date:
            sqlite3_bind_double(stmt, pos, c.days);
            break;
        case Cell::Text: {
            // ASCII bytes are already valid UTF-8, so such text is bound straight from the record
            // without building a QString.
            bool ascii = true;
            for (int k = 0; k < c.length && ascii; ++k)
                ascii = static_cast<unsigned char>(c.text[k]) < 0x80;
            if (ascii) {
                sqlite3_bind_text(stmt, pos, c.text, c.length, SQLITE_TRANSIENT);
            } else {
                // The converted bytes live only to the end of this block, and the record buffer
                // only to the next read; SQLITE_TRANSIENT makes SQLite take its own copy in both
                // branches.
                const QByteArray utf8 = QString(d->decode(QByteArrayView(c.text, c.length))).toUtf8();
                sqlite3_bind_text(stmt, pos, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            }
            break;
        }
        }
    }
    return true;
}

// Gives one Value for every field and ignores the kept marks, so positions in out match fields().
// For a deleted record out is left empty.
bool Table::read(int record, std::vector<Value>& out)
{
    const char* raw = rawRecord(record);
    out.clear();
    if (raw[0] == '*')
        return false;
    for (size_t i = 0; i < fields_.size(); ++i) {
        const Cell c = cell(record, i, raw + d->offsets[i]);
        switch (c.kind) {
        case Cell::Null:
            out.emplace_back();
            break;
        case Cell::Whole:
            out.emplace_back(c.number);
            break;
        case Cell::Units:
            out.emplace_back(Currency::fromUnits(c.number));
            break;
        case Cell::Flag:
            out.emplace_back(c.number != 0);
            break;
        case Cell::Date:
            out.emplace_back(JetDate(c.days));
            break;
        case Cell::Text:
            out.emplace_back(cp1250(d->decode, c.text, c.length));
            break;
        }
    }
    return true;
}

// The backslashes are turned first because toNativeSeparators changes nothing on systems whose
// separator is "/"; there "dane\2023" would otherwise be one single name.
QString nativeFolder(const QString& folder)
{
    QString f = folder;
    f.replace(u'\\', u'/');
    return QDir::toNativeSeparators(f);
}

// Keeps the last separator, so that folderOf and fileNameOf joined together give the path back:
// "C:\dane\konta.dbf" splits into "C:\dane\" and "konta.dbf". A bare name has an empty folder.
QString folderOf(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return cut < 0 ? QString() : path.left(cut + 1);
}

QString fileNameOf(const QString& path)
{
    // Without a separator cut is -1, and mid(0) returns the whole path as the name.
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(cut + 1);
}

// Goes through the listing twice, so that an exact match is preferred where the file system lets
// two names differ only in case. An empty folder means the current one.
QString findTable(const QString& folder, const QString& name)
{
    const QDir dir(nativeFolder(folder.isEmpty() ? QStringLiteral(".") : folder));
    const QString wanted = name + QStringLiteral(".dbf");
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& f : files)
        if (f == wanted)
            return dir.filePath(f);
    for (const QString& f : files)
        if (f.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(f);
    return {};
}

// Tries the name as written first and lists the folder only if that fails. Only the file name is
// matched regardless of case; the folder must be spelled as the file system wants it. A path
// ending in a separator has no file name and gives an empty result.
QString findFile(const QString& path)
{
    const QString name = fileNameOf(path);
    if (name.isEmpty())
        return {};
    const QDir dir(nativeFolder(folderOf(path).isEmpty() ? QStringLiteral(".") : folderOf(path)));
    if (QFileInfo(dir.filePath(name)).isFile())
        return dir.filePath(name);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& f : files)
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(f);
    return {};
}

bool hasTables(const QString& folder)
{
    const QDir dir(nativeFolder(folder));
    if (!dir.exists())
        return false;
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& f : files)
        if (f.endsWith(QStringLiteral(".dbf"), Qt::CaseInsensitive))
            return true;
    return false;
}

namespace {

// The declared type has to agree with what cell yields: CURRENCY for Units, INTEGER for Whole,
// DATETIME for days, BIT for a flag. Types that cell does not read fall to the default and hold
// only Nulls.
const char* declaredType(const FieldInfo& f, Use use)
{
    if (use == Use::Amount)
        return "CURRENCY";
    switch (f.type) {
    case 'N':
    case 'F':
        // Whole numbers stay whole (a 16-digit classification does not fit as an amount).
        return f.decimals == 0 ? "INTEGER" : "CURRENCY";
    case 'D':
        return "DATETIME";
    case 'L':
        return "BIT";
    default:
        // POLISH is not among SQLite's built-in collations, so it must be registered on the
        // connection before a table is created here.
        return "VARCHAR(255) COLLATE POLISH";
    }
}

}  // namespace

// Finds and checks the file before touching the database: a missing table or field, or a field of
// the wrong type, throws before the savepoint is opened.
std::vector<FieldInfo> load(Connection& c, const QString& folder, const QString& name, const QString& alias,
                            const Wanted& wanted)
{
    const QString file = findTable(folder, name);
    if (file.isEmpty())
        throw DbError(err::NoSuchTable, 0,
                      QStringLiteral("W folderze %1 nie ma tabeli %2 (pliku %2.dbf).").arg(nativeFolder(folder), name));
    Table t(file);
    const QStringList& required = wanted.required;
    for (const QString& column : required)
        if (t.fieldIndex(column) < 0)
            throw DbError(err::NoSuchField, 0,
                          QStringLiteral("Tabela %1 (plik %2) nie ma pola %3.")
                              .arg(name, QDir::toNativeSeparators(file), column));
    std::vector<Use> uses(t.fields().size(), Use::Any);
    for (size_t i = 0; i < t.fields().size(); ++i) {
        const QString& field = t.fields()[i].name;
        // The order settles a field named in several lists: one in both amounts and required is
        // read as an amount, the stricter rule. Two fields of the same name get the same use.
        uses[i] = wanted.amounts.contains(field, Qt::CaseInsensitive) ? Use::Amount
                  : wanted.dates.contains(field, Qt::CaseInsensitive) ? Use::Date
                  : wanted.texts.contains(field, Qt::CaseInsensitive) ? Use::Text
                  : required.contains(field, Qt::CaseInsensitive)     ? Use::Required
                                                                      : Use::Any;
    }
    t.setUses(uses);

    sqlite3* h = c.handle();
    const std::string table = "temp." + detail::quoteIdentUtf8(alias);
    // The loaded copies are the connection's own and short-lived: memory, not a file.
    detail::execNative(h, "PRAGMA temp_store=MEMORY");
    // A savepoint also works inside a transaction the caller has already begun, where BEGIN would
    // fail. The DROP below is covered by it as well, so an error later on brings back the earlier
    // table of this alias.
    detail::execNative(h, "SAVEPOINT dbase_load");
    try {
        detail::execNative(h, "DROP TABLE IF EXISTS " + table);
        std::string create = "CREATE TABLE " + table + " (";
        std::string insert = "INSERT INTO " + table + " VALUES (";
        QStringList seen;
        std::vector<bool> keep(t.fields().size(), true);
        // Despite its name the flag keeps every field with a use, thus amounts, dates and texts
        // too, and leaves out those that no list mentions.
        if (wanted.onlyRequired)
            for (size_t i = 0; i < t.fields().size(); ++i)
                keep[i] = uses[i] != Use::Any;
        // bindRecord must skip exactly the fields left out of the column list below; with
        // different marks the values would land in the wrong columns.
        t.setKept(keep);
        bool firstColumn = true;
        for (size_t i = 0; i < t.fields().size(); ++i) {
            if (!keep[i])
                continue;
            QString column = t.fields()[i].name;
            // Two fields of one name would make the table fail; the later one is renamed.
            if (seen.contains(column, Qt::CaseInsensitive))
                column += QStringLiteral("_%1").arg(i + 1);
            // A second KONTO at index 4, for example, is created as KONTO_5, the number being the
            // field's place counted from 1.
            seen << column;
            create += (firstColumn ? "" : ", ") + detail::quoteIdentUtf8(column) + " " + declaredType(t.fields()[i], uses[i]);
            insert += firstColumn ? "?" : ",?";
            firstColumn = false;
        }
        if (t.fields().empty())
            throw DbError(err::NotADatabase, 0, tableFileError(file));
        detail::execNative(h, create + ")");
        // Prepared once and run for each record. It is declared inside the try block, so it is
        // destroyed before the handler rolls back.
        detail::Stmt ins(h, insert + ")");
        const int n = t.recordCount();
        for (int r = 0; r < n; ++r) {
            // A statement that has run must be reset before SQLite accepts new bindings; on the
            // first pass this does nothing.
            sqlite3_reset(ins.get());
            if (t.bindRecord(r, ins.get()))
                ins.run();
        }
        detail::execNative(h, "RELEASE dbase_load");
        // All fields of the file are returned, including those not copied, and under their stored
        // names even where a column was renamed.
        return t.fields();
    } catch (...) {
        // ROLLBACK TO undoes the work but leaves the savepoint open; the RELEASE after it is
        // needed to close it, or the connection would stay inside a transaction.
        detail::execNative(h, "ROLLBACK TO dbase_load");
        detail::execNative(h, "RELEASE dbase_load");
        throw;
    }
}

// The temp. prefix keeps a permanent table of the same name out of reach, and a table that is
// already gone is no error.
void drop(Connection& c, const QString& alias)
{
    detail::execNative(c.handle(), "DROP TABLE IF EXISTS temp." + detail::quoteIdentUtf8(alias));
}

// Nothing may leave a destructor, so each drop is caught on its own and one failure does not keep
// the remaining tables from being dropped. The connection must outlive this object, which holds
// only a reference to it.
Loaded::~Loaded()
{
    for (const QString& a : aliases_) {
        try {
            drop(c_, a);
        } catch (...) {
            // A lost connection takes its temporary tables with it.
        }
    }
}

std::vector<FieldInfo> Loaded::add(const QString& folder, const QString& name, const QString& alias,
                                   const Wanted& wanted)
{
    // Noted before the load, so the alias is dropped in the end however the load turns out.
    // Loading the same alias again replaces the table without a second entry.
    if (!aliases_.contains(alias))
        aliases_ << alias;
    return load(c_, folder, name, alias, wanted);
}

namespace {

// The pointer leads into the caller's vector and holds only as long as that is unchanged. Null
// means that the column is not numeric or not there.
const FieldInfo* numberField(const std::vector<FieldInfo>& fields, const QString& column)
{
    for (const FieldInfo& f : fields)
        if (f.name.compare(column, Qt::CaseInsensitive) == 0 && (f.type == 'N' || f.type == 'F'))
            return &f;
    return nullptr;
}

}  // namespace

QString textOf(const std::vector<FieldInfo>& fields, const QString& column)
{
    const FieldInfo* f = numberField(fields, column);
    if (!f)
        return column;
    // A field with decimals is stored in ten-thousandths, so 12.00 is held as 120000 and the
    // whole-number division by 10000 gives "12". One without decimals is turned to text as it
    // stands.
    return f->decimals == 0 ? QStringLiteral("CStr(%1)").arg(column) : QStringLiteral("CStr(%1 \\ 10000)").arg(column);
}

}  // namespace db::dbase
