#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// "Spis treści" and the toolbar's "Pomoc": the help file opened in the desktop's viewer for
// its type, without waiting for it. A missing file, or a desktop with no viewer for it, is
// told to the user in a message that names the file, instead of nothing happening.
namespace help {

using Opener = std::function<bool(const QUrl&)>;

// `open` starts the viewer (the desktop's, unless a test gives its own) and says whether one
// was started.
void showHelp(const QString& helpFile, const Opener& open = {});

QString missingFileText(const QString& helpFile);
QString noViewerText(const QString& helpFile);

}  // namespace help
