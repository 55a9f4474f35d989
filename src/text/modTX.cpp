#include "text/modTX.h"

#include "platform/ui/Ui.h"

#include <QStandardPaths>
#include <QUuid>
#include <exception>

namespace modTX {

namespace {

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
    const qsizetype nul = folder.indexOf(QChar(0));
    if (nul >= 0)
        folder.truncate(nul);
    return folder;
}

}  // namespace modTX
