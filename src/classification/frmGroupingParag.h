#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QMimeData;
class QPushButton;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;
struct AppState;

// Puts the year's paragraphs of one side into the groups of that side: the paragraphs
// without a group on the left, the groups with theirs on the right. Every move is stored
// at once in par_group of the table named by tableParagraphs.
//
// Drags carry the window's own data type. A drop of anything else, text from another
// program included, changes nothing; and a drop moves only paragraphs that the list holds.
class frmGroupingParag : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Grupowanie paragrafów");

    // The main window's command "Przyporządkowanie paragrafów do grup": modal.
    static void showForm(AppState& app, QWidget* parent = nullptr);

    explicit frmGroupingParag(AppState& app, QWidget* parent = nullptr);

    void Form_Load();
    void tbTab_Click();
    void PopulateControls(std::int16_t side);
    void cmdAddPar_Click();
    void cmdDeletePar_Click();
    void delParFromGroup(QTreeWidgetItem* node);
    void cmdGroups_Click();
    void cmdClose_Click();

    // What a drag from the list or from the tree carries; nullptr when there is nothing
    // to drag. A drag from the tree makes its node the selected one.
    QMimeData* lstParagraphs_OLEStartDrag() const;
    QMimeData* trvGroups_OLEStartDrag(QTreeWidgetItem* node);
    // Whether the data may be dropped on the node (nullptr: empty space); the group node
    // that would take it is highlighted.
    bool trvGroups_OLEDragOver(const QMimeData* data, QTreeWidgetItem* node);
    void trvGroups_OLEDragDrop(const QMimeData* data, QTreeWidgetItem* node);
    bool lstParagraphs_OLEDragOver(const QMimeData* data) const;
    void lstParagraphs_OLEDragDrop(const QMimeData* data);
    void endDragOver();

    std::int16_t side() const { return side_; }
    QTreeWidgetItem* groupNode(std::int32_t groupId) const;
    QTreeWidgetItem* selectedNode() const;
    QTreeWidgetItem* dropHighlight() const { return dropHighlight_; }

    QTabBar* tbTab = nullptr;
    QTreeWidget* lstParagraphs = nullptr;
    QTreeWidget* trvGroups = nullptr;
    QPushButton* cmdAddPar = nullptr;
    QPushButton* cmdDeletePar = nullptr;
    QPushButton* cmdGroups = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    void moveIntoGroup(QTreeWidgetItem* group, QTreeWidgetItem* row);
    QTreeWidgetItem* addParagraphNode(QTreeWidgetItem* group, const QString& key, const QString& symbol,
                                      const QString& desc);
    QTreeWidgetItem* nodeByKey(const QString& key) const;
    void setDropHighlight(QTreeWidgetItem* node);
    bool isOwnDragSource(const QObject* source) const;

    AppState& app_;
    std::int16_t side_ = -1;
    QTreeWidgetItem* dropHighlight_ = nullptr;
};
