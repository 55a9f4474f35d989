// Writes the delivered database files data.dat, docs.dat and klas.dat from the SQL
// scripts and CSV files of db/:   makedb <db folder> <output folder>
//
// Each file is built under a temporary name and renamed into place only when all three
// are complete, so a failed run leaves no file that looks delivered. Any error (a missing
// or malformed CSV, a failing statement) ends the run with a message and exit code 1.
//
// The raw SQLite API is used on purpose: the tool must not depend on the program's own
// connection layer, only on the collation and functions the files are declared with.
#include "platform/db/JetSql.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const QString& message)
{
    throw Failure(message.toStdString());
}

// One CSV file: its exact header, a pattern per field, and whether the first field (the
// symbol) must be unique in the file.
struct CsvSpec {
    const char* file;
    const char* header;
    std::vector<const char*> patterns;
    bool uniqueKey = true;
};

const char* const Symbol3 = R"(\d{3})";
const char* const Name = R"(\S(.*\S)?)";  // not empty, no blanks at either end

const std::vector<CsvSpec> CsvFiles = {
    {"dzialy.csv", "symbol;name", {Symbol3, Name}},
    {"rozdzialy.csv", "symbol;dzial;name", {R"(\d{5})", Symbol3, Name}},
    {"paragrafy_dochodow.csv", "symbol;name", {Symbol3, Name}},
    {"paragrafy_wydatkow.csv", "symbol;name", {Symbol3, Name}},
    {"paragrafy_przychodow.csv", "symbol;name", {Symbol3, Name}},
    {"paragrafy_rozchodow.csv", "symbol;name", {Symbol3, Name}},
    {"vojevodships.csv", "voj_symbol;voj_name", {"[0-9A-F]", Name}},
    {"properties.csv", "prop_id;prop_name;prop_value", {R"(\d*)", R"(\w+)", ".*"}, false},
};

struct Target {
    const char* file;
    const char* script;
    std::vector<const char*> csv;
};

const std::vector<Target> Targets = {
    {"data.dat", "data.sql", {"properties.csv", "vojevodships.csv", "dzialy.csv"}},
    {"docs.dat", "docs.sql", {}},
    {"klas.dat", "klas.sql",
     {"dzialy.csv", "rozdzialy.csv", "paragrafy_dochodow.csv", "paragrafy_wydatkow.csv",
      "paragrafy_przychodow.csv", "paragrafy_rozchodow.csv"}},
};

const CsvSpec& csvSpec(const char* file)
{
    for (const CsvSpec& spec : CsvFiles)
        if (qstrcmp(spec.file, file) == 0)
            return spec;
    fail(QStringLiteral("no rules for %1").arg(QString::fromUtf8(file)));
}

QString readUtf8(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("%1: %2").arg(path, f.errorString()));
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() != bytes)
        fail(QStringLiteral("%1: not valid UTF-8").arg(path));
    return text;
}

// Fields separated by ";"; a field in double quotes may hold ";" and doubled quotes.
QStringList splitCsvLine(const QString& line, const QString& where)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    bool atFieldStart = true;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < line.size() && line[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == u'"' && atFieldStart) {
            quoted = true;
            atFieldStart = false;
        } else if (c == u';') {
            fields << field;
            field.clear();
            atFieldStart = true;
        } else if (c == u'"') {
            fail(where + QStringLiteral(": quote inside an unquoted field"));
        } else {
            field += c;
            atFieldStart = false;
        }
    }
    if (quoted)
        fail(where + QStringLiteral(": unterminated quote"));
    fields << field;
    return fields;
}

struct Csv {
    QStringList columns;
    std::vector<QStringList> rows;
};

Csv readCsv(const QString& folder, const CsvSpec& spec)
{
    const QString path = folder + u'/' + QString::fromUtf8(spec.file);
    if (!QFile::exists(path))
        fail(QStringLiteral("missing %1").arg(path));
    QStringList lines = readUtf8(path).split(u'\n');
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty() || lines.first() != QString::fromUtf8(spec.header))
        fail(QStringLiteral("%1: the header must be \"%2\"").arg(path, QString::fromUtf8(spec.header)));

    Csv csv;
    csv.columns = lines.first().split(u';');
    std::vector<QRegularExpression> patterns;
    for (const char* p : spec.patterns)
        patterns.emplace_back(QRegularExpression::anchoredPattern(QString::fromUtf8(p)));
    if (patterns.size() != size_t(csv.columns.size()))
        fail(QStringLiteral("%1: rules do not match the header").arg(path));

    std::set<QString> keys;
    for (qsizetype n = 1; n < lines.size(); ++n) {
        const QString where = QStringLiteral("%1:%2").arg(path).arg(n + 1);
        const QStringList fields = splitCsvLine(lines[n], where);
        if (fields.size() != csv.columns.size())
            fail(QStringLiteral("%1: %2 fields, expected %3").arg(where).arg(fields.size()).arg(csv.columns.size()));
        for (qsizetype i = 0; i < fields.size(); ++i)
            if (!patterns[size_t(i)].match(fields[i]).hasMatch())
                fail(QStringLiteral("%1: bad %2 \"%3\"").arg(where, csv.columns[i], fields[i]));
        if (spec.uniqueKey && !keys.insert(fields[0]).second)
            fail(QStringLiteral("%1: %2 \"%3\" repeated").arg(where, csv.columns[0], fields[0]));
        // A rozdział belongs to the dział of its first three digits; the reports group
        // by those digits, so a row saying otherwise would put amounts under two działy.
        if (qstrcmp(spec.file, "rozdzialy.csv") == 0 && !fields[0].startsWith(fields[1]))
            fail(QStringLiteral("%1: rozdział %2 is not in dział %3").arg(where, fields[0], fields[1]));
        csv.rows.push_back(fields);
    }
    return csv;
}

class Database {
public:
    explicit Database(const std::string& path)
    {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            fail(QStringLiteral("cannot create %1: %2").arg(QString::fromStdString(path), message()));
        sqlite3_extended_result_codes(db_, 1);
        db::jet::registerFunctions(db_);
    }
    ~Database() { sqlite3_close_v2(db_); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void close()
    {
        const int rc = sqlite3_close(db_);
        if (rc != SQLITE_OK)
            fail(QStringLiteral("close: %1").arg(QString::fromUtf8(sqlite3_errstr(rc))));
        db_ = nullptr;
    }

    QString message() const { return QString::fromUtf8(sqlite3_errmsg(db_)); }

    void exec(const char* sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const QString text = QString::fromUtf8(error ? error : "unknown error");
            sqlite3_free(error);
            fail(QStringLiteral("%1: %2").arg(QString::fromUtf8(sql), text));
        }
    }

    // Runs every statement of a script; an error names the script's line.
    void runScript(const QString& name, const QString& script)
    {
        const QByteArray utf8 = script.toUtf8();
        const char* tail = utf8.constData();
        while (*tail) {
            const char* start = tail;
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db_, start, -1, &stmt, &tail) != SQLITE_OK)
                fail(QStringLiteral("%1:%2: %3").arg(name).arg(lineOf(utf8, start)).arg(message()));
            if (!stmt)
                continue;  // only blanks or comments were left
            int rc;
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {}
            sqlite3_finalize(stmt);
            if (rc != SQLITE_DONE)
                fail(QStringLiteral("%1:%2: %3").arg(name).arg(lineOf(utf8, start)).arg(message()));
        }
    }

    // The CSV rows as text, in file order, in a table of the temporary schema that the
    // script reads from and that is gone when the file is closed.
    void stage(const CsvSpec& spec, const Csv& csv)
    {
        const QString table = QStringLiteral("csv_") + QString::fromUtf8(spec.file).section(u'.', 0, 0);
        QStringList columns, marks;
        for (const QString& c : csv.columns) {
            columns << QStringLiteral("\"%1\" TEXT NOT NULL").arg(c);
            marks << QStringLiteral("?");
        }
        exec(QStringLiteral("CREATE TEMP TABLE \"%1\" (%2)").arg(table, columns.join(u',')).toUtf8().constData());

        const QByteArray insert = QStringLiteral("INSERT INTO temp.\"%1\" VALUES (%2)").arg(table, marks.join(u',')).toUtf8();
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, insert.constData(), -1, &stmt, nullptr) != SQLITE_OK)
            fail(QStringLiteral("%1: %2").arg(table, message()));
        for (const QStringList& row : csv.rows) {
            for (qsizetype i = 0; i < row.size(); ++i) {
                const QByteArray value = row[i].toUtf8();
                sqlite3_bind_text(stmt, int(i + 1), value.constData(), int(value.size()), SQLITE_TRANSIENT);
            }
            if (sqlite3_step(stmt) != SQLITE_DONE) {
                const QString error = message();
                sqlite3_finalize(stmt);
                fail(QStringLiteral("%1: %2").arg(table, error));
            }
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
    }

    // A query that must return no row; the first row it returns is reported.
    void expectNoRows(const char* sql, const QString& what)
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK)
            fail(QStringLiteral("%1: %2").arg(QString::fromUtf8(sql), message()));
        const int rc = sqlite3_step(stmt);
        QString first;
        if (rc == SQLITE_ROW)
            first = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        if (rc == SQLITE_ROW)
            fail(QStringLiteral("%1: %2").arg(what, first));
        if (rc != SQLITE_DONE)
            fail(QStringLiteral("%1: %2").arg(QString::fromUtf8(sql), message()));
    }

private:
    // The line of a statement's first word, past the blanks and comments before it.
    static int lineOf(const QByteArray& script, const char* at)
    {
        const char* end = script.constData() + script.size();
        for (;;) {
            while (at < end && std::isspace(static_cast<unsigned char>(*at)))
                ++at;
            if (end - at < 2 || at[0] != '-' || at[1] != '-')
                break;
            while (at < end && *at != '\n')
                ++at;
        }
        return 1 + int(std::count(script.constData(), at, '\n'));
    }

    sqlite3* db_ = nullptr;
};

void build(const Target& target, const QString& sourceFolder, const std::string& path)
{
    const QString script = readUtf8(sourceFolder + u'/' + QString::fromUtf8(target.script));
    std::vector<std::pair<const CsvSpec*, Csv>> data;
    for (const char* file : target.csv) {
        const CsvSpec& spec = csvSpec(file);
        data.emplace_back(&spec, readCsv(sourceFolder, spec));
    }

    Database db(path);
    db.exec("PRAGMA foreign_keys = ON");
    db.exec("BEGIN");
    for (const auto& [spec, csv] : data)
        db.stage(*spec, csv);
    db.runScript(QString::fromUtf8(target.script), script);
    db.exec("COMMIT");
    db.expectNoRows("PRAGMA foreign_key_check", QStringLiteral("row without its parent in table"));
    db.exec("PRAGMA journal_mode = DELETE");
    db.exec("VACUUM");
    db.expectNoRows("SELECT * FROM pragma_integrity_check WHERE integrity_check <> 'ok'",
                    QStringLiteral("integrity check"));
    db.close();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: makedb <db folder> <output folder>\n");
        return 2;
    }
    const QString sourceFolder = QDir::cleanPath(QString::fromLocal8Bit(argv[1]));
    const std::filesystem::path outputFolder(argv[2]);

    std::vector<std::filesystem::path> finals, temps;
    for (const Target& target : Targets) {
        finals.push_back(outputFolder / target.file);
        temps.push_back(outputFolder / (std::string(target.file) + ".new"));
    }
    std::error_code ignored;
    try {
        for (size_t i = 0; i < Targets.size(); ++i) {
            std::filesystem::remove(finals[i]);
            std::filesystem::remove(temps[i]);
            std::filesystem::remove(temps[i].string() + "-journal");
        }
        for (size_t i = 0; i < Targets.size(); ++i)
            build(Targets[i], sourceFolder, temps[i].string());
        for (size_t i = 0; i < Targets.size(); ++i)
            std::filesystem::rename(temps[i], finals[i]);
    } catch (const std::exception& e) {
        for (size_t i = 0; i < Targets.size(); ++i) {
            std::filesystem::remove(temps[i], ignored);
            std::filesystem::remove(temps[i].string() + "-journal", ignored);
            std::filesystem::remove(finals[i], ignored);
        }
        std::fprintf(stderr, "makedb: %s\n", e.what());
        return 1;
    }
    return 0;
}
