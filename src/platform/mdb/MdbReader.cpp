#include "platform/mdb/MdbReader.h"

#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <cstring>
#include <mdbtools.h>

namespace mdb {

namespace {

// libmdb cuts a text or memo at the bind size without saying so; a value that fills the
// buffer is refused rather than taken short. The buffer also has to hold the library's
// largest chunk of an OLE field (64 × MDB_BIND_SIZE).
constexpr std::size_t BindSize = 64 * MDB_BIND_SIZE;

struct TableDeleter {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};
using TablePtr = std::unique_ptr<MdbTableDef, TableDeleter>;

template <class T>
T readLittleEndian(const unsigned char* p)
{
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v |= std::uint64_t(p[i]) << (8 * i);
    if constexpr (sizeof(T) == 8) {
        T out;
        std::memcpy(&out, &v, 8);
        return out;
    } else {
        using U = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::conditional_t<sizeof(T) == 2, std::uint16_t, std::uint8_t>>;
        const U narrow = U(v);
        T out;
        std::memcpy(&out, &narrow, sizeof(T));
        return out;
    }
}

bool isBound(int type)
{
    switch (type) {
    case MDB_BOOL:
    case MDB_TEXT:
    case MDB_MEMO:
    case MDB_NUMERIC:
    case MDB_REPID:
    case MDB_OLE:
        return true;
    default:
        return false;
    }
}

QString columnName(const MdbColumn* col) { return QString::fromUtf8(col->name); }

[[noreturn]] void badField(const MdbTableDef* t, const MdbColumn* col, const char* why)
{
    throw MdbError(QStringLiteral("Tabela %1, kolumna %2: %3")
                       .arg(QString::fromUtf8(t->name), columnName(col), QString::fromUtf8(why)));
}

db::Value boundText(const MdbTableDef* t, const MdbColumn* col, const char* buffer)
{
    const std::size_t length = std::strlen(buffer);
    if (length + 1 >= BindSize)
        badField(t, col, "wartość zbyt długa do odczytu");
    return QString::fromUtf8(buffer, qsizetype(length));
}

// The fixed-size value of the current row, straight from the row's page: the library's
// text forms of dates and doubles are rounded.
template <class T>
T fixed(MdbHandle* mdb, const MdbTableDef* t, const MdbColumn* col)
{
    if (col->cur_value_len != int(sizeof(T)) || col->cur_value_start < 0
        || std::size_t(col->cur_value_start) + sizeof(T) > sizeof(mdb->pg_buf))
        badField(t, col, "niespodziewana długość pola");
    return readLittleEndian<T>(mdb->pg_buf + col->cur_value_start);
}

db::Value fieldValue(MdbHandle* mdb, const MdbTableDef* t, MdbColumn* col, const char* buffer)
{
    // Yes/No lives in the row's null mask: it is never empty.
    if (col->col_type == MDB_BOOL)
        return buffer[0] == '1';
    if (col->cur_value_len == 0)
        return db::Value();
    switch (col->col_type) {
    case MDB_BYTE:
        return std::int64_t(fixed<std::uint8_t>(mdb, t, col));
    case MDB_INT:
        return std::int64_t(fixed<std::int16_t>(mdb, t, col));
    case MDB_LONGINT:
    case MDB_COMPLEX:
        return std::int64_t(fixed<std::int32_t>(mdb, t, col));
    case MDB_FLOAT:
        return double(fixed<float>(mdb, t, col));
    case MDB_DOUBLE:
        return fixed<double>(mdb, t, col);
    case MDB_MONEY:
        return Currency::fromUnits(fixed<std::int64_t>(mdb, t, col));
    case MDB_DATETIME:
        return JetDate(fixed<double>(mdb, t, col));
    case MDB_TEXT:
    case MDB_MEMO:
    case MDB_REPID:
        return boundText(t, col, buffer);
    case MDB_NUMERIC: {
        const QString text = boundText(t, col, buffer).toString();
        if (col->col_scale <= 4) {
            if (const auto c = Currency::parse(text))
                return *c;
        }
        bool ok = false;
        const double d = text.toDouble(&ok);
        if (!ok)
            badField(t, col, "nieczytelna liczba");
        return d;
    }
    case MDB_BINARY:
        if (col->cur_value_start < 0 || std::size_t(col->cur_value_start) + std::size_t(col->cur_value_len) > sizeof(mdb->pg_buf))
            badField(t, col, "niespodziewana długość pola");
        return QByteArray(reinterpret_cast<const char*>(mdb->pg_buf + col->cur_value_start), col->cur_value_len);
    case MDB_OLE: {
        std::size_t size = 0;
        void* data = mdb_ole_read_full(mdb, col, &size);
        QByteArray bytes(static_cast<const char*>(data), qsizetype(size));
        std::free(data);
        return bytes;
    }
    default:
        badField(t, col, "nieobsługiwany typ danych");
    }
}

// The file's own pages, read apart from the library's page buffers: what a table's
// definition and usage map point to is checked against what the page says it is.
class Pages {
public:
    Pages(const QString& path, std::uint64_t pageSize, std::uint64_t count) : file_(path), size_(pageSize), count_(count)
    {
        file_.open(QIODevice::ReadOnly);
    }
    std::uint64_t count() const { return count_; }
    // The page's first eight bytes: its type, and the page it names (the owning table's
    // definition for a data page, the next page of a definition); empty when unreadable.
    QByteArray head(std::uint64_t page)
    {
        if (page >= count_ || !file_.seek(qint64(page * size_)))
            return {};
        const QByteArray bytes = file_.read(8);
        return bytes.size() == 8 ? bytes : QByteArray();
    }
    static std::uint32_t pointer(const QByteArray& head) { return readLittleEndian<std::uint32_t>(
        reinterpret_cast<const unsigned char*>(head.constData()) + 4); }

private:
    QFile file_;
    std::uint64_t size_;
    std::uint64_t count_;
};

constexpr char DataPage = 0x01;
constexpr char DefinitionPage = 0x02;

// A table's definition spans a chain of definition pages; each link must be one, inside
// the file and met once.
bool definitionChainSound(Pages& pages, std::uint32_t first)
{
    std::vector<bool> seen(std::size_t(pages.count()), false);
    for (std::uint64_t page = first;;) {
        const QByteArray head = pages.head(page);
        if (head.isEmpty() || head[0] != DefinitionPage || seen[std::size_t(page)])
            return false;
        seen[std::size_t(page)] = true;
        page = Pages::pointer(head);
        if (page == 0)
            return true;
    }
}

// Whether every page the table's usage map lists lies inside the file and is a data page
// of this very table. The library passes over a page that is not, with a warning only, and
// the table (the catalogue too) then reads without the rows that page held.
bool dataPagesSound(MdbHandle* mdb, MdbTableDef* t, Pages& pages)
{
    if (!definitionChainSound(pages, t->entry->table_pg))
        return false;
    if (!t->usage_map || t->map_sz == 0)
        return true;
    std::uint64_t last = 0;
    for (;;) {
        const gint32 page = mdb_map_find_next(mdb, t->usage_map, unsigned(t->map_sz), guint32(last));
        if (page == 0)
            return true;
        // A map the library cannot read makes it search the whole file for the table's pages.
        if (page < 0)
            return false;
        // The walk goes forward only, so a damaged map cannot keep it going.
        if (std::uint64_t(page) <= last || std::uint64_t(page) >= pages.count())
            return false;
        const QByteArray head = pages.head(std::uint64_t(page));
        if (head.isEmpty() || head[0] != DataPage || Pages::pointer(head) != t->entry->table_pg)
            return false;
        last = std::uint64_t(page);
    }
}

// Whether the row just fetched holds any column, as every row a table writes does: a row
// whose bytes were wiped reads as one of nothing but Nulls, in the catalogue as no object
// at all. The row's column count leads it, one byte in Jet 3 files, two in Jet 4 ones.
bool rowHoldsColumns(MdbHandle* mdb, const MdbTableDef* t)
{
    int start = 0;
    std::size_t length = 0;
    if (t->cur_row == 0 || mdb_find_row(mdb, int(t->cur_row) - 1, &start, &length) != 0)
        return false;
    const auto offset = std::size_t(start & 0x1fff);
    const bool jet3 = mdb->f->jet_version == MDB_VER_JET3;
    const std::size_t countSize = jet3 ? 1 : 2;
    if (length < countSize || offset + countSize > std::size_t(mdb->fmt->pg_size))
        return false;
    const unsigned columns = jet3 ? mdb->pg_buf[offset] : readLittleEndian<std::uint16_t>(mdb->pg_buf + offset);
    return columns > 0;
}

// The catalogue of objects, read as the library reads it (its table definition is on page
// 2): a file cut inside it would otherwise read as one without tables.
bool catalogueWhole(MdbHandle* mdb, Pages& pages)
{
    if (pages.count() <= 2)
        return false;
    MdbCatalogEntry objects;
    std::memset(&objects, 0, sizeof objects);
    objects.mdb = mdb;
    objects.object_type = MDB_TABLE;
    objects.table_pg = 2;
    std::strcpy(objects.object_name, "MSysObjects");
    TablePtr t(mdb_read_table(&objects));
    if (!t || !dataPagesSound(mdb, t.get(), pages) || !mdb_read_columns(t.get()))
        return false;
    mdb_rewind_table(t.get());
    std::uint64_t rows = 0;
    while (mdb_fetch_row(t.get())) {
        if (!rowHoldsColumns(mdb, t.get()))
            return false;
        ++rows;
    }
    return rows >= t->num_rows;
}

}  // namespace

struct MdbReader::Handle {
    MdbHandle* mdb = nullptr;
    std::unique_ptr<Pages> pages;
    ~Handle()
    {
        if (mdb)
            mdb_close(mdb);
    }

    std::vector<MdbCatalogEntry*> userTables() const
    {
        std::vector<MdbCatalogEntry*> out;
        for (guint i = 0; mdb->catalog && i < mdb->catalog->len; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
            if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry))
                out.push_back(entry);
        }
        return out;
    }
};

MdbReader::MdbReader(const QString& path) : path_(path), handle_(std::make_unique<Handle>())
{
    if (!QFileInfo(path).isFile())
        throw MdbError(QStringLiteral("Nie ma pliku ") + path);
    // Without MDB_WRITABLE the library opens the file for reading only.
    handle_->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!handle_->mdb)
        throw MdbError(QStringLiteral("Plik nie jest bazą danych Access: ") + path);
    // The library reads a page past the end of a cut file as no page at all, and a table
    // then reads short without an error: the file must hold every page it refers to.
    const auto pageSize = std::uint64_t(handle_->mdb->fmt->pg_size);
    const auto length = std::uint64_t(QFileInfo(path).size());
    if (pageSize == 0 || length % pageSize != 0)
        throw MdbError(damagedText(path));
    handle_->pages = std::make_unique<Pages>(path, pageSize, length / pageSize);
    mdb_set_bind_size(handle_->mdb, BindSize);
    mdb_set_boolean_fmt_numbers(handle_->mdb);
    if (!catalogueWhole(handle_->mdb, *handle_->pages))
        throw MdbError(damagedText(path));
    if (!mdb_read_catalog(handle_->mdb, MDB_TABLE))
        throw MdbError(QStringLiteral("Nie można odczytać spisu tabel pliku ") + path);
    for (const MdbCatalogEntry* entry : handle_->userTables())
        if (entry->table_pg >= handle_->pages->count() || !definitionChainSound(*handle_->pages, entry->table_pg))
            throw MdbError(damagedText(path));
}

QString MdbReader::damagedText(const QString& path)
{
    return QStringLiteral("Pliku %1 nie można odczytać: jest uszkodzony lub niekompletny.").arg(path);
}

MdbReader::~MdbReader() = default;

QStringList MdbReader::tableNames() const
{
    QStringList names;
    for (const MdbCatalogEntry* entry : handle_->userTables())
        names << QString::fromUtf8(entry->object_name);
    return names;
}

Table MdbReader::table(const QString& name) const
{
    MdbCatalogEntry* found = nullptr;
    for (MdbCatalogEntry* entry : handle_->userTables()) {
        if (QString::fromUtf8(entry->object_name).compare(name, Qt::CaseInsensitive) == 0) {
            found = entry;
            break;
        }
    }
    if (!found)
        throw MdbError(QStringLiteral("Brak tabeli ") + name + QStringLiteral(" w pliku ") + path_);

    TablePtr t(mdb_read_table(found));
    if (!t || !mdb_read_columns(t.get()))
        throw MdbError(QStringLiteral("Nie można odczytać tabeli ") + name);

    MdbHandle* mdb = handle_->mdb;
    if (!dataPagesSound(mdb, t.get(), *handle_->pages))
        throw MdbError(damagedText(path_));
    Table out;
    out.name = QString::fromUtf8(found->object_name);
    std::vector<MdbColumn*> columns(t->num_cols);
    std::vector<std::vector<char>> buffers(t->num_cols);
    for (unsigned i = 0; i < t->num_cols; ++i) {
        columns[i] = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
        out.columns << columnName(columns[i]);
        if (isBound(columns[i]->col_type)) {
            buffers[i].assign(BindSize, '\0');
            mdb_bind_column(t.get(), int(i) + 1, buffers[i].data(), nullptr);
        }
    }

    mdb_rewind_table(t.get());
    while (mdb_fetch_row(t.get())) {
        if (!rowHoldsColumns(mdb, t.get()))
            throw MdbError(damagedText(path_));
        std::vector<db::Value> row(columns.size());
        // Fields held in the row's page first: reading an OLE field pages through others.
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i]->col_type != MDB_OLE)
                row[i] = fieldValue(mdb, t.get(), columns[i], buffers[i].data());
        }
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i]->col_type == MDB_OLE)
                row[i] = fieldValue(mdb, t.get(), columns[i], buffers[i].data());
        }
        out.rows.push_back(std::move(row));
    }
    // The table's definition counts its rows; fewer read means pages went missing.
    if (out.rows.size() < std::size_t(t->num_rows))
        throw MdbError(damagedText(path_));
    return out;
}

}  // namespace mdb
