/*
 * Reads a file, turns it into text and inserts it at a cursor. formatFor picks the format from the
 * path; plain text is decoded here, while RTF and Word files go through an outside program run by
 * convert, whose output comes back as HTML or as plain text. The document is touched after reading
 * and converting have succeeded, so a failure leaves it unchanged.
 */
#include "text/TextImport.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <optional>

namespace textimport {

namespace {

// The converter's standard output, or nothing when it is missing, fails or runs too long.
std::optional<QByteArray> convert(const QString& program, const QStringList& args, int timeLimitMs)
{
    const QString exe = QStandardPaths::findExecutable(program);
    if (exe.isEmpty())
        return std::nullopt;
    // Declared before the process, so the process object is destroyed first and the folder is
    // deleted after it.
    QTemporaryDir work;
    if (!work.isValid())
        return std::nullopt;
    QProcess p;
    p.setWorkingDirectory(work.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), work.path());
    env.insert(QStringLiteral("HOME"), work.path());
    // The converters write UTF-8 only under a UTF-8 locale, and C.UTF-8 is always there.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    // A converter that tries to read its input gets end of file at once instead of waiting.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(exe, args);
    // Starting and finishing each get the full limit: with 20000 ms the two waits can add up to 40
    // seconds, plus 2 after a kill.
    if (!p.waitForStarted(timeLimitMs))
        return std::nullopt;
    if (!p.waitForFinished(timeLimitMs)) {
        p.kill();
        p.waitForFinished(2000);
        return std::nullopt;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return p.readAllStandardOutput();
}

void insertPlain(QTextCursor& cursor, QString text)
{
    // Pairs go first; if lone carriage returns were replaced before them, each Windows line end
    // would become two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    // A form feed separates pages: text A, form feed, text B becomes A, a page break and B. A
    // leading form feed gives an empty first page.
    const QStringList pages = text.split(u'\f');
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0)
            insertPageBreak(cursor);
        cursor.insertText(pages[i]);
    }
}

}  // namespace

QString withoutResources(QString html)
{
    static const QRegularExpression tags(QStringLiteral("<(img|link|object|embed|iframe)\\b[^>]*>"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression urls(QStringLiteral("url\\s*\\([^)]*\\)"), QRegularExpression::CaseInsensitiveOption);
    html.remove(tags);
    html.remove(urls);
    return html;
}

int formatFor(const QString& path)
{
    const QString tail = path.right(3).toUpper();
    if (tail == u"RTF")
        return Rtf;
    if (tail == u"DOC")
        return Word;
    return PlainText;
}

QString decodePlainText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder does its work when its result is converted to QString, so hasError() is
    // meaningful only after this line. Stateless makes a sequence cut off at the end count as an
    // error. A lone byte 0xB9 is invalid UTF-8 and is read again as code page 1250, where it is
    // "ą".
    QString text = utf8(bytes);
    if (!utf8.hasError()) {
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    QStringDecoder cp1250("windows-1250");
    return cp1250(bytes);
}

bool insertFile(QTextCursor& cursor, const QString& path, int format, int timeLimitMs)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    if (format == Rtf || format == Word) {
        f.close();
        // Absolute, so that no name is taken for an option.
        const QString native = QFileInfo(path).absoluteFilePath();
        std::optional<QByteArray> out = format == Rtf
            ? convert(QStringLiteral("unrtf"), {QStringLiteral("--html"), native}, timeLimitMs)
            : convert(QStringLiteral("antiword"), {QStringLiteral("-m"), QStringLiteral("UTF-8.txt"), QStringLiteral("--"), native},
                      timeLimitMs);
        if (!out)
            return false;
        // Edit blocks nest, so the pairs opened by insertPageBreak inside insertPlain join this
        // one.
        cursor.beginEditBlock();
        if (format == Rtf)
            cursor.insertFragment(QTextDocumentFragment::fromHtml(withoutResources(QString::fromUtf8(*out))));
        else
            insertPlain(cursor, QString::fromUtf8(*out));
        cursor.endEditBlock();
        return true;
    }
    const QByteArray bytes = f.readAll();
    // readAll() gives an empty array both for an empty file and for a failed read; the error code
    // tells them apart. An empty file counts as success.
    if (f.error() != QFileDevice::NoError)
        return false;
    cursor.beginEditBlock();
    insertPlain(cursor, decodePlainText(bytes));
    cursor.endEditBlock();
    return true;
}

void insertPageBreak(QTextCursor& cursor)
{
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    // The format is copied after the selection is gone, so the new paragraph keeps the alignment
    // and indents of the one it is split from.
    QTextBlockFormat next = cursor.blockFormat();
    next.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.insertBlock(next);
    cursor.endEditBlock();
}

}  // namespace textimport
