/*
 * Opens the help file in an outside viewer and reports with a message box when the file is missing
 * or no viewer starts.
 */
#include "shell/HelpFile.h"

#include "platform/ui/Ui.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace help {

QString missingFileText(const QString& helpFile)
{
    // The help file is not delivered with the program: the clerk is told so, not only that
    // a file is missing.
    const QFileInfo file(helpFile);
    // Both texts go into one arg() call, so a "%2" inside the file name is not taken for a
    // placeholder.
    return QStringLiteral("Nie znaleziono pliku pomocy %1, którego program szuka w swoim folderze %2; plik "
                          "pomocy pochodzi spoza programu i nie jest z nim dostarczany.")
        .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath()));
}

QString noViewerText(const QString& helpFile)
{
    return QStringLiteral("Nie można otworzyć pliku pomocy:\r\n%1\r\nNa tym komputerze nie ma programu, "
                          "który wyświetla pliki tego rodzaju.")
        .arg(QDir::toNativeSeparators(helpFile));
}

void showHelp(const QString& helpFile, const Opener& open)
{
    // A folder of that name fails isFile() and counts as missing too.
    if (helpFile.isEmpty() || !QFileInfo(helpFile).isFile()) {
        ui::msgBox(missingFileText(helpFile), ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    const QUrl url = QUrl::fromLocalFile(helpFile);
    // An empty Opener tests false, which selects the desktop's own service.
    const bool started = open ? open(url) : QDesktopServices::openUrl(url);
    if (!started)
        ui::msgBox(noViewerText(helpFile), ui::Buttons::Ok, ui::Icon::Warning);
}

}  // namespace help
