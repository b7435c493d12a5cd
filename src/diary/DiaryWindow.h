#pragma once

#include "common/Prompt.h"
#include "diary/store/DiaryStore.h"

#include <QDialog>

struct AppContext;
class DiaryEditor;
class DiaryFindDialog;
class DiaryFolderWindow;
class DiaryTab;
class EmoticonPanel;
class QAction;
class QComboBox;
class QFontComboBox;
class QLineEdit;
class QMenu;
class QSpinBox;
class QTabWidget;
class QTextCharFormat;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

// 日记: the tree of folders and entries, and the open documents in tabs with their tools. The
// window is created once and only hidden when closed, so open tabs and unsaved text stay for the
// whole run; the tree is read at the first showing and afterwards follows saves, deletes and
// folder renames.
class DiaryWindow : public QDialog
{
    Q_OBJECT

public:
    static constexpr int maximumPictureWidth = 600;

    explicit DiaryWindow(AppContext& context, QWidget* parent = nullptr);

    DiaryTab* activeTab() const;
    DiaryTab* tab(int index) const;
    int tabCount() const;
    DiaryFolderWindow* folderWindow();

    void newDocument();
    // Shows an entry: its own tab when one holds it, else the active tab when that holds nothing,
    // else a new tab.
    void openEntry(const QString& key);
    bool save();
    void closeActiveTab();
    void closeAllTabs();
    void deleteActive();
    void exportActive();
    void insertPicture();
    void findText();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QToolBar* createEditTools();
    QToolBar* createFormatTools();
    QAction* addTool(QToolBar* bar, const QString& hint, const char* objectName,
                     const QKeySequence& shortcut = QKeySequence());
    void loadLists();
    DiaryTab* addTab();
    DiaryEditor* activeEditor() const;
    void followActiveTab();
    void showCaption(DiaryTab* tab);
    void selectFolder(const QString& folder);
    // Asks to save a changed tab; false when the user cancels or the save fails.
    bool closeTab(int index, Prompt::Icon questionIcon);
    void removeActiveTab();
    void loadDocument(DiaryTab* tab);
    void pastePicture(const QImage& picture);

    void mergeFormat(const QTextCharFormat& format);
    void showFormat();
    void chooseColor(bool background);
    void setVerticalAlignment(bool superscript, bool on);
    void setList(bool on);

    QTreeWidgetItem* rootNode() const;
    QTreeWidgetItem* entryNode(const QString& key) const;
    QTreeWidgetItem* folderNode(const QString& folder);
    QTreeWidgetItem* addEntryNode(QTreeWidgetItem* parent, const DiaryEntry& entry);

    void folderAdded(const QString& name);
    void folderRenamed(const QString& oldName, const QString& newName);
    void folderDeleted(const QString& name);

    AppContext& m_context;
    DiaryStore m_store;
    bool m_loaded = false;
    bool m_showingFormat = false;
    QTreeWidget* m_tree;
    QTabWidget* m_tabs;
    QLineEdit* m_title;
    QComboBox* m_folder;
    QFontComboBox* m_fontName;
    QSpinBox* m_fontSize;
    EmoticonPanel* m_emoticons;
    QMenu* m_tabMenu;
    QAction* m_save = nullptr;
    QAction* m_bold = nullptr;
    QAction* m_italic = nullptr;
    QAction* m_underline = nullptr;
    QAction* m_left = nullptr;
    QAction* m_center = nullptr;
    QAction* m_right = nullptr;
    QAction* m_superscript = nullptr;
    QAction* m_subscript = nullptr;
    QAction* m_list = nullptr;
    DiaryFolderWindow* m_folderWindow = nullptr;
    DiaryFindDialog* m_findDialog = nullptr;
};
