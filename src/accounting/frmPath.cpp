/*
 * Lets the user choose a folder by typing a path, walking a folder list or switching drives, and
 * writes it into the opener's box on OK. The widgets feed one another: a new drive sets the folder
 * list, a changed folder list writes the path box, and leaving the path box sets the list and then
 * the drive. These rounds come to an end because setPath is silent for the folder already current
 * and a combo box does not signal an unchanged index. OK takes the text of the path box, not the
 * selection in the list.
 */
#include "accounting/frmPath.h"

#include "platform/errortrap/ErrorTrap.h"
#include "widgets/DialogParts.h"
#include "widgets/Twips.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <stdexcept>

namespace {

constexpr const char* Module = "frmDestPath.frm";
constexpr int PathRole = Qt::UserRole;
const QChar Separator = u'/';

// "C:/Dane" becomes "C:/Dane/", while "C:/" stays as it is, so a file name can be joined on
// directly.
QString withSeparator(const QString& text)
{
    return text.endsWith(Separator) ? text : text + Separator;
}

}  // namespace

FolderList::FolderList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // data() gives a copy of the path, which matters because setPath leads to refill, and that
    // deletes the activated item.
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { setPath(item->data(PathRole).toString()); });
}

bool FolderList::setPath(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QFileInfo info(folder);
    if (!info.exists() || !info.isDir())
        return false;
    // Brings different spellings to one form, so that "C:/Dane/" and "C:/Dane/x/.." both compare
    // equal to "C:/Dane".
    const QString absolute = QDir::cleanPath(info.absoluteFilePath());
    // The folder counts as set, but nothing is rebuilt or signalled. This stops the path box and
    // the list from calling each other without end.
    if (absolute == path_)
        return true;
    // refill reads path_, so it is stored first; the signal goes out last, so a listener finds
    // path() and the rows already agreeing.
    path_ = absolute;
    refill();
    emit pathChanged(path_);
    return true;
}

void FolderList::refill()
{
    clear();
    // The ancestors from the root down to the current folder, indented by their depth.
    QStringList chain;
    // Climbs from the current folder to the root, putting each parent in front: C:/Dane/2004 gives
    // C:/, C:/Dane, C:/Dane/2004. A failing cdUp also ends the climb, so the loop cannot hang on a
    // parent that has vanished.
    for (QDir d(path_);; ) {
        chain.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp())
            break;
    }
    int depth = 0;
    QListWidgetItem* current = nullptr;
    for (const QString& p : chain) {
        // A root has no file name and would show as an empty row, so its whole path is shown.
        const QString name = QDir(p).isRoot() ? p : QFileInfo(p).fileName();
        auto* item = new QListWidgetItem(QString(depth * 2, u' ') + name, this);
        // The row's text is indented and holds just a name, so the full path travels in the item's
        // data for the activation handler.
        item->setData(PathRole, p);
        current = item;
        ++depth;
    }
    // depth now equals the length of the chain, which puts the subfolders one level below the
    // current folder: with three folders in the chain these have 0, 2 and 4 spaces, and the
    // subfolders 6.
    const QFileInfoList children =
        QDir(path_).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& child : children) {
        auto* item = new QListWidgetItem(QString(depth * 2, u' ') + child.fileName(), this);
        item->setData(PathRole, QDir::cleanPath(child.absoluteFilePath()));
    }
    // The last item of the chain is the current folder itself, so the selection rests there and
    // not on a subfolder.
    if (current)
        setCurrentItem(current);
}

DriveList::DriveList(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    for (const QFileInfo& drive : QDir::drives())
        addItem(drive.absoluteFilePath());
}

bool DriveList::setDrive(const QString& path)
{
    if (path.isEmpty())
        return false;
    // A relative path is resolved against the program's current folder before it is compared.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    int best = -1;
    // A drive matches when the path starts with its root, whatever the letter case, so "c:/dane"
    // finds "C:/". If several match, the longest root wins; if none does, the shown drive stays.
    for (int i = 0; i < count(); ++i) {
        const QString drive = itemText(i);
        if (absolute.startsWith(drive, Qt::CaseInsensitive) && (best < 0 || drive.size() > itemText(best).size()))
            best = i;
    }
    if (best < 0)
        return false;
    setCurrentIndex(best);
    return true;
}

QString DriveList::currentFolderOf(const QString& drive)
{
    // With the current folder C:/Praca, "C:/" gives C:/Praca and "D:/" gives D:/ back.
    const QString current = QDir::currentPath();
    return current.startsWith(drive, Qt::CaseInsensitive) ? current : drive;
}

void frmPath::showForm(QWidget* callerForm, const QString& caption, const QString& startFolder)
{
    // With WA_DeleteOnClose the dialog may already be destroyed when exec returns, as it may be if
    // its opener goes away meanwhile. The QPointer turns null then, so the delete below does not
    // touch a dead object.
    QPointer<frmPath> dialog = new frmPath(callerForm);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (!caption.isEmpty()) {
        dialog->setWindowTitle(caption);
        dialog->fitTitle();
    }
    if (!startFolder.isEmpty())
        dialog->setStartFolder(startFolder);
    dialog->exec();
    if (dialog)
        delete dialog.data();
}

frmPath::frmPath(QWidget* callerForm)
    : QDialog(callerForm, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      callerForm_(callerForm)
{
    setObjectName(QStringLiteral("frmPath"));
    setWindowTitle(DefaultCaption);
    setModal(true);
    setFixedSize(twips(6240), twips(3780));

    txtPath = new QLineEdit(this);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    txtPath->setMaxLength(240);
    txtPath->setGeometry(twips(180), twips(240), twips(5835), twips(288));
    dirDirs = new FolderList(this);
    dirDirs->setObjectName(QStringLiteral("dirDirs"));
    dirDirs->setGeometry(twips(195), twips(840), twips(3510), twips(2115));
    drvDrives = new DriveList(this);
    drvDrives->setObjectName(QStringLiteral("drvDrives"));
    drvDrives->setGeometry(twips(195), twips(3180), twips(3510), twips(315));
    cmdOK = new QPushButton(QStringLiteral("&OK    "), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twips(4080), twips(3120), twips(915), twips(375));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Anuluj"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(twips(5100), twips(3120), twips(915), twips(375));

    // The design state: the running program's current folder and drive, before any
    // handler listens.
    dirDirs->setPath(QDir::currentPath());
    drvDrives->setDrive(QDir::currentPath());

    connect(txtPath, &QLineEdit::textChanged, this, [this] { txtPath_Change(); });
    txtPath->installEventFilter(this);
    connect(dirDirs, &FolderList::pathChanged, this, [this] { dirDirs_Change(); });
    connect(drvDrives, &QComboBox::currentIndexChanged, this, [this] { drvDrives_Change(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmPath::fitTitle()
{
    // The path box grows by the added width and the buttons move right by it, which keeps their
    // distance from the window's edge; the two lists keep their size.
    const int grow = dialogs::widenForTitle(this);
    if (grow <= 0)
        return;
    txtPath->resize(txtPath->width() + grow, txtPath->height());
    for (QWidget* w : {static_cast<QWidget*>(cmdOK), static_cast<QWidget*>(cmdCancel)})
        w->move(w->x() + grow, w->y());
}

void frmPath::setStartFolder(const QString& folder)
{
    txtPath->setText(folder);
    dirDirs->setPath(folder);
    drvDrives->setDrive(folder);
}

void frmPath::txtPath_Change()
{
    // Only the data-folder window needs the folder to hold the program's data file.
    if (!callerForm_ || callerForm_->objectName() != QStringLiteral("frmDatabasePath"))
        return;
    // Checked at each change of the path box, typed or written from the folder list. For "C:/Dane"
    // the button is enabled if C:/Dane/data.dat is a file; a folder of that name does not count.
    const QFileInfo data(withSeparator(txtPath->text()) + QStringLiteral("data.dat"));
    cmdOK->setEnabled(data.isFile());
}

void frmPath::txtPath_LostFocus()
{
    dirDirs->setPath(txtPath->text());
    drvDrives->setDrive(txtPath->text());
}

void frmPath::dirDirs_Change()
{
    txtPath->setText(dirDirs->path());
}

void frmPath::drvDrives_Change()
{
    dirDirs->setPath(DriveList::currentFolderOf(drvDrives->drive()));
}

QLineEdit* frmPath::callerPath() const
{
    if (!callerForm_)
        return nullptr;
    // The picker is a child of its opener and has a path box of its own.
    for (QLineEdit* box : callerForm_->findChildren<QLineEdit*>(QStringLiteral("txtPath")))
        if (box->window() != this)
            return box;
    return nullptr;
}

void frmPath::cmdOK_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdOK_Click");
    proc.run([&] {
        proc.step(10, [&] {
            // The box is looked up at the time of the click. Without one the step throws, so the
            // failure goes to the error handling of proc instead of the choice being dropped
            // silently.
            QLineEdit* target = callerPath();
            if (!target)
                throw std::runtime_error("Okno wywołujące nie ma pola txtPath.");
            target->setText(withSeparator(txtPath->text()));
        });
        proc.step(20, [&] { accept(); });
    });
}

void frmPath::cmdCancel_Click()
{
    reject();
}

bool frmPath::eventFilter(QObject* watched, QEvent* event)
{
    // The event is just observed: it still goes on to the base class, so the box handles its loss
    // of focus as usual.
    if (watched == txtPath && event->type() == QEvent::FocusOut)
        txtPath_LostFocus();
    return QDialog::eventFilter(watched, event);
}
