#pragma once

#include <QString>

class QTextCursor;

// Files put into a resolution's text at the caret: plain text, RTF and Word documents.
// The converters run without a shell, under a time limit, in a folder of their own; nothing
// is inserted unless the whole file was read.
namespace textimport {

enum Format : int { PlainText = 1, Rtf = 5, Word = 9 };

// From the path's last three characters, upper-cased: "RTF" 5, "DOC" 9, anything else 1
// (so "uchwala.docx" is plain text).
int formatFor(const QString& path);

// UTF-8 when the bytes are valid UTF-8, else code page 1250.
QString decodePlainText(const QByteArray& bytes);

// Reads the file in the given format and inserts it at the cursor as one undo step; false
// (and nothing inserted) when it cannot be read. Pictures and other resources named by a
// converted file are left out, never fetched.
bool insertFile(QTextCursor& cursor, const QString& path, int format, int timeLimitMs = 20000);

// Converted HTML without the tags and style rules that would load a picture, a style
// sheet or a frame.
QString withoutResources(QString html);

// A page break at the cursor, replacing a selection: the text after it starts a new page.
void insertPageBreak(QTextCursor& cursor);

}  // namespace textimport
