#include "shell/HelpFile.h"

#include "platform/ui/Ui.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace help {

QString missingFileText(const QString& helpFile)
{
    return QStringLiteral("Nie znaleziono pliku pomocy:\r\n%1").arg(QDir::toNativeSeparators(helpFile));
}

QString noViewerText(const QString& helpFile)
{
    return QStringLiteral("Nie można otworzyć pliku pomocy:\r\n%1\r\nNa tym komputerze nie ma programu, "
                          "który wyświetla pliki tego rodzaju.")
        .arg(QDir::toNativeSeparators(helpFile));
}

void showHelp(const QString& helpFile, const Opener& open)
{
    if (helpFile.isEmpty() || !QFileInfo(helpFile).isFile()) {
        ui::msgBox(missingFileText(helpFile), ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    const QUrl url = QUrl::fromLocalFile(helpFile);
    const bool started = open ? open(url) : QDesktopServices::openUrl(url);
    if (!started)
        ui::msgBox(noViewerText(helpFile), ui::Buttons::Ok, ui::Icon::Warning);
}

}  // namespace help
