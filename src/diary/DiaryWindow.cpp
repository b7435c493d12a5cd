/*
 * Builds the modal diary window: a tree of folders and entries from DiaryStore on the left;
 * toolbars, title and folder boxes and tabbed DiaryTab editors on the right. The shared controls
 * always describe the current tab. followActiveTab copies its caption, folder, tree node, save
 * state and character format into them, and edits in the title or folder box write back into the
 * tab and mark it modified. Entries are opened from the tree into tabs and saved through the store
 * as RTF from RtfWriter. After saves, deletions and folder changes the tree is patched in place
 * rather than reloaded. The first tab is never removed; closing it empties it.
 */
#include "diary/DiaryWindow.h"

#include "common/AppContext.h"
#include "common/NoWheelComboBox.h"
#include "data/Clock.h"
#include "data/Session.h"
#include "diary/DiaryEditor.h"
#include "diary/DiaryFindDialog.h"
#include "diary/DiaryFolderWindow.h"
#include "diary/DiaryTab.h"
#include "diary/EmoticonPanel.h"
#include "diary/rtf/RtfReader.h"
#include "diary/rtf/RtfWriter.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDir>
#include <QFileInfo>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSaveFile>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Caption of a fresh tab, and the title box text shown for one.
const QString newTitle = QStringLiteral("新日记");
// Entry items keep their store key under this role; the root and folder items keep none, which is
// how folderNode and folderRenamed tell folders from entries.
constexpr int keyRole = Qt::UserRole;
const QString pictureFilter =
    QStringLiteral("All (*.gif *.jpg *.jpeg *.bmp);;CompuServe GIF Image (*.gif);;"
                   "JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp)");

// A caption is shown as typed: an ampersand must not turn into a keyboard mnemonic.
QString tabText(const QString& caption)
{
    QString text = caption;
    // Example: 'A&B' becomes 'A&&B', which the tab bar shows as A&B.
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

DiaryWindow::DiaryWindow(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      m_context(context), m_store(context.db, context.session.programFolder), m_tree(new QTreeWidget(this)),
      m_tabs(new QTabWidget(this)), m_title(new QLineEdit(this)), m_folder(new NoWheelComboBox(this)),
      m_fontName(new QFontComboBox(this)), m_fontSize(new QSpinBox(this)),
      m_emoticons(new EmoticonPanel(context.session.programFolder + QStringLiteral("emoticons"), this)),
      m_tabMenu(new QMenu(this))
{
    setObjectName(QStringLiteral("diaryWindow"));
    setWindowTitle(QStringLiteral("日记"));
    setModal(true);
    resize(1000, 700);

    m_tree->setObjectName(QStringLiteral("diaryTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setFixedWidth(250);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Long labels scroll sideways instead of losing their date and time.
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tree->header()->setStretchLastSection(false);

    m_title->setObjectName(QStringLiteral("titleEdit"));
    m_title->setToolTip(QStringLiteral("标题"));
    m_title->setText(newTitle);
    m_folder->setObjectName(QStringLiteral("folderBox"));
    m_folder->setToolTip(QStringLiteral("类别"));
    m_folder->setMinimumContentsLength(12);
    auto* editFolders = new QToolButton(this);
    editFolders->setObjectName(QStringLiteral("editFoldersButton"));
    editFolders->setText(QStringLiteral("…"));
    editFolders->setToolTip(QStringLiteral("编辑类别"));

    m_tabs->setObjectName(QStringLiteral("documentTabs"));
    m_tabs->setTabsClosable(true);
    // The tab bar's right-click opens m_tabMenu at the clicked point.
    m_tabs->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* closeAll = m_tabMenu->addAction(QStringLiteral("关闭所有页面"));
    closeAll->setObjectName(QStringLiteral("closeAllAction"));
    auto* closeCurrent = m_tabMenu->addAction(QStringLiteral("关闭当前页面"));
    closeCurrent->setObjectName(QStringLiteral("closeCurrentAction"));
    // Shown only while the 插入表情 tool is checked.
    m_emoticons->hide();

    auto* boxes = new QHBoxLayout;
    boxes->addWidget(new QLabel(QStringLiteral("标题："), this));
    boxes->addWidget(m_title, 1);
    boxes->addWidget(new QLabel(QStringLiteral("类别："), this));
    boxes->addWidget(m_folder);
    boxes->addWidget(editFolders);
    auto* documents = new QHBoxLayout;
    documents->addWidget(m_tabs, 1);
    documents->addWidget(m_emoticons);
    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(createEditTools());
    rightLayout->addWidget(createFormatTools());
    rightLayout->addLayout(boxes);
    rightLayout->addLayout(documents, 1);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_tree);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);

    // followActiveTab enables m_save and sets the format actions, so this runs only after both
    // toolbars were built above; the tab added here also keeps activeTab() from being null.
    addTab();
    followActiveTab();

    // Both a single click and activation open the entry; the root and folder items carry no key,
    // so openEntry ignores them.
    connect(m_tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { openEntry(item->data(0, keyRole).toString()); });
    connect(m_tree, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { openEntry(item->data(0, keyRole).toString()); });
    connect(m_tabs, &QTabWidget::currentChanged, this, &DiaryWindow::followActiveTab);
    // Closing always works on the current tab, so the tab whose button was pressed is made current
    // first.
    connect(m_tabs, &QTabWidget::tabCloseRequested, this, [this](int index) {
        m_tabs->setCurrentIndex(index);
        closeActiveTab();
    });
    connect(m_tabs->tabBar(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_tabMenu->popup(m_tabs->tabBar()->mapToGlobal(at)); });
    connect(closeAll, &QAction::triggered, this, &DiaryWindow::closeAllTabs);
    connect(closeCurrent, &QAction::triggered, this, &DiaryWindow::closeActiveTab);
    // textEdited fires only on typing, not on setText in followActiveTab, so switching tabs does
    // not mark a tab modified.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) {
        DiaryTab* tab = activeTab();
        tab->setCaption(text);
        showCaption(tab);
        tab->setModified(true);
    });
    // activated fires only on the user's pick; row 0 is the blank item meaning no folder.
    connect(m_folder, &QComboBox::activated, this, [this](int index) {
        activeTab()->setFolder(index <= 0 ? QString() : m_folder->itemText(index));
        activeTab()->setModified(true);
    });
    // open() shows the folder window modal to this window; it is created on first use.
    connect(editFolders, &QToolButton::clicked, this, [this] { folderWindow()->open(); });
    connect(m_emoticons, &EmoticonPanel::picked, this, &DiaryWindow::pastePicture);
}

DiaryTab* DiaryWindow::activeTab() const
{
    // The static cast holds because addTab is the only place here that adds pages to m_tabs, and
    // each is a DiaryTab.
    return static_cast<DiaryTab*>(m_tabs->currentWidget());
}

DiaryTab* DiaryWindow::tab(int index) const
{
    return static_cast<DiaryTab*>(m_tabs->widget(index));
}

int DiaryWindow::tabCount() const
{
    return m_tabs->count();
}

DiaryFolderWindow* DiaryWindow::folderWindow()
{
    // Created once and kept; its signals keep the folder box, the open tabs and the tree in step
    // with its changes.
    if (!m_folderWindow) {
        m_folderWindow = new DiaryFolderWindow(m_store, m_context.prompt, this);
        connect(m_folderWindow, &DiaryFolderWindow::folderAdded, this, &DiaryWindow::folderAdded);
        connect(m_folderWindow, &DiaryFolderWindow::folderRenamed, this, &DiaryWindow::folderRenamed);
        connect(m_folderWindow, &DiaryFolderWindow::folderDeleted, this, &DiaryWindow::folderDeleted);
    }
    return m_folderWindow;
}

void DiaryWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The store is read on the first show only; later shows keep the lists as they were patched
    // since then.
    if (m_loaded)
        return;
    m_loaded = true;
    loadLists();
}

QToolBar* DiaryWindow::createEditTools()
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("editTools"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Kept in a member so its enabled state can follow the current tab's modified flag.
    m_save = addTool(bar, QStringLiteral("保存"), "saveTool", QKeySequence(QStringLiteral("Ctrl+S")));
    connect(m_save, &QAction::triggered, this, &DiaryWindow::save);
    connect(addTool(bar, QStringLiteral("撤消"), "undoTool", QKeySequence(QStringLiteral("Ctrl+Z"))),
            &QAction::triggered, this, [this] { activeEditor()->undo(); });
    connect(addTool(bar, QStringLiteral("重做"), "redoTool"), &QAction::triggered, this,
            [this] { activeEditor()->redo(); });
    connect(addTool(bar, QStringLiteral("剪贴"), "cutTool", QKeySequence(QStringLiteral("Ctrl+X"))),
            &QAction::triggered, this, [this] { activeEditor()->cut(); });
    connect(addTool(bar, QStringLiteral("拷贝"), "copyTool", QKeySequence(QStringLiteral("Ctrl+C"))),
            &QAction::triggered, this, [this] { activeEditor()->copy(); });
    connect(addTool(bar, QStringLiteral("粘贴"), "pasteTool", QKeySequence(QStringLiteral("Ctrl+V"))),
            &QAction::triggered, this, [this] { activeEditor()->paste(); });
    connect(addTool(bar, QStringLiteral("查找"), "findTool"), &QAction::triggered, this,
            &DiaryWindow::findText);
    connect(addTool(bar, QStringLiteral("插入图片"), "pictureTool"), &QAction::triggered, this,
            &DiaryWindow::insertPicture);
    QAction* emoticons = addTool(bar, QStringLiteral("插入表情"), "emoticonTool");
    emoticons->setCheckable(true);
    // toggled shows or hides the panel with the tool's check state.
    connect(emoticons, &QAction::toggled, m_emoticons, &QWidget::setVisible);
    // Embedding objects of other programs has no counterpart on this platform.
    QAction* object = addTool(bar, QStringLiteral("插入对象"), "objectTool");
    object->setEnabled(false);
    object->setToolTip(QStringLiteral("插入对象：这个平台上没有可以嵌入文档的对象"));
    connect(addTool(bar, QStringLiteral("导出"), "exportTool"), &QAction::triggered, this,
            &DiaryWindow::exportActive);
    connect(addTool(bar, QStringLiteral("删除"), "deleteTool"), &QAction::triggered, this,
            &DiaryWindow::deleteActive);
    connect(addTool(bar, QStringLiteral("新建"), "newTool"), &QAction::triggered, this,
            &DiaryWindow::newDocument);
    return bar;
}

QToolBar* DiaryWindow::createFormatTools()
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("formatTools"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_fontName->setObjectName(QStringLiteral("fontName"));
    m_fontName->setToolTip(QStringLiteral("字体"));
    m_fontName->setEditText(QStringLiteral("宋体"));
    // Narrow enough that every tool of the bar shows beside the tree on a 1024 pixel wide screen.
    m_fontName->setFixedWidth(130);
    bar->addWidget(m_fontName);
    m_fontSize->setObjectName(QStringLiteral("fontSize"));
    m_fontSize->setToolTip(QStringLiteral("字号"));
    m_fontSize->setRange(1, 1638);
    m_fontSize->setValue(10);
    bar->addWidget(m_fontSize);
    // textActivated fires only on the user's choice, so setEditText in showFormat applies no
    // format.
    connect(m_fontName, &QFontComboBox::textActivated, this, [this](const QString& family) {
        QTextCharFormat format;
        format.setFontFamilies(QStringList{family});
        mergeFormat(format);
    });
    connect(m_fontSize, &QSpinBox::valueChanged, this, [this](int size) {
        // m_showingFormat is set while showFormat writes the current size into this box; without
        // the check that write would reformat the text at the caret.
        if (m_showingFormat || size <= 0)
            return;
        QTextCharFormat format;
        format.setFontPointSize(size);
        mergeFormat(format);
    });

    m_bold = addTool(bar, QStringLiteral("加粗"), "boldTool", QKeySequence(QStringLiteral("Ctrl+B")));
    m_italic = addTool(bar, QStringLiteral("斜体"), "italicTool", QKeySequence(QStringLiteral("Ctrl+I")));
    m_underline =
        addTool(bar, QStringLiteral("下划线"), "underlineTool", QKeySequence(QStringLiteral("Ctrl+U")));
    for (QAction* action : {m_bold, m_italic, m_underline})
        action->setCheckable(true);
    // triggered carries the new check state, so on means the tool has just been checked.
    connect(m_bold, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        mergeFormat(format);
    });
    connect(m_italic, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontItalic(on);
        mergeFormat(format);
    });
    connect(m_underline, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontUnderline(on);
        mergeFormat(format);
    });
    connect(addTool(bar, QStringLiteral("字体颜色"), "textColorTool"), &QAction::triggered, this,
            [this] { chooseColor(false); });
    connect(addTool(bar, QStringLiteral("背景颜色"), "backgroundColorTool"), &QAction::triggered, this,
            [this] { chooseColor(true); });

    m_left = addTool(bar, QStringLiteral("向左"), "alignLeftTool");
    m_center = addTool(bar, QStringLiteral("居中"), "alignCenterTool");
    m_right = addTool(bar, QStringLiteral("向右"), "alignRightTool");
    auto* alignments = new QActionGroup(this);
    // ExclusiveOptional lets all three be unchecked, as showFormat leaves them for justified text.
    alignments->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const std::pair<QAction*, Qt::Alignment> tools[] = {
        {m_left, Qt::AlignLeft}, {m_center, Qt::AlignHCenter}, {m_right, Qt::AlignRight}};
    for (const auto& [action, alignment] : tools) {
        action->setCheckable(true);
        alignments->addAction(action);
        connect(action, &QAction::triggered, this, [this, action, alignment] {
            // Re-checked on every trigger, so clicking the checked tool again does not leave it
            // unchecked.
            action->setChecked(true);
            activeEditor()->setAlignment(alignment);
        });
    }

    m_superscript = addTool(bar, QStringLiteral("上标"), "superscriptTool");
    m_subscript = addTool(bar, QStringLiteral("下标"), "subscriptTool");
    m_list = addTool(bar, QStringLiteral("列表"), "listTool");
    for (QAction* action : {m_superscript, m_subscript, m_list})
        action->setCheckable(true);
    connect(m_superscript, &QAction::triggered, this, [this](bool on) { setVerticalAlignment(true, on); });
    connect(m_subscript, &QAction::triggered, this, [this](bool on) { setVerticalAlignment(false, on); });
    connect(m_list, &QAction::triggered, this, &DiaryWindow::setList);
    return bar;
}

QAction* DiaryWindow::addTool(QToolBar* bar, const QString& hint, const char* objectName,
                              const QKeySequence& shortcut)
{
    // Example: 保存 with Ctrl+S gets the tooltip '保存 (Ctrl+S)', the key written in the platform's
    // notation.
    QAction* action = bar->addAction(hint);
    action->setObjectName(QString::fromLatin1(objectName));
    action->setToolTip(hint);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setToolTip(hint + QStringLiteral(" (") + shortcut.toString(QKeySequence::NativeText) +
                           QLatin1Char(')'));
    }
    return action;
}

void DiaryWindow::loadLists()
{
    m_folder->clear();
    // Row 0 is a blank item standing for no folder; selectFolder and the folder box handler depend
    // on that position.
    m_folder->addItem(QString());
    const std::optional<QStringList> folders = m_store.folders();
    if (folders)
        m_folder->addItems(*folders);

    m_tree->clear();
    auto* root = new QTreeWidgetItem(m_tree, QStringList{QStringLiteral("日记")});
    root->setIcon(0, style()->standardIcon(QStyle::SP_DirHomeIcon));
    if (folders) {
        // The tree trims folder names and skips blank ones, while the folder box above lists them
        // as stored.
        for (const QString& stored : *folders) {
            const QString name = stored.trimmed();
            if (name.isEmpty())
                continue;
            auto* node = new QTreeWidgetItem(root, QStringList{name});
            node->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
            if (const auto entries = m_store.entries(name)) {
                for (const DiaryEntry& entry : *entries)
                    addEntryNode(node, entry);
            }
        }
    }
    // Entries without a folder go straight under the root, after all folder nodes.
    if (const auto unfiled = m_store.entries(QString())) {
        for (const DiaryEntry& entry : *unfiled)
            addEntryNode(root, entry);
    }
    root->setExpanded(true);
    // Rebuilding the tree dropped its selection, so the current tab's node and folder are shown
    // again.
    followActiveTab();
}

DiaryTab* DiaryWindow::addTab()
{
    auto* tab = new DiaryTab(m_tabs);
    tab->setCaption(newTitle);
    // New documents start in 宋体 at 10 points, the same values the font boxes start with.
    tab->editor()->document()->setDefaultFont(QFont(QStringList{QStringLiteral("宋体")}, 10));
    // All tabs stay connected, so each handler first checks that its tab is current; a background
    // tab must not drive the shared controls.
    connect(tab, &DiaryTab::modifiedChanged, this, [this, tab](bool modified) {
        if (tab == activeTab())
            m_save->setEnabled(modified);
    });
    connect(tab->editor(), &QTextEdit::currentCharFormatChanged, this, [this, tab] {
        if (tab == activeTab())
            showFormat();
    });
    connect(tab->editor(), &QTextEdit::cursorPositionChanged, this, [this, tab] {
        if (tab == activeTab())
            showFormat();
    });
    m_tabs->addTab(tab, tabText(newTitle));
    return tab;
}

DiaryEditor* DiaryWindow::activeEditor() const
{
    return activeTab()->editor();
}

void DiaryWindow::newDocument()
{
    m_tabs->setCurrentWidget(addTab());
    activeEditor()->setFocus();
}

void DiaryWindow::openEntry(const QString& key)
{
    // An empty key comes from clicking the root or a folder.
    if (key.isEmpty())
        return;
    // An entry already open in some tab is shown there rather than loaded a second time.
    for (int index = 0; index < m_tabs->count(); ++index) {
        if (tab(index)->key() == key) {
            m_tabs->setCurrentIndex(index);
            return;
        }
    }
    DiaryEntry entry;
    switch (m_store.entry(key, &entry)) {
    case DiaryStore::Lookup::Failed:
        return;
    case DiaryStore::Lookup::Missing:
        m_context.prompt.error(QStringLiteral("这篇日记已不存在。"));
        return;
    case DiaryStore::Lookup::Found:
        break;
    }
    // The current tab is reused only when it is a never-saved document with no changes; otherwise
    // the entry gets a new tab.
    if (!activeTab()->key().isEmpty() || activeTab()->isModified())
        newDocument();
    DiaryTab* tab = activeTab();
    tab->setKey(key);
    tab->setCaption(entry.title);
    tab->setFolder(entry.folder);
    loadDocument(tab);
    // Loading edits the document, which can mark the tab modified through modificationChanged; the
    // flag is cleared afterwards.
    tab->setModified(false);
    showCaption(tab);
    followActiveTab();
}

void DiaryWindow::loadDocument(DiaryTab* tab)
{
    QTextDocument* document = tab->editor()->document();
    // The tab starts empty and editable; a missing file only warns and leaves it so, while a read
    // or RTF failure marks it unreadable.
    document->clear();
    tab->setUnreadable(false);
    const QString path = m_store.documentPath(tab->key());
    QByteArray bytes;
    QString error;
    if (!QFileInfo::exists(path)) {
        m_context.prompt.warning(QStringLiteral("文件丢失"));
    } else if (!m_store.readDocument(tab->key(), &bytes, &error)) {
        tab->setUnreadable(true);
        m_context.prompt.warning(
            QStringLiteral("无法读取日记文件 %1：%2").arg(QDir::toNativeSeparators(path), error));
    } else if (!RtfReader::read(bytes, *document, &error)) {
        // The file is kept as it is: a save of this tab writes the title and folder only.
        tab->setUnreadable(true);
        m_context.prompt.warning(
            QStringLiteral("无法读取日记文件 %1：%2").arg(QDir::toNativeSeparators(path), error));
    }
    // Without this, Undo could take the document back to its state before the load.
    document->clearUndoRedoStacks();
}

void DiaryWindow::followActiveTab()
{
    DiaryTab* tab = activeTab();
    if (!tab)
        return;
    const int current = m_tabs->currentIndex();
    for (int index = 0; index < m_tabs->count(); ++index) {
        // Only the current tab shows its close buttons.
        for (QTabBar::ButtonPosition side : {QTabBar::LeftSide, QTabBar::RightSide}) {
            if (QWidget* button = m_tabs->tabBar()->tabButton(index, side))
                button->setVisible(index == current);
        }
    }
    m_title->setText(tab->caption());
    selectFolder(tab->folder());
    QTreeWidgetItem* node = entryNode(tab->key());
    m_tree->setCurrentItem(node);
    // setCurrentItem does not clear the old highlight for a tab without a node, such as a new
    // document, so the selection is cleared explicitly.
    if (!node)
        m_tree->clearSelection();
    m_save->setEnabled(tab->isModified());
    showFormat();
}

void DiaryWindow::showCaption(DiaryTab* tab)
{
    m_tabs->setTabText(m_tabs->indexOf(tab), tabText(tab->caption()));
}

void DiaryWindow::selectFolder(const QString& folder)
{
    // Row 0 stands for no folder; findText ignores letter case here, and a name not in the box
    // gives -1, which leaves the box without a current item.
    m_folder->setCurrentIndex(folder.isEmpty() ? 0 : m_folder->findText(folder, Qt::MatchFixedString));
}

bool DiaryWindow::save()
{
    DiaryTab* tab = activeTab();
    const QString title = m_title->text().trimmed();
    const QString folder = tab->folder().trimmed();
    std::optional<QByteArray> document;
    // An unreadable tab passes no document, so the store writes its title and folder and keeps its
    // file.
    if (!tab->isUnreadable())
        document = RtfWriter::write(*tab->editor()->document());
    const bool isNew = tab->key().isEmpty();
    bool folderChanged = false;
    if (isNew) {
        DiaryEntry created;
        if (!m_store.create(title, folder, *document, m_context.clock.now(), &created)) {
            m_context.prompt.error(m_store.lastError());
            return false;
        }
        tab->setKey(created.key);
    } else {
        DiaryEntry old;
        const DiaryStore::Lookup lookup = m_store.entry(tab->key(), &old);
        if (lookup == DiaryStore::Lookup::Failed)
            return false;
        // An entry the store no longer finds counts as having had no folder. Example: stored
        // 'Work', tab folder '' gives true, and the node moves under the root.
        folderChanged = (lookup == DiaryStore::Lookup::Found ? old.folder : QString()) != folder;
        if (!m_store.update(tab->key(), title, folder, document)) {
            m_context.prompt.error(m_store.lastError());
            return false;
        }
    }
    tab->setFolder(folder);
    tab->setModified(false);

    DiaryEntry saved;
    // The save has succeeded at this point; the tree is patched only when it was built and the
    // entry can be read back for its label, and true is returned either way.
    if (!rootNode() || m_store.entry(tab->key(), &saved) != DiaryStore::Lookup::Found)
        return true;
    // A just-created entry never has a node; an existing one without a node also gets a new one
    // under its folder.
    QTreeWidgetItem* node = isNew ? nullptr : entryNode(tab->key());
    if (!node) {
        node = addEntryNode(folderNode(folder), saved);
    } else {
        node->setText(0, saved.label());
        if (folderChanged) {
            node->parent()->removeChild(node);
            // folderNode creates the folder's node when the tree has none.
            folderNode(folder)->addChild(node);
        }
    }
    m_tree->setCurrentItem(node);
    return true;
}

void DiaryWindow::closeActiveTab()
{
    closeTab(m_tabs->currentIndex(), Prompt::Icon::Question);
}

void DiaryWindow::closeAllTabs()
{
    if (!m_context.prompt.askYesNo(QStringLiteral("真的要关闭所有打开的日记吗?"), Prompt::Icon::Warning))
        return;
    // Tabs close from the last to the first so the remaining indexes stay valid; Cancel or a
    // failed save stops there, leaving that tab and those before it open.
    for (int index = m_tabs->count() - 1; index >= 0; --index) {
        if (!closeTab(index, Prompt::Icon::Warning))
            return;
    }
}

bool DiaryWindow::closeTab(int index, Prompt::Icon questionIcon)
{
    // save and removeActiveTab work on the current tab, so the tab to close is made current first.
    m_tabs->setCurrentIndex(index);
    DiaryTab* tab = activeTab();
    if (tab->isModified()) {
        switch (m_context.prompt.askYesNoCancel(QStringLiteral("日记【") + tab->caption() +
                                                    QStringLiteral("】已改变，是否保存?"),
                                                questionIcon)) {
        case Prompt::Answer::Cancel:
            return false;
        case Prompt::Answer::Yes:
            // A failed save keeps the tab open with its changes.
            if (!save())
                return false;
            break;
        case Prompt::Answer::No:
            break;
        }
    }
    removeActiveTab();
    return true;
}

void DiaryWindow::removeActiveTab()
{
    const int index = m_tabs->currentIndex();
    // Tab 0 is never removed, so the window always has a tab.
    if (index == 0) {
        // The first tab stays, emptied.
        activeTab()->reset(newTitle);
        showCaption(activeTab());
        followActiveTab();
        return;
    }
    QWidget* closed = m_tabs->widget(index);
    // The left neighbour is made current before the removal, so it is the tab shown afterwards.
    m_tabs->setCurrentIndex(index - 1);
    m_tabs->removeTab(index);
    closed->deleteLater();
}

void DiaryWindow::deleteActive()
{
    if (!m_context.prompt.askYesNo(QStringLiteral("真的要删除当前日记吗（删除后将不可恢复）"),
                                   Prompt::Icon::Warning))
        return;
    const QString key = activeTab()->key();
    // A never-saved tab has no key, so only the tab is discarded; a saved entry is first removed
    // from the store and its tree node deleted.
    if (!key.isEmpty()) {
        if (!m_store.remove(key)) {
            m_context.prompt.error(m_store.lastError());
            return;
        }
        delete entryNode(key);
    }
    removeActiveTab();
}

void DiaryWindow::exportActive()
{
    DiaryTab* tab = activeTab();
    const QString source = m_store.documentPath(tab->key());
    // The export copies the stored file, not the editor's text, so unsaved changes are not
    // exported.
    if (tab->key().isEmpty() || !QFileInfo::exists(source)) {
        m_context.prompt.warning(QStringLiteral("不能导出(原因：你还没有选择要导出的日记或原文件丢失)"));
        return;
    }
    QString name = tab->caption().trimmed();
    // Example: the caption 'a/b' is suggested as 'a_b.rtf' in the home folder.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    QString path = m_context.prompt.saveFile(QStringLiteral("导出"),
                                             QDir::home().filePath(name + QStringLiteral(".rtf")),
                                             QStringLiteral("富文本(*.rtf)"));
    if (path.isEmpty())
        return;
    // Example: 'note.txt' becomes 'note.txt.rtf', while 'note.RTF' is kept as it is.
    if (QFileInfo(path).suffix().compare(QStringLiteral("rtf"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".rtf");
    if (QFileInfo::exists(path) &&
        !m_context.prompt.askYesNo(
            QStringLiteral("文件 %1 已存在，要覆盖吗？").arg(QDir::toNativeSeparators(path)),
            Prompt::Icon::Warning))
        return;
    QByteArray bytes;
    QString error;
    if (!m_store.readDocument(tab->key(), &bytes, &error)) {
        m_context.prompt.error(QStringLiteral("导出失败：") + error);
        return;
    }
    // QSaveFile writes aside and replaces the target only on commit, so a failed export leaves an
    // existing file whole.
    QSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly) || target.write(bytes) != bytes.size() || !target.commit()) {
        m_context.prompt.error(QStringLiteral("导出失败：") + target.errorString());
        return;
    }
    m_context.prompt.info(QStringLiteral("日记成功导出"));
}

void DiaryWindow::insertPicture()
{
    const QString path = m_context.prompt.openFile(QStringLiteral("插入图片"), pictureFilter);
    if (path.isEmpty())
        return;
    QImageReader reader(path);
    // Applies the orientation stored in the image file, so photos come in upright.
    reader.setAutoTransform(true);
    QImage picture = reader.read();
    if (picture.isNull()) {
        m_context.prompt.error(
            QStringLiteral("无法读取图片 %1：%2").arg(QDir::toNativeSeparators(path), reader.errorString()));
        return;
    }
    // Wider pictures are shrunk to the limit with the height scaled to match, computed in integers
    // and so rounded down; a picture twice the limit wide is halved in both directions.
    if (picture.width() > maximumPictureWidth)
        picture =
            picture.scaled(maximumPictureWidth, picture.height() * maximumPictureWidth / picture.width(),
                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Converted to 24-bit RGB, which drops any alpha channel.
    pastePicture(picture.convertToFormat(QImage::Format_RGB888));
}

void DiaryWindow::pastePicture(const QImage& picture)
{
    // Through the clipboard, which keeps the picture for pasting it again.
    QApplication::clipboard()->setImage(picture);
    // The paste replaces whatever the clipboard held before and goes through
    // DiaryEditor::insertFromMimeData, which stores the image as a document resource.
    activeEditor()->paste();
    activeEditor()->setFocus();
}

void DiaryWindow::findText()
{
    // Created on first use and kept, so the search text and options survive between searches.
    if (!m_findDialog)
        m_findDialog = new DiaryFindDialog(m_context.prompt, this);
    m_findDialog->findIn(activeEditor());
}

void DiaryWindow::mergeFormat(const QTextCharFormat& format)
{
    DiaryEditor* editor = activeEditor();
    QTextCursor cursor = editor->textCursor();
    // With no selection the word under the caret is formatted, and mergeCurrentCharFormat also
    // applies the format to text typed next.
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    cursor.mergeCharFormat(format);
    editor->mergeCurrentCharFormat(format);
}

void DiaryWindow::showFormat()
{
    // Guards calls made before createFormatTools has created the actions.
    if (!m_bold)
        return;
    DiaryEditor* editor = activeEditor();
    const QTextCharFormat format = editor->currentCharFormat();
    m_showingFormat = true;
    // Any weight from Bold up shows as bold.
    m_bold->setChecked(format.fontWeight() >= QFont::Bold);
    m_italic->setChecked(format.fontItalic());
    m_underline->setChecked(format.fontUnderline());
    m_superscript->setChecked(format.verticalAlignment() == QTextCharFormat::AlignSuperScript);
    m_subscript->setChecked(format.verticalAlignment() == QTextCharFormat::AlignSubScript);
    const QFont font = format.font();
    m_fontName->setEditText(font.families().value(0, font.family()));
    // A format with no point size, where pointSizeF is not positive, shows as 10.
    m_fontSize->setValue(qRound(font.pointSizeF() > 0 ? font.pointSizeF() : 10));
    const Qt::Alignment alignment = editor->alignment();
    m_left->setChecked(false);
    m_center->setChecked(false);
    m_right->setChecked(false);
    // Centre is tested first; justified text leaves all three tools unchecked.
    if (alignment & Qt::AlignHCenter)
        m_center->setChecked(true);
    else if (alignment & Qt::AlignRight)
        m_right->setChecked(true);
    else if (!(alignment & Qt::AlignJustify))
        m_left->setChecked(true);
    m_list->setChecked(editor->textCursor().currentList() != nullptr);
    m_showingFormat = false;
}

void DiaryWindow::chooseColor(bool background)
{
    const QTextCharFormat current = activeEditor()->currentCharFormat();
    const QColor initial = background ? current.background().color() : current.foreground().color();
    const QColor color = QColorDialog::getColor(
        initial, this, background ? QStringLiteral("背景颜色") : QStringLiteral("字体颜色"));
    // An invalid colour means the dialog was cancelled.
    if (!color.isValid())
        return;
    QTextCharFormat format;
    if (background)
        format.setBackground(color);
    else
        format.setForeground(color);
    mergeFormat(format);
}

void DiaryWindow::setVerticalAlignment(bool superscript, bool on)
{
    QTextCharFormat format;
    // Unchecking either tool returns the text to normal alignment; checking one replaces the
    // other, and showFormat then updates both buttons.
    format.setVerticalAlignment(!on           ? QTextCharFormat::AlignNormal
                                : superscript ? QTextCharFormat::AlignSuperScript
                                              : QTextCharFormat::AlignSubScript);
    mergeFormat(format);
    showFormat();
}

void DiaryWindow::setList(bool on)
{
    QTextCursor cursor = activeEditor()->textCursor();
    // The edit block makes the list change a single undo step.
    cursor.beginEditBlock();
    if (on) {
        QTextListFormat list;
        list.setStyle(QTextListFormat::ListDisc);
        // The list indents one level deeper than the block was; removing a block from a list below
        // resets its indent to 0.
        list.setIndent(cursor.blockFormat().indent() + 1);
        cursor.createList(list);
    } else if (QTextList* list = cursor.currentList()) {
        list->remove(cursor.block());
        QTextBlockFormat block = cursor.blockFormat();
        block.setIndent(0);
        cursor.setBlockFormat(block);
    }
    cursor.endEditBlock();
}

QTreeWidgetItem* DiaryWindow::rootNode() const
{
    // Null until loadLists has built the tree.
    return m_tree->topLevelItem(0);
}

QTreeWidgetItem* DiaryWindow::entryNode(const QString& key) const
{
    if (key.isEmpty())
        return nullptr;
    // A linear search over every node of the tree, entries and folders alike.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if ((*it)->data(0, keyRole).toString() == key)
            return *it;
    }
    return nullptr;
}

QTreeWidgetItem* DiaryWindow::folderNode(const QString& folder)
{
    QTreeWidgetItem* root = rootNode();
    if (folder.isEmpty())
        return root;
    for (int index = 0; index < root->childCount(); ++index) {
        QTreeWidgetItem* child = root->child(index);
        // Folder nodes are the root's keyless children, matched here with exact letter case,
        // unlike the folder box; a folder without a node gets one appended under the root.
        if (child->data(0, keyRole).toString().isEmpty() && child->text(0) == folder)
            return child;
    }
    auto* node = new QTreeWidgetItem(root, QStringList{folder});
    node->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    return node;
}

QTreeWidgetItem* DiaryWindow::addEntryNode(QTreeWidgetItem* parent, const DiaryEntry& entry)
{
    auto* node = new QTreeWidgetItem(parent, QStringList{entry.label()});
    node->setData(0, keyRole, entry.key);
    node->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
    return node;
}

void DiaryWindow::folderAdded(const QString& name)
{
    // Appended at the end, matching the order of the folder window's list.
    m_folder->addItem(name);
}

void DiaryWindow::folderRenamed(const QString& oldName, const QString& newName)
{
    const int index = m_folder->findText(oldName, Qt::MatchFixedString);
    // findText gives -1 for a name not listed, and 0 is the blank no-folder row, so neither is
    // renamed.
    if (index > 0)
        m_folder->setItemText(index, newName);
    // Every open entry of the folder moved along in the table; a later save must not move it back.
    for (int at = 0; at < m_tabs->count(); ++at) {
        // Tabs match the old name with letter case ignored, while the tree node below must match
        // exactly.
        if (tab(at)->folder().compare(oldName, Qt::CaseInsensitive) == 0)
            tab(at)->setFolder(newName);
    }
    // Selected again so the box shows the new name for the current tab.
    selectFolder(activeTab()->folder());
    if (QTreeWidgetItem* root = rootNode()) {
        for (int at = 0; at < root->childCount(); ++at) {
            QTreeWidgetItem* child = root->child(at);
            if (child->data(0, keyRole).toString().isEmpty() && child->text(0) == oldName) {
                child->setText(0, newName);
                break;
            }
        }
    }
}

void DiaryWindow::folderDeleted(const QString& name)
{
    const int index = m_folder->findText(name, Qt::MatchFixedString);
    // Only a listed folder is removed; the blank row 0 always stays.
    if (index > 0)
        m_folder->removeItem(index);
    // Its entries are unfiled now; an open one stays so when saved again.
    for (int at = 0; at < m_tabs->count(); ++at) {
        if (tab(at)->folder().compare(name, Qt::CaseInsensitive) == 0)
            tab(at)->setFolder(QString());
    }
    // A current tab of the deleted folder now shows the blank row.
    selectFolder(activeTab()->folder());
}
