#pragma once

#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QString>

class QLineEdit;
class QPushButton;

// The folders along the current path, each ancestor above it and its subfolders below;
// opening one (double click or Enter) makes it the current folder.
class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);

    // The current folder in the list's own form: absolute, no final separator except at
    // the root. Empty until one is set.
    QString path() const { return path_; }
    // False, and nothing changes, when the text names no existing folder.
    bool setPath(const QString& folder);

signals:
    void pathChanged(const QString& path);

private:
    void refill();
    QString path_;
};

// The drives of the machine; a drive is set from any path text. A change of the drive
// shown, by the user or by code, is reported as the current index changing.
class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent = nullptr);

    QString drive() const { return currentText(); }
    // Shows the drive the path lies on; false when it lies on none. Setting the drive
    // already shown reports nothing.
    bool setDrive(const QString& path);
    // The folder the program last used on a drive: the running program's current folder
    // when it lies there, otherwise the drive's root.
    static QString currentFolderOf(const QString& drive);
};

// The program's one folder picker. It writes the chosen folder, ending in a separator,
// into the text box "txtPath" of the window that opened it; opened by the data-folder
// window (frmDatabasePath) it accepts only a folder that holds data.dat.
class frmPath : public QDialog {
    Q_OBJECT
public:
    static inline const QString DefaultCaption = QStringLiteral("Podaj ścieżkę plików bazy księgowej");

    // The opening protocol: callerForm owns a QLineEdit named "txtPath"; an empty caption
    // keeps the default one; a start folder, when given, is set into the path box, the
    // folder list and the drive list in that order. Returns when the dialog closes.
    static void showForm(QWidget* callerForm, const QString& caption = QString(), const QString& startFolder = QString());

    explicit frmPath(QWidget* callerForm);

    void setStartFolder(const QString& folder);
    // With a long title the window widens so that the title shows whole.
    void fitTitle();

    void txtPath_Change();
    void txtPath_LostFocus();
    void dirDirs_Change();
    void drvDrives_Change();
    void cmdOK_Click();
    void cmdCancel_Click();

    QLineEdit* txtPath = nullptr;
    FolderList* dirDirs = nullptr;
    DriveList* drvDrives = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* callerPath() const;

    QWidget* callerForm_;
};
