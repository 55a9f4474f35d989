/*
 * Turns the process, Qt and the texts of errors to Polish. The setup has two steps around the
 * making of the application object: preparePolishEnvironment before it, installPolish after it.
 * The error functions look a text or an errno value up in two constant tables; for the XML reader
 * they also carry the names found in its sentence over into the Polish one. A text without a row
 * comes back as it was, and an unknown errno value gets a general sentence with its number.
 */
#include "platform/ui/Polish.h"

#include <QCoreApplication>
#include <QDate>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <utility>

namespace ui {

namespace {

// The texts of Qt's XML stream reader, with %1 and %2 where the reader puts a name or a
// character. Qt's Polish translation does not cover them all.
const std::pair<const char*, const char*> XmlErrors[] = {
    {"Invalid XML character.", "niedozwolony znak XML."},
    {"Start tag expected.", "oczekiwano znacznika otwierającego."},
    {"Invalid XML name.", "niepoprawna nazwa XML."},
    {"Entity '%1' not declared.", "encja „%1” nie jest zadeklarowana."},
    {"Invalid character reference.", "niepoprawne odwołanie do znaku."},
    {"NDATA in parameter entity declaration.", "NDATA w deklaracji encji parametrycznej."},
    {"XML declaration not at start of document.", "deklaracja XML nie stoi na początku dokumentu."},
    {"%1 is an invalid processing instruction name.", "„%1” nie jest poprawną nazwą instrukcji przetwarzania."},
    {"Invalid processing instruction name.", "niepoprawna nazwa instrukcji przetwarzania."},
    {"%1 is an invalid PUBLIC identifier.", "„%1” nie jest poprawnym identyfikatorem PUBLIC."},
    {"Opening and ending tag mismatch.", "znacznik zamykający nie odpowiada otwierającemu."},
    {"Reference to unparsed entity '%1'.", "odwołanie do nieprzetwarzanej encji „%1”."},
    {"Reference to external entity '%1' in attribute value.", "odwołanie do encji zewnętrznej „%1” w wartości atrybutu."},
    {"Premature end of document.", "nieoczekiwany koniec dokumentu."},
    {"Invalid document.", "niepoprawny dokument."},
    {"Extra content at end of document.", "dodatkowa treść po końcu dokumentu."},
    {"Invalid entity value.", "niepoprawna wartość encji."},
    {"Sequence ']]>' not allowed in content.", "sekwencja „]]>” jest niedozwolona w treści."},
    {"Encountered incorrectly encoded content.", "napotkano treść zakodowaną niepoprawnie."},
    {"Namespace prefix '%1' not declared", "prefiks przestrzeni nazw „%1” nie jest zadeklarowany."},
    {"Illegal namespace declaration.", "niedozwolona deklaracja przestrzeni nazw."},
    {"Attribute '%1' redefined.", "atrybut „%1” występuje ponownie."},
    {"Unexpected character '%1' in public id literal.", "nieoczekiwany znak „%1” w identyfikatorze publicznym."},
    {"Invalid XML version string.", "niepoprawny numer wersji XML."},
    {"Unsupported XML version.", "nieobsługiwana wersja XML."},
    {"The standalone pseudo attribute must appear after the encoding.", "atrybut standalone musi stać po kodowaniu."},
    {"%1 is an invalid encoding name.", "„%1” nie jest poprawną nazwą kodowania."},
    {"Encoding %1 is unsupported", "kodowanie %1 nie jest obsługiwane."},
    {"Standalone accepts only yes or no.", "atrybut standalone przyjmuje tylko yes albo no."},
    {"Invalid attribute in XML declaration.", "niepoprawny atrybut w deklaracji XML."},
    {"Expected %1, but got '%2'.", "oczekiwano %1, a napotkano „%2”."},
    {"Unexpected '%1'.", "nieoczekiwane „%1”."},
    {"Expected character data.", "oczekiwano tekstu."},
    {"Entity expands to more characters than the entity expansion limit.",
     "encja rozwija się w więcej znaków, niż pozwala granica."},
};

// Turns a table text into a pattern for the finished sentence. escape() writes "%1" as "\%1",
// which is why the backslash is part of what gets replaced. "Entity '%1' not declared." then
// matches "Entity 'nbsp' not declared." and captures nbsp.
QRegularExpression patternOf(const QString& english)
{
    QString p = QRegularExpression::escape(english);
    p.replace(QStringLiteral("\\%1"), QStringLiteral("(.*)"));
    p.replace(QStringLiteral("\\%2"), QStringLiteral("(.*)"));
    // The anchors demand the whole text, so a row cannot match a mere part of a longer message.
    // The option lets a captured piece contain a line break.
    return QRegularExpression(QLatin1Char('^') + p + QLatin1Char('$'),
                              QRegularExpression::DotMatchesEverythingOption);
}

// The reader lists what it expected as "'a', 'b' or 'c'".
QString polishList(QString list)
{
    list.replace(QStringLiteral(" or "), QStringLiteral(" lub "));
    return list;
}

// Declared ahead because xmlReaderError uses it before the definition further down.
QString withNames(QString text, const QString& english, const QRegularExpressionMatch& m);

}  // namespace

QString qtTranslationFile()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_pl.qm");
}

void preparePolishEnvironment()
{
    // LC_ALL outranks LANG and the other LC_ variables, so a setting of the machine for a single
    // category cannot win. LANGUAGE is the list of languages gettext consults.
    qputenv("LC_ALL", "pl_PL.UTF-8");
    qputenv("LANG", "pl_PL.UTF-8");
    qputenv("LANGUAGE", "pl");
}

// On Unix the application object sets the C library's locale from the environment, where LC_ALL
// now asks for Polish and its decimal comma. The numeric category therefore has to be put back to
// "C" after that object is made.
bool installPolish()
{
    // Numbers the C library writes or reads (files of peers, logs) keep the point whatever
    // the machine's settings.
    std::setlocale(LC_NUMERIC, "C");
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    QLocale::setDefault(polish);
    static QTranslator* translator = nullptr;
    // A second call sets the locales again but installs no second translator. After a failed load
    // the pointer is still null, so a later call tries again.
    if (translator)
        return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(qtTranslationFile())) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    translator = t;
    return true;
}

QString shortDate(const QDate& date)
{
    return QLocale(QLocale::Polish, QLocale::Poland).toString(date, QLocale::ShortFormat);
}

// Takes the rows in order and returns at the first match, trying the English text and then its
// translation. Without a loaded translation translate() gives the English text back, and the
// second try merely repeats the first.
QString xmlReaderError(const QString& readerText)
{
    for (const auto& [english, polish] : XmlErrors) {
        // The reader gives its text through Qt's translation when one is loaded.
        for (const QString& source : {QString::fromUtf8(english), QCoreApplication::translate("QXmlStream", english)}) {
            if (!source.contains(u'%')) {
                if (readerText == source)
                    return QString::fromUtf8(polish);
                continue;
            }
            const QRegularExpressionMatch m = patternOf(source).match(readerText);
            // The row's English text goes along even when the translated one matched, because
            // withNames recognises the list of expected items by it.
            if (m.hasMatch())
                return withNames(QString::fromUtf8(polish), QString::fromUtf8(english), m);
        }
    }
    return readerText;
}

namespace {

// arg() fills the lowest placeholder left, so the first capture must go in before the second.
// "Expected 'a' or 'b', but got 'c'." captures "'a' or 'b'" and "c" and becomes "oczekiwano 'a'
// lub 'b', a napotkano „c”."
QString withNames(QString text, const QString& english, const QRegularExpressionMatch& m)
{
    if (m.lastCapturedIndex() >= 1)
        text = text.arg(english.startsWith(QLatin1String("Expected %1")) ? polishList(m.captured(1)) : m.captured(1));
    if (m.lastCapturedIndex() >= 2)
        text = text.arg(m.captured(2));
    return text;
}

}  // namespace

QString xmlReaderError(const QXmlStreamReader& reader)
{
    return xmlReaderError(reader.errorString());
}

namespace {

struct SystemReason {
    int errnoValue;
    const char* english;  // glibc's text, whatever the locale of the moment gives
    const char* polish;
};

// The size in the type must follow the rows: one row too many does not compile, and one too few
// leaves a last row with errno 0 and null texts.
constexpr std::array<SystemReason, 16> SystemReasons{{
    {EPERM, "Operation not permitted", "brak zezwolenia na tę operację (plik lub folder jest zablokowany)"},
    {EACCES, "Permission denied", "brak uprawnień"},
    {ENOSPC, "No space left on device", "brak miejsca na dysku"},
    {EDQUOT, "Disk quota exceeded", "przekroczony przydział miejsca na dysku"},
    {EROFS, "Read-only file system", "dysk jest tylko do odczytu"},
    {ENOENT, "No such file or directory", "nie ma takiego pliku ani folderu"},
    {ENOTDIR, "Not a directory", "część ścieżki nie jest folderem"},
    {EISDIR, "Is a directory", "pod tą nazwą jest folder"},
    {EEXIST, "File exists", "plik już istnieje"},
    {EIO, "Input/output error", "błąd odczytu lub zapisu na dysku"},
    {EBUSY, "Device or resource busy", "plik lub urządzenie jest zajęte"},
    {ETXTBSY, "Text file busy", "plik jest w użyciu"},
    {ENAMETOOLONG, "File name too long", "nazwa pliku jest za długa"},
    {EMFILE, "Too many open files", "za dużo otwartych plików"},
    {EFBIG, "File too large", "plik jest za duży"},
    {EXDEV, "Invalid cross-device link", "nie można przenieść pliku na inny dysk"},
}};

QString withSystemText(const char* polish, const QString& systemText)
{
    return QString::fromUtf8(polish) + QStringLiteral(" (") + systemText + u')';
}

}  // namespace

QString systemError(int errnoValue)
{
    // Copied into a QString at once, since a later strerror call may overwrite the C library's
    // buffer.
    const QString systemText = QString::fromLocal8Bit(std::strerror(errnoValue));
    for (const SystemReason& r : SystemReasons)
        if (r.errnoValue == errnoValue)
            return withSystemText(r.polish, systemText);
    return QStringLiteral("błąd systemu nr %1 (%2)").arg(errnoValue).arg(systemText);
}

// Compares whole texts, with the table's English regardless of case and with what strerror gives
// in the current locale. A text already translated, such as "brak uprawnień (Permission denied)",
// equals neither, so a second pass does not wrap it again.
QString systemError(const QString& systemText)
{
    for (const SystemReason& r : SystemReasons)
        if (systemText.compare(QLatin1String(r.english), Qt::CaseInsensitive) == 0
            || systemText == QString::fromLocal8Bit(std::strerror(r.errnoValue)))
            return withSystemText(r.polish, systemText);
    return systemText;
}

}  // namespace ui
