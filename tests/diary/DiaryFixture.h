/*
 * Drives the diary window the way a user would, through named child widgets, and reads back what
 * it shows: tab captions, the tree as text and the stored files rows. A test writes entries with
 * writeEntry and may call restart() to rebuild the window over the same data. The helpers
 * therefore always look up widgets in the current window.
 */
#pragma once

#include "ServicesFixture.h"
#include "UserTyping.h"
#include "diary/DiaryEditor.h"
#include "diary/DiaryTab.h"
#include "diary/DiaryWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <memory>

// A diary window of one program run over a fresh database and data folder, shown as the main
// window shows it; restart() begins the next run over the same data.
struct DiaryFixture : ServicesFixture
{
    std::unique_ptr<DiaryWindow> window;

    DiaryFixture()
    {
        // The display name is set before the first window is built, so that window opens for the
        // administrator.
        session.displayName = Session::administratorName();
        restart();
    }

    void restart()
    {
        // Assigning the new window destroys the previous one only after the new one exists.
        window = std::make_unique<DiaryWindow>(context);
        window->show();
        // Shortcuts reach the active window only.
        QApplication::setActiveWindow(window.get());
    }

    template <typename T> T* child(const char* name) const
    {
        // Lookup is by object name, and a missing widget yields null.
        return window->findChild<T*>(QString::fromUtf8(name));
    }
    QAction* tool(const char* name) const { return child<QAction>(name); }
    QLineEdit* titleBox() const { return child<QLineEdit>("titleEdit"); }
    QComboBox* folderBox() const { return child<QComboBox>("folderBox"); }
    QTabWidget* tabs() const { return child<QTabWidget>("documentTabs"); }
    QTreeWidget* tree() const { return child<QTreeWidget>("diaryTree"); }
    DiaryEditor* editor() const { return window->activeTab()->editor(); }

    // Types into the active document at its end.
    void type(const QString& text)
    {
        editor()->moveCursor(QTextCursor::End);
        UserTyping::typeText(editor(), text);
    }
    void setTitle(const QString& title) { UserTyping::replaceText(titleBox(), title); }
    void chooseFolder(const QString& folder)
    {
        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand as a
        // user's pick would emit it. An unknown folder gives index -1.
        const int index = folderBox()->findText(folder);
        folderBox()->setCurrentIndex(index);
        emit folderBox()->activated(index);
    }
    // A new entry with a title and text, saved.
    QString writeEntry(const QString& title, const QString& text, const QString& folder = QString())
    {
        window->newDocument();
        setTitle(title);
        type(text);
        if (!folder.isEmpty())
            chooseFolder(folder);
        tool("saveTool")->trigger();
        return window->activeTab()->key();
    }

    QStringList captions() const
    {
        QStringList result;
        for (int index = 0; index < tabs()->count(); ++index)
            result << window->tab(index)->caption() + (window->tab(index)->isModified() ? "*" : "");
        return result;
    }

    // The tree as text: "日记[家[a{2024/3/15 09:30:00}],b{...}]".
    QString treeText() const
    {
        QStringList roots;
        for (int index = 0; index < tree()->topLevelItemCount(); ++index)
            roots << nodeText(tree()->topLevelItem(index));
        return roots.join(QLatin1Char(','));
    }

    QStringList rows()
    {
        // Returns one string per stored entry, fields joined with "|" and ordered by fn. A NULL
        // folder shows as NULL, which keeps it distinct from an empty one.
        return t.column(QStringLiteral("SELECT fn || '|' || datee || '|' || timee || '|' || title || '|' || "
                                       "coalesce(wenjianjia, 'NULL') FROM files ORDER BY fn"));
    }

    QString documentPath(const QString& key) const
    {
        return t.folder() + QStringLiteral("files/") + key + QStringLiteral(".rtf");
    }

    void clickNode(const QString& label)
    {
        const QList<QTreeWidgetItem*> found = tree()->findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
        // The label must name exactly one item anywhere in the tree; otherwise the check fails
        // with the label as its message.
        QVERIFY2(found.size() == 1, qPrintable(label));
        // Scrolling first keeps the item's rectangle inside the viewport, where the click lands at
        // its centre.
        tree()->scrollToItem(found.first());
        const QRect rect = tree()->visualItemRect(found.first());
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, rect.center());
    }

private:
    // Renders a leaf as its text and a parent as its text followed by its children,
    // comma-separated, in brackets.
    static QString nodeText(const QTreeWidgetItem* item)
    {
        QString text = item->text(0);
        if (item->childCount() == 0)
            return text;
        QStringList children;
        for (int index = 0; index < item->childCount(); ++index)
            children << nodeText(item->child(index));
        return text + QLatin1Char('[') + children.join(QLatin1Char(',')) + QLatin1Char(']');
    }
};
