/*
 * Saves a cube's arrangement as lines of text and applies such a file to a cube again. Writing
 * walks the cube's fields and turns each into records, with the dragged column widths at the end.
 * Applying has two stages: the file is first checked as a whole against the limits, without
 * touching the cube, and then its records are carried out in file order while the cube's relayout
 * is held back. Refusal in the first stage leaves the cube unchanged, while a failure in the
 * second keeps the lines already applied.
 */
#include "execution/OlapLayout.h"

#include "platform/pivot/Cube.h"

#include <QList>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cmath>
#include <limits>

namespace olaplayout {

namespace {

// Every name, caption and filter value passes through here, so a separator or line break inside a
// text is caught before it could split a record.
QByteArray encoded(const QString& text)
{
    QStringEncoder encode("windows-1250");
    QByteArray bytes = encode(text);
    if (encode.hasError() || text.contains(u'|') || text.contains(u'\r') || text.contains(u'\n'))
        throw UnwritableText(text);
    return bytes;
}

QString number(double v)
{
    // The C-style number has only its point exchanged, so 1234.5 becomes 1234,5; toReal() reverses
    // this.
    QString s = QString::number(v, 'g', 15);
    s.replace(u'.', u',');
    return s;
}

std::int16_t toShort(const QString& field)
{
    bool ok = false;
    // Parsed as a full int first, so that 40000 is recognised as a number and then refused by
    // range instead of being cut to 16 bits.
    const int v = field.trimmed().toInt(&ok);
    if (!ok || v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
        throw std::invalid_argument("not a 16-bit number");
    return std::int16_t(v);
}

double toReal(QString field)
{
    field = field.trimmed();
    field.replace(u',', u'.');
    bool ok = false;
    const double v = field.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw std::invalid_argument("not a number");
    return v;
}

// The lines of the text, ended by CR LF, LF or a CR alone; a last line without an end
// counts, an end at the very end adds none.
QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        // Blank lines are kept as empty entries, so that an index in this list plus one is the
        // line number in the file.
        lines.push_back(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.push_back(text.mid(start));
    return lines;
}

bool isRecord(const QString& kind)
{
    return kind == QLatin1String("FACT") || kind == QLatin1String("DIM") || kind == QLatin1String("FILTEROF")
        || kind == QLatin1String("WIDTH");
}

// The whole file is weighed before any line of it is applied.
QStringList checkedLines(const QByteArray& file)
{
    if (file.size() > MaxFileBytes)
        throw RefusedFile();
    QStringDecoder decode("windows-1250");
    const QString text = decode(file);
    if (decode.hasError())
        throw RefusedFile();
    for (QChar c : text)
        if ((c.unicode() < 0x20 && c != u'\r' && c != u'\n' && c != u'\t') || c.unicode() == 0x7f)
            throw RefusedFile();
    const QStringList lines = splitLines(text);
    if (lines.size() > MaxLines)
        throw RefusedFile();
    QSet<QString> dimensions, facts;
    qsizetype filterValues = 0;
    bool anyRecord = false;
    for (const QString& line : lines) {
        const QStringList f = line.split(u'|');
        if (!isRecord(f[0]))
            continue;
        anyRecord = true;
        if (f.size() < 2)
            continue;
        if (f[0] == QLatin1String("WIDTH"))
            continue;
        (f[0] == QLatin1String("FACT") ? facts : dimensions).insert(f[1]);
        // The first two fields are the kind and the name, so a line of four fields carries two
        // values. The total is over the whole file, not per dimension.
        if (f[0] == QLatin1String("FILTEROF"))
            filterValues += f.size() - 2;
        // Records too short to have a caption pass this check; apply() reports them with their
        // line number.
        const qsizetype captionField = f[0] == QLatin1String("FACT") ? 3 : f[0] == QLatin1String("DIM") ? 4 : -1;
        if (captionField > 0 && f.size() > captionField && f[captionField].size() > MaxCaption)
            throw RefusedFile();
    }
    if (!anyRecord || dimensions.size() > MaxDimensions || facts.size() > MaxFacts || filterValues > MaxFilterValues)
        throw RefusedFile();
    return lines;
}

// Holds the cube's table back while the lines apply, however the applying ends.
class OneLayout {
public:
    // The destructor also runs while a BadLine is on its way out. An exception leaving it then
    // would end the program, hence the catch there.
    explicit OneLayout(pivot::Cube& cube) : cube_(cube) { cube_.beginFilterChange(); }
    ~OneLayout()
    {
        try {
            cube_.endFilterChange();
        } catch (...) {
            // The view lays the table out again when it is next shown.
        }
    }
    OneLayout(const OneLayout&) = delete;
    OneLayout& operator=(const OneLayout&) = delete;

private:
    pivot::Cube& cube_;
};

}  // namespace

QByteArray write(const pivot::Cube& cube)
{
    QByteArray out;
    const auto line = [&](const QList<QByteArray>& fields) { out += fields.join('|') + "\r\n"; };
    for (const QString& name : cube.fieldList()) {
        if (cube.isFact(name)) {
            line({"FACT", encoded(name), QByteArray::number(cube.factInteger(name)), encoded(cube.caption(name)),
                  number(cube.factReal(name)).toLatin1()});
            continue;
        }
        const pivot::Placement p = cube.placement(name);
        line({"DIM", encoded(name), QByteArray::number(p.area), QByteArray::number(p.position), encoded(cube.caption(name))});
        // The filter line must directly follow its dimension's line in spirit of order: on
        // loading, a DIM line empties the filter, so a FILTEROF line placed before it would be
        // lost.
        const QStringList excluded = cube.filteredValues(name);
        if (excluded.isEmpty())
            continue;
        QList<QByteArray> fields{"FILTEROF", encoded(name)};
        for (const QString& v : excluded)
            fields << encoded(v);
        line(fields);
    }
    for (auto it = cube.columnWidths().cbegin(); it != cube.columnWidths().cend(); ++it) {
        // A caption the file cannot carry loses only its column's width, not the layout.
        try {
            line({"WIDTH", encoded(it.key()), QByteArray::number(it.value())});
        } catch (const UnwritableText&) {
        }
    }
    return out;
}

void apply(pivot::Cube& cube, const QByteArray& file)
{
    // Must come first: a refused file throws here, before the old widths are cleared or the
    // relayout is held back.
    const QStringList lines = checkedLines(file);
    OneLayout once(cube);
    cube.clearColumnWidths();
    for (int n = 0; n < lines.size(); ++n) {
        const QStringList f = lines[n].split(u'|');
        try {
            if (f[0] == QLatin1String("FACT")) {
                if (f.size() < 5 || !cube.contains(f[1]) || !cube.isFact(f[1]))
                    throw std::invalid_argument("no such fact");
                const std::int16_t place = toShort(f[2]);
                // Both numbers are read before the first setter runs, so a malformed one leaves
                // this fact wholly as it was.
                const double width = toReal(f[4]);
                cube.setFactInteger(f[1], place);
                cube.setCaption(f[1], f[3]);
                cube.setFactReal(f[1], width);
            } else if (f[0] == QLatin1String("DIM")) {
                if (f.size() < 5 || !cube.contains(f[1]) || cube.isFact(f[1]))
                    throw std::invalid_argument("no such dimension");
                const std::int16_t area = toShort(f[2]);
                const std::int16_t position = toShort(f[3]);
                // Only the pair -1 and -1 means "stay"; a single -1 is passed on to the cube as
                // given.
                if (!(area == -1 && position == -1))
                    cube.setPlacement(f[1], area, position);
                cube.setCaption(f[1], f[4]);
                // The dimension's whole filter is the FILTEROF line after it, or none: what
                // the cube excluded before is not the arrangement the file keeps.
                cube.setFilteredValues(f[1], {});
            } else if (f[0] == QLatin1String("FILTEROF")) {
                if (f.size() < 2 || !cube.contains(f[1]) || cube.isFact(f[1]))
                    throw std::invalid_argument("no such dimension");
                cube.beginFilterChange();
                for (int i = 2; i < f.size(); ++i)
                    cube.filterValue(f[1], f[i], true);
                cube.endFilterChange();
            } else if (f[0] == QLatin1String("WIDTH")) {
                if (f.size() < 3 || f[1].isEmpty())
                    throw std::invalid_argument("no column");
                const std::int16_t width = toShort(f[2]);
                if (width <= 0)
                    throw std::invalid_argument("no width");
                cube.setColumnWidth(f[1], width);
            }
        } catch (const std::exception&) {
            // Failures of the checks above and standard exceptions from the cube's setters all end
            // here as one type, with the line counted from 1.
            throw BadLine(n + 1);
        }
    }
}

}  // namespace olaplayout
