// The text window's View menu, its two toolbars and the caret-state refresh.

#include "text/frmBillText.h"

#include "platform/ui/Ui.h"
#include "platform/wordproc/Editor.h"
#include "platform/wordproc/PageNumberField.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QIcon>
#include <QStandardPaths>
#include <map>

namespace {

// Bold, italic, underline of a selection: 0 off, 1 on, 2 mixed.
enum { Off = 0, On = 1, Mixed = 2 };

// The state of one character property over the selection (or at the caret).
template <class Get>
int selectionState(const QTextEdit* edit, Get get)
{
    // Without a selection the cursor's own format decides, so the answer is Off or On and cannot
    // be Mixed.
    const QTextCursor c = edit->textCursor();
    if (!c.hasSelection())
        return get(c.charFormat()) ? On : Off;
    // A fragment with the property sets any, and one without it clears all. Bold followed by plain
    // text leaves any true and all false, which is Mixed, and the scan stops because later
    // fragments cannot change that. An empty paragraph has no fragments and so no vote; a
    // selection that covers no text leaves any false and gives Off.
    bool any = false, all = true;
    QTextDocument* doc = edit->document();
    QTextBlock b = doc->findBlock(c.selectionStart());
    const int start = c.selectionStart(), end = c.selectionEnd();
    for (; b.isValid() && b.position() < end; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // The end is exclusive: for a selection from 5 to 10, a fragment at 0 with length 5
            // ends at 5 and is skipped, and so is one that starts at 10.
            if (f.position() + f.length() <= start || f.position() >= end)
                continue;
            (get(f.charFormat()) ? any : all) = get(f.charFormat()) ? true : false;
            if (any && !all)
                return Mixed;
        }
    return any && all ? On : any ? Mixed : Off;
}

// The formats of the characters a selection covers (at the caret: the caret's format).
QList<QTextCharFormat> selectedFormats(const QTextEdit* edit)
{
    const QTextCursor c = edit->textCursor();
    if (!c.hasSelection())
        return {c.charFormat()};
    QList<QTextCharFormat> out;
    const int start = c.selectionStart(), end = c.selectionEnd();
    for (QTextBlock b = edit->document()->findBlock(start); b.isValid() && b.position() < end; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.position() + f.length() > start && f.position() < end)
                out << f.charFormat();
        }
    // A selection of empty paragraphs holds no fragments. This fallback keeps the list from being
    // empty, which followCaretFont relies on when it reads formats.front() without a test.
    if (out.isEmpty())
        out << c.charFormat();
    return out;
}

// 0 left, 1 right, 2 centred, 3 justified, 4 no single alignment.
int alignmentState(const QTextEdit* edit)
{
    const QTextCursor c = edit->textCursor();
    // Whole paragraphs are compared, from the one with the selection's start to the one with its
    // end, even when they are only partly selected. Without a selection both are the caret's
    // paragraph and the loop runs once.
    QTextBlock b = edit->document()->findBlock(c.selectionStart());
    const QTextBlock last = edit->document()->findBlock(c.selectionEnd());
    int state = -1;
    for (;; b = b.next()) {
        const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        // An alignment with none of these three bits set counts as left, which covers paragraphs
        // that were never aligned.
        const int s = a & Qt::AlignRight ? 1 : a & Qt::AlignHCenter ? 2 : a & Qt::AlignJustify ? 3 : 0;
        // The starting value -1 means that no paragraph was seen yet, so the first one cannot
        // clash. A left paragraph followed by a centred one gives 0, then 2, and the answer is 4.
        if (state != -1 && s != state)
            return 4;
        state = s;
        if (!b.isValid() || b == last)
            break;
    }
    return state;
}

// 1 no list, 2 bulleted, 4 numbered.
int listState(const QTextEdit* edit)
{
    const QTextList* list = edit->textCursor().currentList();
    if (!list)
        return 1;
    const QTextListFormat::Style s = list->format().style();
    // Disc, circle and square are the bullets; any other style, such as letters or Roman numerals,
    // counts as numbered.
    return s == QTextListFormat::ListDisc || s == QTextListFormat::ListCircle || s == QTextListFormat::ListSquare ? 2 : 4;
}

// Takes the codes that listState gives: 1 removes the list, 2 makes bullets, 4 makes numbers. The
// whole change sits in one edit block, so a single undo takes it back.
void setList(QTextEdit* edit, int type)
{
    QTextCursor c = edit->textCursor();
    c.beginEditBlock();
    if (type == 1) {
        if (QTextList* list = c.currentList()) {
            for (QTextBlock b = edit->document()->findBlock(c.selectionStart());
                 b.isValid() && b.position() <= c.selectionEnd(); b = b.next())
                list->remove(b);
            QTextBlockFormat f = c.blockFormat();
            // Taking a block out of a QTextList carries the list's indent over into the block, so
            // without this the paragraph would stay shifted to the right.
            f.setIndent(0);
            c.setBlockFormat(f);
        }
    } else {
        QTextListFormat f;
        f.setStyle(type == 2 ? QTextListFormat::ListDisc : QTextListFormat::ListDecimal);
        if (type == 4)
            f.setNumberSuffix(QStringLiteral("."));
        // A list that is already there is restyled as a whole: going from bullets to numbers with
        // the caret in one item changes all items of that list. A new list is made only when the
        // caret is in none.
        if (QTextList* list = c.currentList())
            list->setFormat(f);
        else
            c.createList(f);
    }
    c.endEditBlock();
}

// The mixed look: neither pressed nor released, a half-tone face with a dotted edge.
void setMixed(QAction* a, bool mixed)
{
    // The objects tied to an action include the toolbar that holds it, hence the cast to pick out
    // the tool buttons. They exist once the action is on a toolbar, so calling this earlier
    // changes the property but no look. An empty style sheet brings back the normal face.
    a->setProperty("mixed", mixed);
    for (QObject* o : a->associatedObjects())
        if (auto* b = qobject_cast<QToolButton*>(o))
            b->setStyleSheet(mixed ? QStringLiteral("QToolButton { background-color: palette(midlight); "
                                                    "border: 1px dotted palette(dark); }")
                                   : QString());
}

// A QAction can only be checked or unchecked, so the mixed state is shown as unchecked plus the
// special face. Both parts are set in both branches, or the look of the previous caret position
// would remain. A state outside the three changes nothing.
void setPressed(QAction* a, int state)
{
    if (state == Off || state == On) {
        a->setChecked(state == On);
        setMixed(a, false);
    } else if (state == Mixed) {
        a->setChecked(false);
        setMixed(a, true);
    }
}

}  // namespace

namespace textpictures {

// A toolbar picture by its name in the icon theme installed with the program, at the sizes
// the theme draws; an empty icon when the theme is missing.
QIcon picture(const QString& name)
{
    QIcon icon;
    // Each size found adds its own file, and QIcon picks the fitting one when it paints. A size
    // that is not installed is skipped.
    for (int size : {16, 22, 32}) {
        const QString file = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                    QStringLiteral("icons/breeze/actions/%1/%2.svg").arg(size).arg(name));
        if (!file.isEmpty())
            icon.addFile(file, QSize(size, size));
    }
    return icon;
}

QString pictureFor(const QString& key)
{
    static const std::map<QString, QString> names = {
        {QStringLiteral("bold"), QStringLiteral("format-text-bold")},
        {QStringLiteral("italic"), QStringLiteral("format-text-italic")},
        {QStringLiteral("underline"), QStringLiteral("format-text-underline")},
        {QStringLiteral("left"), QStringLiteral("format-justify-left")},
        {QStringLiteral("center"), QStringLiteral("format-justify-center")},
        {QStringLiteral("right"), QStringLiteral("format-justify-right")},
        {QStringLiteral("justify"), QStringLiteral("format-justify-fill")},
        {QStringLiteral("bullets"), QStringLiteral("format-list-unordered")},
        {QStringLiteral("list"), QStringLiteral("format-list-ordered")},
        {QStringLiteral("undo"), QStringLiteral("edit-undo")},
        {QStringLiteral("redo"), QStringLiteral("edit-redo")},
        {QStringLiteral("copy"), QStringLiteral("edit-copy")},
        {QStringLiteral("cut"), QStringLiteral("edit-cut")},
        {QStringLiteral("paste"), QStringLiteral("edit-paste")},
        {QStringLiteral("controlchars"), QStringLiteral("format-text-symbol")},
        {QStringLiteral("headerfooterproperties"), QStringLiteral("document-properties")},
        {QStringLiteral("switchheaderfooter"), QStringLiteral("object-flip-vertical")},
        {QStringLiteral("gotofirst"), QStringLiteral("go-first-view-page")},
        {QStringLiteral("gotodefault"), QStringLiteral("view-pages-single")},
        {QStringLiteral("insertpagenumber"), QStringLiteral("insert-page-break")},
        {QStringLiteral("charactercolor"), QStringLiteral("format-text-color")},
        {QStringLiteral("backcolor"), QStringLiteral("format-fill-color")},
        {QStringLiteral("insertarticle"), QStringLiteral("insert-text")},
    };
    // The keys are the object names of the toolbar actions, so a new button needs an entry here to
    // get a picture. An unknown key gives an empty name.
    const auto it = names.find(key);
    return it == names.end() ? QString() : it->second;
}

}  // namespace textpictures

// Finds a toolbar action by its object name, looking in the formatting bar first. An unknown key
// gives null, and the callers use the result without a test, so a key must not be renamed in one
// place only.
QAction* frmBillText::button(const QString& key) const
{
    for (QToolBar* bar : {tbrDynamic, tbrStatic})
        for (QAction* a : bar->actions())
            if (a->objectName() == key)
                return a;
    return nullptr;
}

// Needs the mnuView menu, both toolbars and the four header and footer actions to exist already,
// since it extends them and does not create them. The buttons must be in place before the signals
// are connected at the end, because txEdit_PosChange looks them up by key.
void frmBillText::buildViewAndToolbars()
{
    QMenu* view = nullptr;
    for (QAction* a : menuBar->actions())
        if (a->menu() && a->menu()->objectName() == u"mnuView")
            view = a->menu();
    view->addSeparator()->setObjectName(QStringLiteral("mnuViewLine1"));
    auto add = [this, view](const char* name, const QString& caption, auto handler) {
        QAction* a = view->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        // The commands set the check marks themselves.
        connect(a, &QAction::triggered, this, [this, a, handler] {
            // Qt has already flipped the mark of a checkable action when triggered arrives.
            // Flipping it back lets the handler see the state from before the click, which
            // mnuViewHeaderFooter_Click reads to choose between adding and removing. It also
            // leaves the mark right when the user cancels.
            a->setChecked(!a->isChecked());
            (this->*handler)();
        });
        return a;
    };
    mnuViewHeaderFooter = add("mnuViewHeaderFooter", QStringLiteral("Nagłó&wek i stopka"), &frmBillText::mnuViewHeaderFooter_Click);
    mnuViewControlCharacters =
        add("mnuViewControlCharacters", QStringLiteral("Znaki kontrolne"), &frmBillText::mnuViewControlCharacters_Click);

    // The formatting toolbar, after the font and size boxes.
    enum Kind { Plain, Check, Group };
    // Puts a button in front of the given action, or at the end of the bar when that is null.
    // Plain buttons cannot stay pressed; the other kinds are checkable, and joining an action
    // group is left to the caller.
    auto make = [](QToolBar* bar, QAction* before, const char* key, const QString& tip, Kind kind) {
        auto* a = new QAction(textpictures::picture(textpictures::pictureFor(QString::fromLatin1(key))), tip, bar);
        a->setObjectName(QString::fromLatin1(key));
        a->setToolTip(tip);
        a->setCheckable(kind != Plain);
        a->setProperty("mixed", false);
        bar->insertAction(before, a);
        return a;
    };
    tbrDynamic->addSeparator();
    make(tbrDynamic, nullptr, "bold", QStringLiteral("pogrubienie"), Check);
    make(tbrDynamic, nullptr, "italic", QStringLiteral("kursywa"), Check);
    make(tbrDynamic, nullptr, "underline", QStringLiteral("podkreślenie"), Check);
    tbrDynamic->addSeparator();
    auto* alignment = new QActionGroup(tbrDynamic);
    // The optional kind of exclusion lets all four be released. A strictly exclusive group would
    // refuse to release its checked button, and paragraphs of different alignment could not be
    // shown with none pressed.
    alignment->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (auto [key, tip] : {std::pair{"left", "Do lewej"}, std::pair{"center", "Centruj"}, std::pair{"right", "Do prawej"},
                            std::pair{"justify", "Justuj"}})
        alignment->addAction(make(tbrDynamic, nullptr, key, QString::fromUtf8(tip), Group));
    tbrDynamic->addSeparator();
    make(tbrDynamic, nullptr, "bullets", QStringLiteral("Wypunktowanie"), Check);
    make(tbrDynamic, nullptr, "list", QStringLiteral("Numerowanie"), Check);
    // Bold and its two neighbours are plain buttons: the click handler presses them.
    for (const char* key : {"bold", "italic", "underline"})
        button(QString::fromLatin1(key))->setCheckable(true);

    // The command toolbar: editing buttons before the header and footer ones.
    QAction* first = switchheaderfooter;
    make(tbrStatic, first, "undo", QStringLiteral("Cofnij"), Plain);
    make(tbrStatic, first, "redo", QStringLiteral("Powtórz"), Plain);
    tbrStatic->insertSeparator(first);
    make(tbrStatic, first, "copy", QStringLiteral("Kopiuj"), Plain);
    make(tbrStatic, first, "cut", QStringLiteral("Wytnij"), Plain);
    make(tbrStatic, first, "paste", QStringLiteral("Wklej"), Plain);
    tbrStatic->insertSeparator(first);
    make(tbrStatic, first, "controlchars", QStringLiteral("Pokaż znaki kontrolne"), Check);
    tbrStatic->insertSeparator(first);
    QAction* props = make(tbrStatic, first, "headerfooterproperties", QStringLiteral("Właściwości nagłówka/stopki...."), Plain);
    // Enabled by mnuViewHeaderFooter_Click when the header view is turned on, together with the
    // matching Format menu entry.
    props->setEnabled(false);
    tbrStatic->addSeparator();
    make(tbrStatic, nullptr, "charactercolor", QStringLiteral("Kolor tekstu..."), Plain);
    make(tbrStatic, nullptr, "backcolor", QStringLiteral("Kolor tła..."), Plain);
    tbrStatic->addSeparator();
    make(tbrStatic, nullptr, "insertarticle", QStringLiteral("Wstaw paragraf..."), Plain)->setVisible(false);
    auto* headerGroup = new QActionGroup(tbrStatic);
    headerGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    headerGroup->addAction(gotofirst);
    headerGroup->addAction(gotodefault);
    // The page-number button is handled with the others from here on.
    disconnect(insertpagenumber, &QAction::triggered, this, nullptr);

    // These four were created without make, so they get their pictures here by the same object
    // names.
    for (QAction* a : {switchheaderfooter, gotofirst, gotodefault, insertpagenumber})
        a->setIcon(textpictures::picture(textpictures::pictureFor(a->objectName())));
    for (QToolBar* bar : {tbrDynamic, tbrStatic}) {
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        bar->setIconSize(QSize(22, 22));
    }
    // Both bars report through one handler each, which tells the buttons apart by object name. A
    // button added later needs a branch there and no connection of its own.
    connect(tbrDynamic, &QToolBar::actionTriggered, this, &frmBillText::tbrDynamic_ButtonClick);
    connect(tbrStatic, &QToolBar::actionTriggered, this, &frmBillText::tbrStatic_ButtonClick);
    connect(txEdit, &wordproc::Editor::positionChanged, this, &frmBillText::txEdit_PosChange);
}

void frmBillText::mnuViewNormal_Click()
{
    txEdit->setViewMode(wordproc::Editor::NormalView);
    // The two marks are set by hand so that they exclude each other whatever state the click left
    // them in.
    mnuViewPageLayout->setChecked(false);
    mnuViewNormal->setChecked(true);
}

void frmBillText::mnuViewHeaderFooter_Click()
{
    wordproc::Document& doc = txEdit->document();
    // The mark tells which way to go: unchecked means show the header and footer, checked means
    // remove them.
    if (!mnuViewHeaderFooter->isChecked()) {
        // A document that already has some part keeps what it has; the default pair is added only
        // when there is none.
        if (doc.headerFooterSet() == 0) {
            doc.addHeaderFooter(wordproc::DefaultHeader);
            doc.addHeaderFooter(wordproc::DefaultFooter);
        }
        // A header for the first page is opened in preference to the default one when the document
        // has it.
        const int kind = doc.headerFooterSet() & wordproc::FirstHeader ? wordproc::FirstHeader : wordproc::DefaultHeader;
        txEdit->editHeaderFooter(kind);
        // The kind is kept because the toolbar commands for switching parts work out their target
        // from it; 0 means that none is being edited.
        activeHeaderFooter = std::int16_t(kind);
        mnuViewHeaderFooter->setChecked(true);
        button(QStringLiteral("headerfooterproperties"))->setEnabled(true);
        mnuFormatHeaderFooter->setEnabled(true);
        return;
    }
    if (ui::msgBox(QStringLiteral("Usunąć nagłówek i stopkę?"), ui::Buttons::OkCancel, ui::Icon::Question) != ui::Answer::Ok)
        return;
    // The editor returns to the body first, so that it is not showing a part at the moment it is
    // removed. All four kinds are taken out, not just the one being edited.
    txEdit->editBody();
    for (int kind : {wordproc::DefaultHeader, wordproc::FirstHeader, wordproc::DefaultFooter, wordproc::FirstFooter})
        doc.removeHeaderFooter(kind);
    mnuViewHeaderFooter->setChecked(false);
    button(QStringLiteral("headerfooterproperties"))->setEnabled(false);
    mnuFormatHeaderFooter->setEnabled(false);
    activeHeaderFooter = 0;
}

void frmBillText::mnuViewControlCharacters_Click()
{
    wordproc::Document& doc = txEdit->document();
    const auto flags = QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators;
    // The new state is the opposite of what the body shows now, and not of a check mark. The menu
    // entry and the toolbar button can therefore both call this, although Qt flips the button's
    // mark before the call and the menu's mark is flipped back.
    const bool on = !(doc.body()->defaultTextOption().flags() & QTextOption::ShowLineAndParagraphSeparators);
    QList<QTextDocument*> parts{doc.body()};
    for (int kind : {wordproc::DefaultHeader, wordproc::FirstHeader, wordproc::DefaultFooter, wordproc::FirstFooter})
        if (QTextDocument* p = doc.headerFooter(kind))
            parts << p;
    // Body, headers and footers are separate documents, each with its own options. They are all
    // set to the body's new state, so parts that had drifted apart agree again. Options other than
    // the two flags are kept.
    for (QTextDocument* p : parts) {
        QTextOption o = p->defaultTextOption();
        o.setFlags(on ? o.flags() | flags : o.flags() & ~flags);
        p->setDefaultTextOption(o);
    }
    // The state is read back from the document, and both marks follow it, so they match each other
    // whichever of them was clicked.
    const bool shown = doc.body()->defaultTextOption().flags() & QTextOption::ShowLineAndParagraphSeparators;
    mnuViewControlCharacters->setChecked(shown);
    button(QStringLiteral("controlchars"))->setChecked(shown);
}

// Follows the format at the caret; pressing buttons and setting the boxes' texts here is
// no click and no choice, so the document never changes.
void frmBillText::txEdit_PosChange()
{
    QTextEdit* area = txEdit->textArea();
    // A weight above Normal counts as bold, so medium and semi-bold text press the button too. The
    // click handler uses the same test; if the two differed, a click could do the opposite of what
    // the button shows.
    setPressed(button(QStringLiteral("bold")), selectionState(area, [](const QTextCharFormat& f) { return f.fontWeight() > QFont::Normal; }));
    setPressed(button(QStringLiteral("italic")), selectionState(area, [](const QTextCharFormat& f) { return f.fontItalic(); }));
    setPressed(button(QStringLiteral("underline")),
               selectionState(area, [](const QTextCharFormat& f) { return f.fontUnderline(); }));
    const int align = alignmentState(area);
    // The order must match the codes of alignmentState, where 1 is right and 2 is centred, and so
    // differs from the order on the toolbar. For code 4 no index fits and all four buttons are
    // released.
    const char* keys[] = {"left", "right", "center", "justify"};
    for (int i = 0; i < 4; ++i)
        button(QString::fromLatin1(keys[i]))->setChecked(align == i);
    followCaretFont();
    const int list = listState(area);
    button(QStringLiteral("bullets"))->setChecked(list == 2);
    button(QStringLiteral("list"))->setChecked(list == 4);
    QTextDocument* doc = area->document();
    button(QStringLiteral("undo"))->setEnabled(doc->isUndoAvailable());
    button(QStringLiteral("redo"))->setEnabled(doc->isRedoAvailable());
    const bool canCopy = area->textCursor().hasSelection();
    button(QStringLiteral("copy"))->setEnabled(canCopy);
    button(QStringLiteral("cut"))->setEnabled(canCopy);
    button(QStringLiteral("paste"))->setEnabled(area->canPaste());
}

void frmBillText::followCaretFont()
{
    QTextEdit* area = txEdit->textArea();
    // A selection of several fonts or sizes has none: the box is emptied.
    // Text without a font of its own shows in the document's.
    const QFont standard = area->document()->defaultFont();
    // resolve() fills in what the format leaves open from the document's default font and keeps
    // what the format sets itself.
    const auto fontOf = [&standard](const QTextCharFormat& f) { return f.font().resolve(standard); };
    const QList<QTextCharFormat> formats = selectedFormats(area);
    QString family = fontOf(formats.front()).families().value(0, fontOf(formats.front()).family());
    double size = fontOf(formats.front()).pointSizeF();
    // An emptied value stays empty: sizes 12, 14, 12 turn size into 0 at the second format, and
    // the third does not match 0 either. The same goes for the family.
    for (const QTextCharFormat& f : formats) {
        const QFont font = fontOf(f);
        if (font.families().value(0, font.family()) != family)
            family.clear();
        if (font.pointSizeF() != size)
            size = 0;
    }
    {
        // Changing the index from code emits the box's signals just as a user's choice does.
        // Blocked, they cannot set the font on the text while the caret is merely moving.
        const QSignalBlocker quiet(cboFont);
        const int index = cboFont->findText(family);
        // A font this computer lacks is still named, as the text keeps it.
        cboFont->setPlaceholderText(index < 0 ? family : QString());
        cboFont->setCurrentIndex(index);
    }
    {
        const QSignalBlocker quiet(cboFontSize);
        // A mixed selection has size 0, and a font measured in pixels reports a negative point
        // size; both leave the box empty. Otherwise 12 shows as "12" and 10.5 as "10.5".
        cboFontSize->setEditText(size <= 0 ? QString() : QString::number(size));
    }
}

void frmBillText::tbrDynamic_ButtonClick(QAction* b)
{
    QTextEdit* area = txEdit->textArea();
    const QString key = b->objectName();
    // Decides from the text and not from the button, whose mark Qt has already flipped by now. For
    // a partly bold selection the state is 2, which is not On, so the first click makes all of it
    // bold; the next finds 1 and removes it. The format holds that one property alone, so the
    // merge leaves the rest of the formatting as it is.
    auto toggle = [&](auto get, auto set) {
        const int state = selectionState(area, get);
        QTextCharFormat f;
        set(f, state != On);
        area->mergeCurrentCharFormat(f);
        b->setChecked(state != On);
        setMixed(b, false);
    };
    if (key == u"bold")
        toggle([](const QTextCharFormat& f) { return f.fontWeight() > QFont::Normal; },
               [](QTextCharFormat& f, bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
    else if (key == u"italic")
        toggle([](const QTextCharFormat& f) { return f.fontItalic(); }, [](QTextCharFormat& f, bool on) { f.setFontItalic(on); });
    else if (key == u"underline")
        toggle([](const QTextCharFormat& f) { return f.fontUnderline(); },
               [](QTextCharFormat& f, bool on) { f.setFontUnderline(on); });
    else if (key == u"left" || key == u"center" || key == u"right" || key == u"justify") {
        const Qt::Alignment a = key == u"left" ? Qt::AlignLeft : key == u"center" ? Qt::AlignHCenter
                                : key == u"right" ? Qt::AlignRight : Qt::AlignJustify;
        area->setAlignment(a);
        // In an optional group a click on the pressed button releases it. The text is still
        // aligned that way, so the button is pressed again.
        b->setChecked(true);
    } else if (key == u"bullets") {
        // A second click on the same list button takes the list away. The two list buttons share
        // no action group, so when a list is made the other one has to be released by hand.
        const bool was = listState(area) == 2;
        setList(area, was ? 1 : 2);
        if (!was)
            button(QStringLiteral("list"))->setChecked(false);
    } else if (key == u"list") {
        // One fixed numbering form: "1.".
        const bool was = listState(area) == 4;
        setList(area, was ? 1 : 4);
        if (!was)
            button(QStringLiteral("bullets"))->setChecked(false);
    }
}

void frmBillText::tbrStatic_ButtonClick(QAction* b)
{
    QTextEdit* area = txEdit->textArea();
    const QString key = b->objectName();
    if (key == u"undo")
        area->undo();
    else if (key == u"redo")
        area->redo();
    else if (key == u"copy")
        area->copy();
    else if (key == u"cut")
        area->cut();
    else if (key == u"paste")
        area->paste();
    else if (key == u"controlchars") {
        mnuViewControlCharacters_Click();
    } else if (key == u"switchheaderfooter") {
        // Indexed by the current kind, this swaps 1 with 4 and 2 with 8. For 4 it gives 1, so that
        // part is opened next. A 0 marks values that are no kind, and the range test keeps the
        // index within the nine entries.
        const int swapped[] = {0, 4, 8, 0, 1, 0, 0, 0, 2};
        if (activeHeaderFooter >= 1 && activeHeaderFooter <= 8 && swapped[activeHeaderFooter] != 0)
            activeHeaderFooter = std::int16_t(swapped[activeHeaderFooter]);
        // With 0 no part is being edited, and the button does nothing.
        if (activeHeaderFooter != 0)
            txEdit->editHeaderFooter(activeHeaderFooter);
    } else if (key == u"gotofirst") {
        // The editor's header-entered event records the new kind.
        if (activeHeaderFooter == 4)
            txEdit->editHeaderFooter(8);
        else if (activeHeaderFooter == 1)
            txEdit->editHeaderFooter(2);
    } else if (key == u"gotodefault") {
        // The reverse of the step above: 8 leads to 4 and 2 to 1. Any other value, including 0, is
        // left alone.
        if (activeHeaderFooter == 8)
            txEdit->editHeaderFooter(4);
        else if (activeHeaderFooter == 2)
            txEdit->editHeaderFooter(1);
    } else if (key == u"insertpagenumber") {
        QTextCursor c = area->textCursor();
        wordproc::PageNumberField::insert(c);
    } else if (key == u"charactercolor") {
        mnuFormatTextColor_Click();
    } else if (key == u"backcolor") {
        mnuFormatBackcolor_Click();
    }
}
