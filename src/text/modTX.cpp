/*
 * Collects the text editor's helpers: GUID and folder strings, the conversion between typed
 * centimetres and twips, and the commands for page setup, pictures, colours, tables and printing.
 * Typed lengths pass through MyVal and readNumber before DlgString2Twips rounds them, while
 * Twips2DlgString goes the opposite way. The commands keep no state here; they work on the editor
 * or text area given to them and ask the user through the ui service. Where the user cancels a
 * picture, colour or print dialog, the command returns before touching the document.
 */
#include "text/modTX.h"

#include "platform/ui/Ui.h"

#include <QStandardPaths>
#include <QUuid>
#include <exception>

namespace modTX {

namespace {

// Pads with zeros on the left, so 0x1F in 4 digits is "001F". The fixed width of each part is what
// makes the GUID exactly 8 + 4 + 4 + 16 = 32 digits long.
QString hex(unsigned value, int digits)
{
    return QString::number(value, 16).toUpper().rightJustified(digits, u'0');
}

}  // namespace

QString newGuidString()
{
    const QUuid id = QUuid::createUuid();
    if (id.isNull())
        return {};
    QString s = hex(id.data1, 8) + hex(id.data2, 4) + hex(id.data3, 4);
    for (unsigned char b : id.data4)
        s += hex(b, 2);
    return s;
}

QString browseForFolder(QWidget* owner, const QString& title)
{
    // The ui service parents its dialogs to the active window, which is the owner here.
    Q_UNUSED(owner);
    ui::FileDialog d;
    d.kind = ui::FileDialog::Kind::Folder;
    d.caption = title;
    d.directory = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QString folder;
    try {
        folder = ui::service().file(d);
    } catch (const std::exception&) {
        // The caller reads "" as no folder chosen and clears its box; there is nothing
        // more the user could do with a message here.
        return {};
    }
    // The text ends at the first NUL character; whatever follows it is not part of the path.
    const qsizetype nul = folder.indexOf(QChar(0));
    if (nul >= 0)
        folder.truncate(nul);
    return folder;
}

}  // namespace modTX

#include "platform/wordproc/Editor.h"
#include "platform/wordproc/PagePainter.h"
#include "text/frmEditPage.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QLocale>
#include <QPrinter>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextTable>
#include <cmath>
#include <limits>

namespace modTX {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Red sits in the lowest byte and blue in the third: red 255, green 128, blue 0 gives 255 + 128 *
// 256 = 33023. The result stays between 0 and 0xFFFFFF, which leaves -1 free to mean mixed
// colours.
std::int32_t vbColor(const QColor& c)
{
    return std::int32_t(c.red() | (c.green() << 8) | (c.blue() << 16));
}

QColor fromVb(std::int32_t v)
{
    const auto u = std::uint32_t(v);
    return QColor(int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF));
}

}  // namespace

// Collects the accepted characters without blanks and converts them at the end: " 1 234.5 cm"
// gives 1234.5, "- 5" gives -5 and "1.2.3" stops at the second point with 1.2. Only the four
// characters of isBlank are skipped, so a no-break space between digits ends the number.
double readNumber(const QString& text)
{
    QString digits;
    int i = 0;
    const int n = int(text.size());
    auto skip = [&] {
        while (i < n && isBlank(text[i]))
            ++i;
    };
    skip();
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        digits += text[i++];
    bool any = false;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (isBlank(c))
            continue;
        // isDigit also accepts the digits of other scripts, which the conversion below does not
        // read; hence the limit to ASCII.
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
            any = true;
        } else if (c == u'.' && !point) {
            digits += c;
            point = true;
        } else {
            break;
        }
    }
    if (!any)
        return 0;
    // An exponent counts only when digits follow it.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        int j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            exponent += text[j++];
        const int start = j;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128)
            exponent += text[j++];
        // "2e3" is 2000, but "5e" or "5e+" stays 5, as the collected exponent is dropped.
        if (j > start)
            digits += exponent;
    }
    bool ok = false;
    const double v = digits.toDouble(&ok);
    // A number too large for a double, such as "1e999", gives 0 instead of infinity.
    return ok && std::isfinite(v) ? v : 0;
}

double roundHalfEven(double value)
{
    return std::nearbyint(value);  // the default rounding mode rounds halves to even
}

// Only the first comma is changed. "2,5" reads as 2.5, while in "1.234,5" the comma becomes a
// second point and reading stops at 1.234.
double MyVal(const QString& text)
{
    QString t = text;
    const qsizetype comma = t.indexOf(u',');
    if (comma >= 0)
        t[comma] = u'.';
    return readNumber(t);
}

QString Twips2DlgString(double twips)
{
    // 1417 twips come to 249.9 hundredths of a centimetre, rounded to 250 and shown as 2 and 50
    // around the separator.
    const double cm = (twips + 0.0005) / 567.0;
    const double hundredths = std::round(cm * 100.0);  // half away from zero, as the pattern rounds
    if (!std::isfinite(hundredths) || std::fabs(hundredths) > 1e15)
        return QString();
    // The sign is set apart and put back at the end: for -5 hundredths the whole part is 0 and
    // would lose the minus, where the result must be -0 and 05.
    const auto whole = std::llabs(static_cast<long long>(hundredths));
    QString s = QString::number(whole / 100) + QLocale().decimalPoint()
        + QString::number(whole % 100).rightJustified(2, u'0');
    return hundredths < 0 ? u'-' + s : s;
}

std::int32_t DlgString2Twips(const QString& text)
{
    // "2,5" is 1417.5 twips and becomes 1418, the even neighbour. The range is checked before the
    // cast, because converting a double that does not fit an integer is undefined.
    const double twips = roundHalfEven(MyVal(text) * 567.0);
    if (!std::isfinite(twips) || twips > std::numeric_limits<std::int32_t>::max()
        || twips < std::numeric_limits<std::int32_t>::min())
        return 0;
    return std::int32_t(twips);
}

void FormatDocProc(wordproc::Editor& editor, wordproc::PageFormat& pageFormat, QWidget* owner)
{
    pageFormat = editor.pageFormat();
    frmEditPage dialog(pageFormat, owner);
    // The result of exec is not needed: on Cancel the dialog has left pageFormat as it was just
    // read, so writing it back changes nothing.
    dialog.exec();
    editor.setPageFormat(pageFormat);
}

void InsertImage(wordproc::Editor& editor)
{
    QStringList patterns;
    for (const QByteArray& f : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(f);
    ui::FileDialog d;
    d.kind = ui::FileDialog::Kind::Open;
    d.caption = QStringLiteral("Wstaw obraz");
    d.filter = QStringLiteral("Rysunki (%1)").arg(patterns.join(u' '));
    const QString file = ui::service().file(d);
    if (file.isEmpty())
        return;
    QString error;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        error = f.errorString();
    } else {
        const QByteArray bytes = f.readAll();
        QBuffer buffer;
        buffer.setData(bytes);
        QImageReader reader(&buffer);
        // Decoded only to learn whether it is a picture; the document receives the file's own
        // bytes, not the decoded image.
        if (reader.read().isNull()) {
            error = reader.errorString();
        } else {
            const QString name = editor.document().addPicture(bytes);
            QTextImageFormat image;
            image.setName(name);
            editor.textArea()->textCursor().insertImage(image);
        }
    }
    if (!error.isEmpty())
        ui::msgBox(QStringLiteral("Nie można wstawić obrazu: ") + file + QStringLiteral(". Błąd: ") + error + u'.');
}

std::int32_t selectionColor(int which, QTextEdit* edit)
{
    auto colorOf = [which](const QTextCharFormat& f) -> std::int32_t {
        if (which == 1)
            return f.foreground().style() == Qt::NoBrush ? 0 : vbColor(f.foreground().color());
        return f.background().style() == Qt::NoBrush ? 0xFFFFFF : vbColor(f.background().color());
    };
    const QTextCursor c = edit->textCursor();
    if (!c.hasSelection())
        return colorOf(c.charFormat());
    std::optional<std::int32_t> seen;
    QTextCursor probe(edit->document());
    // A cursor's format is that of the character before it, so a selection from 3 to 6 is probed
    // at 4, 5 and 6. The first differing colour ends the loop.
    for (int pos = c.selectionStart() + 1; pos <= c.selectionEnd(); ++pos) {
        probe.setPosition(pos);
        const std::int32_t v = colorOf(probe.charFormat());
        if (seen && *seen != v)
            return -1;
        seen = v;
    }
    return seen.value_or(0);
}

void FormatColorProc(int which, QTextEdit* edit)
{
    // Mixed colours (-1) open the dialog on black. Choosing the colour a uniform selection already
    // has is treated like Cancel.
    const std::int32_t current = selectionColor(which, edit);
    const std::optional<std::int32_t> chosen = ui::service().color(current == -1 ? 0 : current);
    // Cancel changes nothing, also on a selection of mixed colours.
    if (!chosen || (*chosen == current && current != -1))
        return;
    QTextCharFormat f;
    if (which == 1)
        f.setForeground(fromVb(*chosen));
    else
        f.setBackground(fromVb(*chosen));
    // Only the one brush is set in f, so font, size and the other colour survive the merge.
    edit->mergeCurrentCharFormat(f);
}

namespace {

// With both flags false the cell at the caret alone is selected; wholeTable takes precedence over
// wholeRow.
void selectCells(QTextEdit* edit, bool wholeTable, bool wholeRow)
{
    QTextCursor c = edit->textCursor();
    QTextTable* table = c.currentTable();
    if (!table)
        return;
    const QTextTableCell here = table->cellAt(c);
    QTextTableCell first = here;
    QTextTableCell last = here;
    if (wholeTable) {
        first = table->cellAt(0, 0);
        last = table->cellAt(table->rows() - 1, table->columns() - 1);
    } else if (wholeRow) {
        first = table->cellAt(here.row(), 0);
        last = table->cellAt(here.row(), table->columns() - 1);
    }
    c.setPosition(first.firstPosition());
    c.setPosition(last.lastPosition(), QTextCursor::KeepAnchor);
    edit->setTextCursor(c);
}

}  // namespace

void SelectTable(QTextEdit* edit)
{
    selectCells(edit, true, false);
}

void SelectTableRow(QTextEdit* edit)
{
    selectCells(edit, false, true);
}

void SelectTableCell(QTextEdit* edit)
{
    selectCells(edit, false, false);
}

void SwitchTableGridLines(wordproc::Editor& editor)
{
    editor.setGridLines(!editor.gridLines());
}

bool txPrint(wordproc::Editor& editor)
{
    const wordproc::PagePainter pages(editor.document());
    const int last = pages.pageCount();
    QPrinter printer(QPrinter::HighResolution);
    printer.setCopyCount(1);
    printer.setFromTo(1, last);
    printer.setPrintRange(QPrinter::AllPages);
    if (!ui::service().print(printer))
        return false;
    // Must be a named variable: the pointer lasts as long as this object, which lives until the
    // printing is done and the function returns.
    const ui::BusyPointer busy;
    wordproc::printDocument(editor.document(), printer);
    return true;
}

}  // namespace modTX
