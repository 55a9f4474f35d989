#pragma once

#include <QString>

class QDate;
class QXmlStreamReader;

// The program speaks Polish whatever the machine's locale: Qt's own texts (the standard
// buttons "Tak", "Nie", "Anuluj", the file dialogs, the calendar of a date box, the context
// menus of text boxes) come from Qt's Polish translation, and numbers and dates that follow
// the regional settings follow the Polish ones.
namespace ui {

// Called before the QApplication exists: Qt reads the machine's regional settings from the
// environment once, and parts of Qt (the sizes and dates of a file dialog) follow those and
// not the default locale. The program's own process, and what it starts, run Polish.
void preparePolishEnvironment();

// Loads Qt's Polish translation into the application and makes Polish the default locale.
// Called once by the program's main after the QApplication exists (and by the tests' main,
// so that tests see what a clerk sees). Returns false when the translation file is missing;
// the locale is Polish all the same.
bool installPolish();

// Where Qt's translation is looked for: Qt's translations folder.
QString qtTranslationFile();

// A date in the regional short form, e.g. "30.06.2026".
QString shortDate(const QDate& date);

// The reader's reason for an error, in Polish (a text of the reader's own that the table
// does not know is returned as the reader gave it). Without line and column.
QString xmlReaderError(const QXmlStreamReader& reader);
// The same for the reader's English text of an error.
QString xmlReaderError(const QString& readerText);

// The system's reason for a failed file operation (an errno value), in Polish, with the
// system's own text after it in brackets: "brak miejsca na dysku (No space left on device)".
QString systemError(int errnoValue);
// The same for the system's text as it comes (QFile::errorString, strerror); a text that is
// not the system's is returned as it is.
QString systemError(const QString& systemText);

}  // namespace ui
