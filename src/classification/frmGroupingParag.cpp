#include "classification/frmGroupingParag.h"

#include "classification/GroupingQueries.h"
#include "classification/ParGroupQueries.h"
#include "classification/ScreenCentre.h"
#include "classification/frmParGroups.h"
#include "library/AppState.h"
#include "platform/db/JetSql.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "widgets/DictionaryParts.h"
#include "widgets/ListColumns.h"

#include <QDrag>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>
#include <optional>

namespace {

constexpr const char* Module = "frmGroupingParag.frm";

// A list or tree that starts its own drags and leaves every drop decision to the window.
class DragTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

    std::function<QMimeData*()> dragData;
    std::function<bool(QDropEvent*)> canEnter;  // may the drag come in at all
    std::function<bool(QDropEvent*)> canDrop;   // may it be dropped where the pointer is
    std::function<void(QDropEvent*)> dropped;
    std::function<void()> finished;

protected:
    void startDrag(Qt::DropActions) override
    {
        QMimeData* data = dragData ? dragData() : nullptr;
        if (!data)
            return;
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        drag->exec(Qt::MoveAction);
    }

    void dragEnterEvent(QDragEnterEvent* e) override
    {
        if (canEnter && canEnter(e)) {
            e->setDropAction(Qt::MoveAction);
            e->accept();
            decide(e);
        } else {
            e->ignore();
        }
    }

    void dragMoveEvent(QDragMoveEvent* e) override { decide(e); }

    void dragLeaveEvent(QDragLeaveEvent* e) override
    {
        if (finished)
            finished();
        e->accept();
    }

    void dropEvent(QDropEvent* e) override
    {
        if (canDrop && canDrop(e)) {
            e->setDropAction(Qt::MoveAction);
            e->accept();
            if (dropped)
                dropped(e);
        } else {
            e->ignore();
        }
        if (finished)
            finished();
    }

private:
    void decide(QDragMoveEvent* e)
    {
        if (canDrop && canDrop(e)) {
            e->setDropAction(Qt::MoveAction);
            e->accept();
        } else {
            e->ignore();
        }
    }
};

bool isGroupNode(const QTreeWidgetItem* node)
{
    return node && dictionary::keyOf(node).startsWith(u'G');
}

QString groupKey(std::int32_t id)
{
    return QStringLiteral("G") + QString::number(id);
}

QString paragraphKey(std::int32_t id)
{
    return QStringLiteral("P") + QString::number(id);
}

// The text of a drag of this window's own type; nothing for any other data.
std::optional<QString> ownDragText(const QMimeData* data)
{
    const QString type = GroupingQueries::dragMimeType();
    if (!data || !data->hasFormat(type))
        return std::nullopt;
    return QString::fromUtf8(data->data(type));
}

QMimeData* makeDragData(const QString& text)
{
    auto* data = new QMimeData;
    data->setData(GroupingQueries::dragMimeType(), text.toUtf8());
    return data;
}

}  // namespace

void frmGroupingParag::showForm(AppState& app, QWidget* parent)
{
    QPointer<frmGroupingParag> form = new frmGroupingParag(app, parent);
    form->exec();
    delete form.data();
}

frmGroupingParag::frmGroupingParag(AppState& app, QWidget* parent)
    : QDialog(parent, dictionary::fixedDialogFlags()), app_(app)
{
    dictionary::setUpDialog(this, "frmGroupingParag", Caption);

    tbTab = new QTabBar(this);
    tbTab->setObjectName(QStringLiteral("tbTab"));
    tbTab->addTab(QStringLiteral("Dochody"));
    tbTab->setTabData(0, QStringLiteral("I"));
    tbTab->addTab(QStringLiteral("Wydatki"));
    tbTab->setTabData(1, QStringLiteral("O"));

    auto* list = new DragTree(this);
    list->setObjectName(QStringLiteral("lstParagraphs"));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setAllColumnsShowFocus(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("Paragraf"), QStringLiteral("Treść")});
    list->header()->setSectionsClickable(false);
    list->header()->setStretchLastSection(true);
    lists::fitColumns(list, {1050}, 1);
    list->setDragEnabled(true);
    list->setAcceptDrops(true);
    list->viewport()->setAcceptDrops(true);
    list->dragData = [this] { return lstParagraphs_OLEStartDrag(); };
    list->canEnter = [this](QDropEvent* e) {
        return isOwnDragSource(e->source()) && lstParagraphs_OLEDragOver(e->mimeData());
    };
    list->canDrop = list->canEnter;
    list->dropped = [this](QDropEvent* e) { lstParagraphs_OLEDragDrop(e->mimeData()); };
    lstParagraphs = list;

    auto* tree = new DragTree(this);
    tree->setObjectName(QStringLiteral("trvGroups"));
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    lists::fitColumns(tree, {}, 0);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setDragEnabled(true);
    tree->setAcceptDrops(true);
    tree->viewport()->setAcceptDrops(true);
    tree->dragData = [this, tree] { return trvGroups_OLEStartDrag(tree->currentItem()); };
    tree->canEnter = [this](QDropEvent* e) {
        const std::optional<QString> text = ownDragText(e->mimeData());
        return isOwnDragSource(e->source()) && text && !GroupingQueries::isNodeDrag(*text);
    };
    tree->canDrop = [this, tree](QDropEvent* e) {
        return isOwnDragSource(e->source())
               && trvGroups_OLEDragOver(e->mimeData(), tree->itemAt(e->position().toPoint()));
    };
    tree->dropped = [this, tree](QDropEvent* e) {
        trvGroups_OLEDragDrop(e->mimeData(), tree->itemAt(e->position().toPoint()));
    };
    tree->finished = [this] { endDragOver(); };
    trvGroups = tree;

    auto button = [this](const char* name, const QString& caption) {
        return dictionary::makeButton(this, name, caption, dictionary::EnterKey::FocusedButton);
    };
    cmdAddPar = button("cmdAddPar", QStringLiteral(">>"));
    cmdDeletePar = button("cmdDeletePar", QStringLiteral("<<"));
    cmdGroups = button("cmdGroups", QStringLiteral("Grupy"));
    cmdClose = button("cmdClose", QStringLiteral("&Zamknij"));

    auto* left = new QVBoxLayout;
    left->addWidget(tbTab);
    left->addWidget(lstParagraphs);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(cmdAddPar);
    middle->addWidget(cmdDeletePar);
    middle->addStretch();
    auto* lists = new QHBoxLayout;
    lists->addLayout(left, 1);
    lists->addLayout(middle);
    lists->addWidget(trvGroups, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdGroups);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(buttons);
    setFixedSize(760, 480);

    Form_Load();

    connect(tbTab, &QTabBar::currentChanged, this, [this] { tbTab_Click(); });
    connect(cmdAddPar, &QPushButton::clicked, this, [this] { cmdAddPar_Click(); });
    connect(cmdDeletePar, &QPushButton::clicked, this, [this] { cmdDeletePar_Click(); });
    connect(cmdGroups, &QPushButton::clicked, this, [this] { cmdGroups_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    classification::centreOnScreen(this);
}

void frmGroupingParag::Form_Load()
{
    errortrap::Procedure proc(Module, "Sub Form_Load");
    proc.run([&] {
        {
            const QSignalBlocker quiet(tbTab);
            tbTab->setCurrentIndex(1);
        }
        side_ = -1;
        proc.step(10, [&] { PopulateControls(side_); });
    });
}

void frmGroupingParag::tbTab_Click()
{
    errortrap::Procedure proc(Module, "Sub tbTab_Click");
    proc.run([&] {
        side_ = tbTab->tabData(tbTab->currentIndex()).toString() == u"I" ? 0 : -1;
        proc.step(10, [&] { PopulateControls(side_); });
    });
}

void frmGroupingParag::PopulateControls(std::int16_t side)
{
    errortrap::Procedure proc(Module, "Sub PopulateControls");
    proc.run([&] {
        db::Connection& data = *app_.dataConnection;
        auto clearBoth = [&] {
            dropHighlight_ = nullptr;
            lstParagraphs->clear();
            trvGroups->clear();
        };
        proc.step(10, clearBoth);
        proc.step(20, [&] { GroupingQueries::clearVanishedGroups(data, app_.tableParagraphs); });
        proc.step(30, clearBoth);
        proc.step(40, [&] {
            for (const GroupingQueries::Paragraph& p : GroupingQueries::readUnassigned(data, app_.tableParagraphs, side)) {
                QTreeWidgetItem* row = dictionary::addRow(lstParagraphs, paragraphKey(p.id));
                row->setText(0, p.symbol);
                row->setText(1, p.desc);
            }
        });
        proc.step(50, [&] {
            for (const ParGroupQueries::Group& g : ParGroupQueries::readGroups(data, side))
                dictionary::addRow(trvGroups, groupKey(g.id))->setText(0, g.name);
        });
        proc.step(60, [&] {
            for (const GroupingQueries::Paragraph& p : GroupingQueries::readAssigned(data, app_.tableParagraphs, side)) {
                // A group of the other side has no node here; its paragraphs are not shown.
                if (QTreeWidgetItem* group = groupNode(p.group))
                    addParagraphNode(group, paragraphKey(p.id), p.symbol, p.desc);
            }
        });
    });
}

void frmGroupingParag::cmdAddPar_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdAddPar_Click");
    proc.run([&] {
        QTreeWidgetItem* group = selectedNode();
        if (!isGroupNode(group)) {
            ui::msgBox(QStringLiteral("Zaznacz grupę, do której chcesz przydzielić paragrafy"));
            return;
        }
        std::vector<QTreeWidgetItem*> moved;
        for (int i = 0; i < lstParagraphs->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = lstParagraphs->topLevelItem(i);
            if (row->isSelected() && proc.step(10, [&] { moveIntoGroup(group, row); }))
                moved.push_back(row);
        }
        for (auto it = moved.rbegin(); it != moved.rend(); ++it)
            delete *it;
        group->setExpanded(true);
    });
}

void frmGroupingParag::cmdDeletePar_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdDeletePar_Click");
    proc.run([&] {
        QTreeWidgetItem* node = selectedNode();
        if (isGroupNode(node)) {
            if (ui::msgBox(QStringLiteral("Czy chcesz usunąć wszystkie paragrafy z tej grupy?"), ui::Buttons::YesNo)
                == ui::Answer::Yes) {
                for (int i = node->childCount() - 1; i >= 0; --i)
                    proc.step(10, [&] { delParFromGroup(node->child(i)); });
            }
        } else if (node) {
            proc.step(20, [&] { delParFromGroup(node); });
        }
        proc.step(30, [&] { dictionary::sortByFirstColumn(lstParagraphs); });
    });
}

void frmGroupingParag::delParFromGroup(QTreeWidgetItem* node)
{
    errortrap::Procedure proc(Module, "Sub delParFromGroup");
    proc.run([&] {
        if (!proc.step(10, [&] {
                GroupingQueries::setGroup(*app_.dataConnection, app_.tableParagraphs, dictionary::idOf(node), 0);
            }))
            return;
        proc.step(20, [&] {
            const QString text = node->text(0);
            QTreeWidgetItem* row = dictionary::addRow(lstParagraphs, dictionary::keyOf(node));
            row->setText(0, GroupingQueries::symbolOfNodeText(text));
            row->setText(1, GroupingQueries::descOfNodeText(text));
            row->setSelected(true);
            if (dropHighlight_ == node)
                dropHighlight_ = nullptr;
            delete node;
        });
    });
}

void frmGroupingParag::cmdGroups_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdGroups_Click");
    proc.run([&] {
        proc.step(10, [&] { frmParGroups::showForm(app_, this); });
        proc.step(20, [&] { PopulateControls(side_); });
    });
}

void frmGroupingParag::cmdClose_Click()
{
    reject();
}

QMimeData* frmGroupingParag::lstParagraphs_OLEStartDrag() const
{
    std::vector<std::int32_t> ids;
    for (int i = 0; i < lstParagraphs->topLevelItemCount(); ++i)
        if (const QTreeWidgetItem* row = lstParagraphs->topLevelItem(i); row->isSelected())
            ids.push_back(dictionary::idOf(row));
    return ids.empty() ? nullptr : makeDragData(GroupingQueries::listDragText(ids));
}

QMimeData* frmGroupingParag::trvGroups_OLEStartDrag(QTreeWidgetItem* node)
{
    if (!node)
        return nullptr;
    trvGroups->setCurrentItem(node);
    node->setSelected(true);
    return makeDragData(dictionary::keyOf(node));
}

bool frmGroupingParag::trvGroups_OLEDragOver(const QMimeData* data, QTreeWidgetItem* node)
{
    const std::optional<QString> text = ownDragText(data);
    if (!text || GroupingQueries::isNodeDrag(*text) || !GroupingQueries::parseListDrag(*text))
        return false;
    if (isGroupNode(node)) {
        setDropHighlight(node);
        return true;
    }
    if (!node)
        setDropHighlight(nullptr);
    return false;
}

void frmGroupingParag::trvGroups_OLEDragDrop(const QMimeData* data, QTreeWidgetItem* node)
{
    errortrap::Procedure proc(Module, "Sub trvGroups_OLEDragDrop");
    proc.run([&] {
        endDragOver();
        if (!isGroupNode(node))
            return;
        const std::optional<QString> text = ownDragText(data);
        if (!text)
            return;
        const std::optional<std::vector<std::int32_t>> ids = GroupingQueries::parseListDrag(*text);
        if (!ids)
            return;
        for (std::int32_t id : *ids) {
            // Only what the list holds moves: a repeated or stale id finds no row.
            QTreeWidgetItem* row = dictionary::rowByKey(lstParagraphs, paragraphKey(id));
            if (!row)
                continue;
            if (!proc.step(10, [&] { moveIntoGroup(node, row); }))
                break;
            delete row;
        }
        node->setExpanded(true);
    });
}

bool frmGroupingParag::lstParagraphs_OLEDragOver(const QMimeData* data) const
{
    const std::optional<QString> text = ownDragText(data);
    return text && GroupingQueries::isNodeDrag(*text) && nodeByKey(*text);
}

void frmGroupingParag::lstParagraphs_OLEDragDrop(const QMimeData* data)
{
    errortrap::Procedure proc(Module, "Sub lstParagraphs_OLEDragDrop");
    proc.run([&] {
        if (!lstParagraphs_OLEDragOver(data))
            return;
        QTreeWidgetItem* node = nodeByKey(*ownDragText(data));
        trvGroups->setCurrentItem(node);
        node->setSelected(true);
        proc.step(10, [&] { cmdDeletePar_Click(); });
    });
}

void frmGroupingParag::endDragOver()
{
    setDropHighlight(nullptr);
}

QTreeWidgetItem* frmGroupingParag::groupNode(std::int32_t groupId) const
{
    return dictionary::rowByKey(trvGroups, groupKey(groupId));
}

QTreeWidgetItem* frmGroupingParag::selectedNode() const
{
    const QList<QTreeWidgetItem*> selected = trvGroups->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void frmGroupingParag::moveIntoGroup(QTreeWidgetItem* group, QTreeWidgetItem* row)
{
    // The table first: the tree never shows a move that was not stored.
    GroupingQueries::setGroup(*app_.dataConnection, app_.tableParagraphs, dictionary::idOf(row),
                              dictionary::idOf(group));
    addParagraphNode(group, dictionary::keyOf(row), row->text(0), row->text(1));
}

QTreeWidgetItem* frmGroupingParag::addParagraphNode(QTreeWidgetItem* group, const QString& key, const QString& symbol,
                                                    const QString& desc)
{
    // The keyed item is made as a root and then moved under its group, in symbol order.
    QTreeWidgetItem* node = dictionary::addRow(trvGroups, key);
    trvGroups->takeTopLevelItem(trvGroups->indexOfTopLevelItem(node));
    node->setText(0, GroupingQueries::nodeText(symbol, desc));
    int at = group->childCount();
    for (int i = 0; i < group->childCount(); ++i) {
        if (db::jet::comparePolish(GroupingQueries::symbolOfNodeText(group->child(i)->text(0)), symbol) > 0) {
            at = i;
            break;
        }
    }
    group->insertChild(at, node);
    return node;
}

QTreeWidgetItem* frmGroupingParag::nodeByKey(const QString& key) const
{
    for (int i = 0; i < trvGroups->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = trvGroups->topLevelItem(i);
        if (dictionary::keyOf(group) == key)
            return group;
        for (int j = 0; j < group->childCount(); ++j)
            if (dictionary::keyOf(group->child(j)) == key)
                return group->child(j);
    }
    return nullptr;
}

void frmGroupingParag::setDropHighlight(QTreeWidgetItem* node)
{
    if (dropHighlight_ == node)
        return;
    if (dropHighlight_)
        dropHighlight_->setData(0, Qt::BackgroundRole, QVariant());
    dropHighlight_ = node;
    if (node)
        node->setBackground(0, trvGroups->palette().highlight());
}

bool frmGroupingParag::isOwnDragSource(const QObject* source) const
{
    return source && (source == lstParagraphs || source == trvGroups);
}
