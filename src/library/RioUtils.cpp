/*
 * Writes the export's HTML log lines and derives archive passwords from file names. A log line is
 * checked, escaped, built as Unicode text and only then turned into code page 1250 bytes and
 * appended in one write. getPass reads its constants through passConstants on each call, so a
 * changed registry value takes effect at the next call. Log failures are thrown to the caller,
 * while getPass runs its steps under the error trap.
 */
#include "library/RioUtils.h"

#include "library/AppState.h"
#include "platform/clock/Clock.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/registry/RegistryHelper.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <stdexcept>

namespace modLibrary {

namespace {

const char* const CodePage = "windows-1250";

// The characters code page 1250 can hold; others go into the log as character
// references rather than as question marks.
const QSet<char32_t>& codePageCharacters()
{
    // Built once, by decoding each of the 256 byte values on its own; bytes that the code page
    // leaves undefined decode to the replacement character and are kept out.
    static const QSet<char32_t> set = [] {
        QSet<char32_t> s;
        QStringDecoder decode(CodePage);
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString c = decode(QByteArrayView(&byte, 1));
            if (c.size() == 1 && c[0] != QChar::ReplacementCharacter)
                s.insert(c[0].unicode());
        }
        return s;
    }();
    return set;
}

QString forCodePage(const QString& s)
{
    const QSet<char32_t>& known = codePageCharacters();
    QString out;
    out.reserve(s.size());
    // Goes by whole code points, so a character outside the 16-bit range becomes one reference,
    // not two halves. The Greek capital omega, U+03A9, comes out as &#937;.
    for (char32_t c : s.toUcs4()) {
        if (known.contains(c))
            out += QChar(char16_t(c));
        else
            out += QStringLiteral("&#") + QString::number(std::uint32_t(c)) + u';';
    }
    return out;
}

bool isPlainColour(const QString& colour)
{
    static const QRegularExpression plain(QStringLiteral("^(#[0-9A-Fa-f]{6}|[A-Za-z]+)$"));
    return plain.match(colour).hasMatch();
}

bool isPlainFileName(const QString& name)
{
    // The name is joined to the folder and opened, so separators and the dot names, which could
    // lead out of that folder, are refused.
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\')
           && !name.contains(QChar(0));
}

struct PassConstants {
    QString prefix = QStringLiteral("Wtr");
    QChar filler = u'X';
    qint64 factor = 7;
    qint64 offset = 13;
};

PassConstants passConstants()
{
    // Each registry value replaces its built-in one only if it passes its own test: the prefix
    // must not be empty, the filler must be a single letter, the factor and offset must parse as
    // whole numbers. The prefix is taken untrimmed, the others are trimmed first.
    PassConstants k;
    const RegistryHelper reg;
    if (const QString v = reg.read(rioPass::PrefixValue); !v.isEmpty())
        k.prefix = v;
    if (const QString v = reg.read(rioPass::FillerValue).trimmed().toUpper(); v.size() == 1 && v[0].isLetter())
        k.filler = v[0];
    bool ok = false;
    if (const int f = reg.read(rioPass::FactorValue).trimmed().toInt(&ok); ok)
        k.factor = f;
    if (const int g = reg.read(rioPass::OffsetValue).trimmed().toInt(&ok); ok)
        k.offset = g;
    return k;
}

}  // namespace

void writeHtmlLog(const QString& folder, const QString& text, const QString& logName, const QString& colour,
                  bool bold, bool italic)
{
    if (folder.isEmpty() || !isPlainFileName(logName))
        throw std::invalid_argument("Nieprawidłowa nazwa pliku dziennika");
    // Opening tags are appended and closing tags prepended, so they nest: with a colour, bold and
    // italic, close ends up as </i></b></font>.
    QString open, close;
    if (!colour.isEmpty() && isPlainColour(colour)) {
        open = QStringLiteral("<font color=") + colour + u'>';
        close = QStringLiteral("</font>");
    }
    if (bold) {
        open += QStringLiteral("<b>");
        close = QStringLiteral("</b>") + close;
    }
    if (italic) {
        open += QStringLiteral("<i>");
        close = QStringLiteral("</i>") + close;
    }
    const QString line = QStringLiteral("<font face='Verdana' size='1'>")
                         + Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u' ' + open
                         + text.toHtmlEscaped() + close + QStringLiteral("</font><br>\r\n");

    QStringEncoder encode(CodePage);
    if (!encode.isValid())
        throw std::runtime_error("Brak strony kodowej 1250");
    // The text was HTML-escaped before this point. In the other order, the ampersand of a
    // character reference would itself be escaped and the log would show the reference literally.
    const QByteArray bytes = encode(forCodePage(line));

    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(logName + QStringLiteral(".html"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        throw std::runtime_error(("Nie można otworzyć pliku: " + path).toStdString());
    // The flush makes a failed write, such as on a full disk, show up here, where it can still be
    // thrown, and not unnoticed when the file closes.
    if (f.write(bytes) != bytes.size() || !f.flush())
        throw std::runtime_error(("Nie można zapisać pliku: " + path).toStdString());
}

void writeHtmlLog(const AppState& app, const QString& text, const QString& logName, const QString& colour,
                  bool bold, bool italic)
{
    writeHtmlLog(app.userFolder, text, logName, colour, bold, italic);
}

QString getPass(const QString& archiveName)
{
    errortrap::Procedure proc("modLibrary.bas", "Function getPass");
    // Filled only by the last step, so leaving the procedure earlier gives the caller an empty
    // string.
    QString result;
    proc.run([&] {
        QString name = archiveName;
        PassConstants k;
        proc.step(10, [&] { k = passConstants(); });
        proc.step(20, [&] {
            // A dot anywhere means the last four characters are cut, which fits a dot and a
            // three-letter extension: abcdefgh.zip becomes abcdefgh.
            if (name.contains(u'.'))
                name.chop(std::min<qsizetype>(4, name.size()));
            name = name.toUpper();
            // Every name the export passes has eight characters; a shorter one is padded
            // to the seven that are read, six included.
            while (name.size() < 7)
                name += k.filler;
        });
        proc.step(30, [&] {
            QStringEncoder encode(CodePage);
            const QByteArray b = encode(name.mid(1, 6));
            // The sum below reads exactly six bytes, b[0] to b[5]; any other length would index
            // past the end.
            if (b.size() != 6)
                throw std::runtime_error("Nieprawidłowa nazwa archiwum");
            // Numbered by position in the name, counted from 1: c(2) is b[0], the name's second
            // character. The unsigned cast keeps letters above 127, such as Ą, from counting as
            // negative.
            const auto c = [&](int i) { return qint64(static_cast<unsigned char>(b[i - 2])); };
            // For ABCDEFGH the bytes are 66 to 71, so n = 66 + 67 * 68 + 69 + 70 + 71 = 4832. The
            // first character and those after the seventh play no part.
            const qint64 n = c(2) + c(3) * c(4) + c(5) + c(6) + c(7);
            result = k.prefix + QString::number(n * k.factor - k.offset);
        });
    });
    return result;
}

}  // namespace modLibrary
