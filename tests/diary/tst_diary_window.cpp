/*
 * Exercises the diary window through its widgets and actions, using DiaryFixture for the window,
 * the database, a clock and a scripted prompt that records every message and answers from a queue.
 * The fixture clock reads 2024-03-15 09:30:00 until a test advances it, which is why saved keys
 * start at 20240315093000. Tests type text, trigger named tools and click tree nodes. They then
 * check tab captions (a trailing * marks unsaved changes), the tree as text in root[child,...]
 * form, stored rows, document files and the prompts shown. restart gives a fresh window over the
 * same database and folder, so what it shows came from storage.
 */
#include "DiaryFixture.h"
#include "diary/EmoticonPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextList>

namespace {

using Answer = Prompt::Answer;

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed open records a test failure but only returns from this helper, so the calling test
    // carries on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The pictures of a document as "widthxheight" of their images.
QStringList pictures(const QTextDocument* document)
{
    QStringList sizes;
    // Walks every fragment of every block and reports, for each picture, the stored image's size
    // and the size it is displayed at, such as 600x450 shown 600x450.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            // The image is looked up among the document's resources by the name held in the
            // picture's format.
            const QImage image = qvariant_cast<QImage>(
                document->resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name())));
            sizes << QStringLiteral("%1x%2 shown %3x%4")
                         .arg(image.width())
                         .arg(image.height())
                         .arg(format.toImageFormat().width())
                         .arg(format.toImageFormat().height());
        }
    }
    return sizes;
}

// The formats of the character at position and of its paragraph that differ from plain text.
QString formatAt(const QTextDocument* document, int position)
{
    // QTextCursor needs a non-const document, but this cursor only reads.
    QTextCursor cursor(const_cast<QTextDocument*>(document));
    // A cursor reports the format of the character before it, so position + 1 reads the character
    // at position: in 'one word two', formatAt(5) reads the o of word.
    cursor.setPosition(position + 1);
    const QTextCharFormat format = cursor.charFormat();
    QStringList parts;
    if (format.fontWeight() >= QFont::Bold)
        parts << QStringLiteral("bold");
    if (format.fontItalic())
        parts << QStringLiteral("italic");
    if (format.fontUnderline())
        parts << QStringLiteral("underline");
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        parts << QStringLiteral("superscript");
    if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        parts << QStringLiteral("subscript");
    // Size is listed only when the character sets a point size itself, so text left at the default
    // shows nothing.
    if (format.hasProperty(QTextFormat::FontPointSize))
        parts << QStringLiteral("size %1").arg(format.fontPointSize());
    if (cursor.blockFormat().alignment() & Qt::AlignHCenter)
        parts << QStringLiteral("centre");
    if (cursor.blockFormat().alignment() & Qt::AlignRight)
        parts << QStringLiteral("right");
    if (cursor.currentList())
        parts << QStringLiteral("list %1").arg(cursor.currentList()->format().style());
    return parts.join(QLatin1Char(' '));
}

// Records the addresses the desktop would open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Each address passed to open, in call order.
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this slot by the name given to setUrlHandler.
    void open(const QUrl& url) { opened << url; }
};

} // namespace

class DiaryWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Fixes the default locale before any window is built, so dates and texts come out in the form
    // the tests expect.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

    void startsWithOneNewTabAndTheTree()
    {
        DiaryFixture f;
        QCOMPARE(f.window->windowTitle(), QStringLiteral("日记"));
        // A fresh window has one untitled tab and a tree holding only the root node.
        QCOMPARE(f.captions(), QStringList{QStringLiteral("新日记")});
        QCOMPARE(f.titleBox()->text(), QStringLiteral("新日记"));
        QCOMPARE(f.treeText(), QStringLiteral("日记"));
        // There is nothing to save until something changes, and inserting an object is unavailable
        // with a tooltip giving the reason.
        QVERIFY(!f.tool("saveTool")->isEnabled());
        QVERIFY(!f.tool("objectTool")->isEnabled());
        QCOMPARE(f.tool("objectTool")->toolTip(),
                 QStringLiteral("插入对象：这个平台上没有可以嵌入文档的对象"));
        QCOMPARE(f.tool("saveTool")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        QCOMPARE(f.tool("boldTool")->shortcut(), QKeySequence(QStringLiteral("Ctrl+B")));
    }

    void savedEntryReopensAfterRestartWithItsFormats()
    {
        DiaryFixture f;
        // The title box keeps the spaces, so the caption shows them plus *; the row below stores
        // the title trimmed as 春游.
        f.setTitle(QStringLiteral("  春游  "));
        QCOMPARE(f.captions(), QStringList{QStringLiteral("  春游  *")});
        QVERIFY(f.tool("saveTool")->isEnabled());
        f.type(QStringLiteral("今天去了 "));
        f.type(QStringLiteral("公园"));
        // Ctrl+B with the caret in a word makes the whole word bold.
        f.editor()->moveCursor(QTextCursor::End);
        // End, then one step left, puts the caret between 公 and 园.
        f.editor()->moveCursor(QTextCursor::Left);
        QTest::keyClick(f.editor(), Qt::Key_B, Qt::ControlModifier);
        QTest::keyClick(f.editor(), Qt::Key_S, Qt::ControlModifier);
        // Ctrl+S saves at the fixture clock's time, giving the key 20240315093000.
        QCOMPARE(f.rows(), QStringList{QStringLiteral("20240315093000|2024-03-15|09:30:00|春游|")});
        QVERIFY(QFile::exists(f.documentPath(QStringLiteral("20240315093000"))));
        QCOMPARE(f.captions(), QStringList{QStringLiteral("  春游  ")});
        QVERIFY(!f.tool("saveTool")->isEnabled());
        QCOMPARE(f.treeText(), QStringLiteral("日记[春游{2024/3/15 09:30:00}]"));

        f.restart();
        QCOMPARE(f.treeText(), QStringLiteral("日记[春游{2024/3/15 09:30:00}]"));
        f.clickNode(QStringLiteral("春游{2024/3/15 09:30:00}"));
        // After restart the caption comes from the stored, trimmed title.
        QCOMPARE(f.captions(), QStringList{QStringLiteral("春游")});
        QCOMPARE(f.titleBox()->text(), QStringLiteral("春游"));
        QCOMPARE(f.editor()->toPlainText(), QStringLiteral("今天去了 公园"));
        QTextCursor cursor(f.editor()->document());
        // The text is 今天去了 公园, so position 3 reads 去 (normal) and position 7 reads 园 (bold),
        // because the cursor gives the format of the character before it.
        cursor.setPosition(3);
        QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Normal));
        cursor.setPosition(7);
        QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
        QVERIFY(!f.window->activeTab()->isModified());
    }

    void openingReusesOnlyAnUntouchedTab_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("captions");
        // An untouched tab is replaced by the opened entry. A tab with typed text, or one already
        // saved, stays open and the entry opens in a new tab.
        QTest::newRow("untouched") << QString() << QStringList{QStringLiteral("旧")};
        QTest::newRow("typed") << QStringLiteral("typed")
                               << QStringList{QStringLiteral("新日记*"), QStringLiteral("旧")};
        QTest::newRow("saved") << QStringLiteral("saved")
                               << QStringList{QStringLiteral("另一篇"), QStringLiteral("旧")};
    }

    void openingReusesOnlyAnUntouchedTab()
    {
        QFETCH(QString, before);
        QFETCH(QStringList, captions);
        DiaryFixture f;
        f.writeEntry(QStringLiteral("旧"), QStringLiteral("正文"));
        f.restart();
        if (before == QLatin1String("typed")) {
            f.type(QStringLiteral("x"));
        } else if (before == QLatin1String("saved")) {
            f.setTitle(QStringLiteral("另一篇"));
            f.clock.advanceSeconds(5);
            f.tool("saveTool")->trigger();
        }
        f.clickNode(QStringLiteral("旧{2024/3/15 09:30:00}"));
        QCOMPARE(f.captions(), captions);
        // The opened entry's tab is the last one and becomes current.
        QCOMPARE(f.tabs()->currentIndex(), captions.size() - 1);
        QCOMPARE(f.editor()->toPlainText(), QStringLiteral("正文"));
        // Clicking it again only brings its tab forward.
        f.tabs()->setCurrentIndex(0);
        // A second click on the node finds the tab already open instead of opening another.
        f.clickNode(QStringLiteral("旧{2024/3/15 09:30:00}"));
        QCOMPARE(f.captions(), captions);
        QCOMPARE(f.tabs()->currentIndex(), captions.size() - 1);
        QCOMPARE(f.titleBox()->text(), QStringLiteral("旧"));
    }

    void closingAChangedTab_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("yes saves and closes")
            << Answer::Yes << QStringList{QStringLiteral("新日记")}
            << QStringList{QStringLiteral("20240315093000|2024-03-15|09:30:00|草稿|")};
        QTest::newRow("no closes") << Answer::No << QStringList{QStringLiteral("新日记")} << QStringList();
        QTest::newRow("cancel keeps it")
            << Answer::Cancel << QStringList{QStringLiteral("新日记"), QStringLiteral("草稿*")}
            << QStringList();
    }

    void closingAChangedTab()
    {
        QFETCH(Answer, answer);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, rows);
        DiaryFixture f;
        f.window->newDocument();
        f.setTitle(QStringLiteral("草稿"));
        f.type(QStringLiteral("text"));
        f.prompt.queueAnswer(answer);
        f.tool("closeCurrentAction")->trigger();
        // The question names the tab's title in 【】 and uses the Question icon.
        QCOMPARE(f.prompt.texts(), QStringList{QStringLiteral("日记【草稿】已改变，是否保存?")});
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Question);
        QCOMPARE(f.captions(), captions);
        QCOMPARE(f.rows(), rows);
        // The title box follows whichever tab is current, shown without the * marker.
        QCOMPARE(f.titleBox()->text(), captions.last().remove(QLatin1Char('*')));
    }

    void closingTheFirstTabEmptiesIt()
    {
        DiaryFixture f;
        f.setTitle(QStringLiteral("第一"));
        f.type(QStringLiteral("text"));
        f.tool("saveTool")->trigger();
        QVERIFY(f.tree()->currentItem());
        // Closing the only remaining tab resets it to a blank untitled one instead of removing it,
        // and asks nothing because it was just saved.
        f.tool("closeCurrentAction")->trigger();
        QCOMPARE(f.prompt.texts(), QStringList());
        QCOMPARE(f.captions(), QStringList{QStringLiteral("新日记")});
        QCOMPARE(f.titleBox()->text(), QStringLiteral("新日记"));
        QCOMPARE(f.editor()->toPlainText(), QString());
        QCOMPARE(f.window->activeTab()->key(), QString());
        // The tree no longer points at the entry the tab used to show.
        QCOMPARE(f.tree()->selectedItems().size(), 0);
        // Saving it now makes a new entry, one second later.
        f.clock.advanceSeconds(1);
        f.type(QStringLiteral("again"));
        f.tool("saveTool")->trigger();
        // The blank tab has no key, so saving it one second later adds 20240315093001 titled 新日记
        // instead of overwriting 第一.
        QCOMPARE(f.rows(), (QStringList{QStringLiteral("20240315093000|2024-03-15|09:30:00|第一|"),
                                        QStringLiteral("20240315093001|2024-03-15|09:30:01|新日记|")}));
    }

    void cancelDuringCloseAllKeepsTheTabsNotReached()
    {
        DiaryFixture f;
        f.setTitle(QStringLiteral("a"));
        f.type(QStringLiteral("1"));
        f.writeEntry(QStringLiteral("b"), QStringLiteral("2"));
        for (const QString& title : {QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e")}) {
            f.window->newDocument();
            f.setTitle(title);
            f.type(title);
        }
        // The answers in order: confirm closing all, save e, discard d, cancel at c.
        f.prompt.queueAnswer(Answer::Yes);
        f.prompt.queueAnswer(Answer::Yes);
        f.prompt.queueAnswer(Answer::No);
        f.prompt.queueAnswer(Answer::Cancel);
        f.tool("closeAllAction")->trigger();
        // After the confirmation the tabs are asked about from the last back towards the first. b
        // is skipped because it has no unsaved changes, and Cancel at c stops before a is reached.
        QCOMPARE(f.prompt.texts(), (QStringList{QStringLiteral("真的要关闭所有打开的日记吗?"),
                                                QStringLiteral("日记【e】已改变，是否保存?"),
                                                QStringLiteral("日记【d】已改变，是否保存?"),
                                                QStringLiteral("日记【c】已改变，是否保存?")}));
        for (const ScriptedPrompt::Shown& shown : f.prompt.shown())
            QCOMPARE(shown.icon, Prompt::Icon::Warning);
        QCOMPARE(f.captions(),
                 (QStringList{QStringLiteral("a*"), QStringLiteral("b"), QStringLiteral("c*")}));
        // The tab where Cancel stopped, c, becomes current.
        QCOMPARE(f.tabs()->currentIndex(), 2);
        QCOMPARE(f.titleBox()->text(), QStringLiteral("c"));
        // e and b saved within the same second keep keys of their own.
        QCOMPARE(f.rows(), (QStringList{QStringLiteral("20240315093000|2024-03-15|09:30:00|b|"),
                                        QStringLiteral("20240315093001|2024-03-15|09:30:00|e|")}));
    }

    void deletingAnUnsavedTabOnlyClosesIt()
    {
        DiaryFixture f;
        const QString kept = f.writeEntry(QStringLiteral("留下"), QStringLiteral("正文"));
        f.window->newDocument();
        f.type(QStringLiteral("unsaved"));
        f.prompt.queueAnswer(Answer::Yes);
        f.tool("deleteTool")->trigger();
        QCOMPARE(f.prompt.texts(), QStringList{QStringLiteral("真的要删除当前日记吗（删除后将不可恢复）")});
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Warning);
        QCOMPARE(f.captions(), (QStringList{QStringLiteral("新日记"), QStringLiteral("留下")}));
        // No row or document of the saved entry is touched.
        QCOMPARE(f.rows(), QStringList{kept + QStringLiteral("|2024-03-15|09:30:00|留下|")});
        QVERIFY(QFile::exists(f.documentPath(kept)));
    }

    void deletingASavedEntryRemovesRowFileAndNode()
    {
        DiaryFixture f;
        const QString gone = f.writeEntry(QStringLiteral("删掉"), QStringLiteral("正文"));
        f.prompt.queueAnswer(Answer::No);
        f.tool("deleteTool")->trigger();
        // No leaves the entry in place.
        QCOMPARE(f.rows().size(), 1);
        f.prompt.queueAnswer(Answer::Yes);
        f.tool("deleteTool")->trigger();
        QCOMPARE(f.rows(), QStringList());
        QVERIFY(!QFile::exists(f.documentPath(gone)));
        // Yes removes the row, the document and the tree node, and the window goes back to one
        // untitled tab.
        QCOMPARE(f.treeText(), QStringLiteral("日记"));
        QCOMPARE(f.captions(), QStringList{QStringLiteral("新日记")});
    }

    void savingAgainKeepsKeyAndMovesTheNode()
    {
        DiaryFixture f;
        // A folder added straight to the files_leibie table shows in the tree only after restart.
        f.t.db().execute(QStringLiteral("INSERT INTO files_leibie (wenjianjia) VALUES ('家')"));
        f.restart();
        const QString key = f.writeEntry(QStringLiteral("初稿"), QStringLiteral("正文"));
        // The folder node is listed before the unfiled entry.
        QCOMPARE(f.treeText(), QStringLiteral("日记[家,初稿{2024/3/15 09:30:00}]"));
        // An hour later, the save still keeps the first save's key, date and time.
        f.clock.advanceSeconds(3600);
        f.setTitle(QStringLiteral("定稿"));
        f.chooseFolder(QStringLiteral("家"));
        f.type(QStringLiteral("，改过"));
        f.tool("saveTool")->trigger();
        QCOMPARE(f.rows(), QStringList{key + QStringLiteral("|2024-03-15|09:30:00|定稿|家")});
        // The node moves under 家 and stays the current item.
        QCOMPARE(f.treeText(), QStringLiteral("日记[家[定稿{2024/3/15 09:30:00}]]"));
        QCOMPARE(f.tree()->currentItem()->text(0), QStringLiteral("定稿{2024/3/15 09:30:00}"));
        f.restart();
        f.clickNode(QStringLiteral("定稿{2024/3/15 09:30:00}"));
        // After restart the reopened entry has the appended text and its folder.
        QCOMPARE(f.editor()->toPlainText(), QStringLiteral("正文，改过"));
        QCOMPARE(f.folderBox()->currentText(), QStringLiteral("家"));
    }

    void formatToolsActOnTheSelection_data()
    {
        // Each row names a tool, the formats it gives the selected word, and the formats it leaves
        // on the 'one' outside the selection.
        QTest::addColumn<QByteArray>("tool");
        QTest::addColumn<QString>("inside");
        QTest::addColumn<QString>("outside");
        QTest::newRow("bold") << QByteArray("boldTool") << QStringLiteral("bold") << QString();
        QTest::newRow("italic") << QByteArray("italicTool") << QStringLiteral("italic") << QString();
        QTest::newRow("underline") << QByteArray("underlineTool") << QStringLiteral("underline") << QString();
        QTest::newRow("superscript") << QByteArray("superscriptTool") << QStringLiteral("superscript")
                                     << QString();
        QTest::newRow("subscript") << QByteArray("subscriptTool") << QStringLiteral("subscript") << QString();
        // Paragraph formats take the whole paragraph.
        QTest::newRow("centre") << QByteArray("alignCenterTool") << QStringLiteral("centre")
                                << QStringLiteral("centre");
        QTest::newRow("right") << QByteArray("alignRightTool") << QStringLiteral("right")
                               << QStringLiteral("right");
        QTest::newRow("list") << QByteArray("listTool") << QStringLiteral("list -1")
                              << QStringLiteral("list -1");
    }

    void formatToolsActOnTheSelection()
    {
        QFETCH(QByteArray, tool);
        QFETCH(QString, inside);
        QFETCH(QString, outside);
        DiaryFixture f;
        f.type(QStringLiteral("one word two"));
        // Clears the modified flag set by typing, so the check below sees the tool itself marking
        // the tab as changed.
        f.window->activeTab()->setModified(false);
        QTextCursor cursor(f.editor()->document());
        cursor.setPosition(4);
        // Selects 'word', positions 4 to 8 of 'one word two'.
        cursor.setPosition(8, QTextCursor::KeepAnchor);
        f.editor()->setTextCursor(cursor);
        QAction* action = f.tool(tool.constData());
        QVERIFY(!action->isChecked());
        action->trigger();
        QCOMPARE(formatAt(f.editor()->document(), 5), inside);
        // Position 1 is the n of 'one', outside the selection: character formats leave it plain,
        // while paragraph formats reach it.
        QCOMPARE(formatAt(f.editor()->document(), 1), outside);
        QVERIFY(f.window->activeTab()->isModified());
        // The tool shows the state of the text at the caret.
        f.editor()->moveCursor(QTextCursor::Start);
        // At the start, in 'one', character tools show unchecked and paragraph tools show checked,
        // since only paragraph formats reached that text.
        QCOMPARE(action->isChecked(), !outside.isEmpty());
        cursor.setPosition(6);
        f.editor()->setTextCursor(cursor);
        QVERIFY(action->isChecked());
        // The same tool again turns the format off.
        cursor.setPosition(4);
        cursor.setPosition(8, QTextCursor::KeepAnchor);
        f.editor()->setTextCursor(cursor);
        action->trigger();
        // Triggering again clears character formats and the list, while alignment stays as it was.
        QCOMPARE(formatAt(f.editor()->document(), 5),
                 tool == "alignCenterTool" || tool == "alignRightTool" ? inside : QString());
    }

    void fontSizeAppliesToTheWordAtTheCaret()
    {
        DiaryFixture f;
        f.type(QStringLiteral("one word two"));
        QTextCursor cursor(f.editor()->document());
        // The caret is at 6, inside 'word', with no selection.
        cursor.setPosition(6);
        f.editor()->setTextCursor(cursor);
        auto* size = f.child<QSpinBox>("fontSize");
        QCOMPARE(size->value(), 10);
        size->setValue(16);
        QCOMPARE(formatAt(f.editor()->document(), 3), QString());
        // Size 16 goes to the word around the caret, positions 4 to 7 (w to d); the spaces at 3
        // and 8 get no size of their own.
        QCOMPARE(formatAt(f.editor()->document(), 4), QStringLiteral("size 16"));
        QCOMPARE(formatAt(f.editor()->document(), 7), QStringLiteral("size 16"));
        QCOMPARE(formatAt(f.editor()->document(), 8), QString());
        f.editor()->moveCursor(QTextCursor::Start);
        // Moving to the start shows that text's size again, 10.
        QCOMPARE(size->value(), 10);
    }

    void pictureIsScaledToAtMost600PixelsWide_data()
    {
        // Pictures wider than 600 are scaled to 600 with their aspect ratio kept: 1200x900 becomes
        // 600x450, 500x300 stays as it is, and 1001x333 gives 333 x 600 / 1001 = 199.6, expected
        // as 199.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("inserted");
        QTest::newRow("wide") << QSize(1200, 900) << QStringLiteral("600x450 shown 600x450");
        QTest::newRow("narrow") << QSize(500, 300) << QStringLiteral("500x300 shown 500x300");
        QTest::newRow("odd height") << QSize(1001, 333) << QStringLiteral("600x199 shown 600x199");
    }

    void pictureIsScaledToAtMost600PixelsWide()
    {
        QFETCH(QSize, size);
        QFETCH(QString, inserted);
        DiaryFixture f;
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(QColor(20, 120, 200));
        const QString path = f.t.folder() + QStringLiteral("picture.bmp");
        QVERIFY(picture.save(path, "BMP"));
        f.type(QStringLiteral("ab"));
        // With the caret between a and b, the picture becomes the character at position 1.
        f.editor()->moveCursor(QTextCursor::Left);
        f.prompt.queueFile(path);
        f.tool("pictureTool")->trigger();
        QCOMPARE(pictures(f.editor()->document()), QStringList{inserted});
        QCOMPARE(f.editor()->document()->characterAt(1), QChar(QChar::ObjectReplacementCharacter));
        // The clipboard holds the scaled picture, checked by its size and by the fill colour of
        // its first pixel.
        const QImage kept = QApplication::clipboard()->image();
        QCOMPARE(QStringLiteral("%1x%2").arg(kept.width()).arg(kept.height()),
                 inserted.section(QLatin1Char(' '), 0, 0));
        QCOMPARE(kept.pixelColor(0, 0), QColor(20, 120, 200));
        QVERIFY(f.window->activeTab()->isModified());
    }

    void unreadablePictureIsNamed()
    {
        DiaryFixture f;
        const QString path = f.t.folder() + QStringLiteral("broken.jpg");
        writeFile(path, "not a picture");
        f.prompt.queueFile(path);
        f.tool("pictureTool")->trigger();
        QCOMPARE(f.prompt.shown().size(), 1);
        // A file that is not an image gives one message naming its native path, and nothing is
        // inserted.
        QVERIFY(f.prompt.lastText().startsWith(QStringLiteral("无法读取图片 ") +
                                               QDir::toNativeSeparators(path) + QStringLiteral("：")));
        QCOMPARE(f.editor()->toPlainText(), QString());
    }

    void exportCopiesTheSavedFile()
    {
        DiaryFixture f;
        f.tool("exportTool")->trigger();
        // Before anything is saved there is nothing to export.
        QCOMPARE(f.prompt.texts(),
                 QStringList{QStringLiteral("不能导出(原因：你还没有选择要导出的日记或原文件丢失)")});
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Warning);
        f.prompt.clear();

        const QString key = f.writeEntry(QStringLiteral("导出的"), QStringLiteral("saved"));
        // Text typed after saving must not reach the export.
        f.type(QStringLiteral(" unsaved"));
        const QString target = f.t.folder() + QStringLiteral("out/copy");
        QDir().mkpath(f.t.folder() + QStringLiteral("out"));
        f.prompt.queueFile(target);
        f.tool("exportTool")->trigger();
        // The save dialog proposes the entry title plus .rtf in the home folder.
        QCOMPARE(f.prompt.lastProposedPath(), QDir::home().filePath(QStringLiteral("导出的.rtf")));
        QCOMPARE(f.prompt.texts(), QStringList{QStringLiteral("日记成功导出")});
        // A target without an extension gets .rtf added, and the copy is byte for byte the saved
        // document.
        QCOMPARE(fileBytes(target + QStringLiteral(".rtf")), fileBytes(f.documentPath(key)));

        // An existing file is replaced only after a Yes.
        writeFile(target + QStringLiteral(".rtf"), "old");
        f.prompt.clear();
        f.prompt.queueFile(target + QStringLiteral(".rtf"));
        f.prompt.queueAnswer(Answer::No);
        f.tool("exportTool")->trigger();
        QCOMPARE(f.prompt.texts(),
                 QStringList{QStringLiteral("文件 %1 已存在，要覆盖吗？")
                                 .arg(QDir::toNativeSeparators(target + QStringLiteral(".rtf")))});
        // After No, the existing file keeps its content.
        QCOMPARE(fileBytes(target + QStringLiteral(".rtf")), QByteArray("old"));
    }

    void missingDocumentSaysSoAndKeepsTheEntry()
    {
        DiaryFixture f;
        const QString key = f.writeEntry(QStringLiteral("丢了"), QStringLiteral("正文"), QString());
        // Deleting the document while its row stays leaves the entry listed in the tree.
        QVERIFY(QFile::remove(f.documentPath(key)));
        f.restart();
        f.clickNode(QStringLiteral("丢了{2024/3/15 09:30:00}"));
        QCOMPARE(f.prompt.texts(), QStringList{QStringLiteral("文件丢失")});
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Warning);
        // The entry still opens in a tab with its key, after a Warning saying the file is missing.
        QCOMPARE(f.captions(), QStringList{QStringLiteral("丢了")});
        QCOMPARE(f.window->activeTab()->key(), key);
    }

    void unreadableDocumentIsShownWithTheReasonAndKept()
    {
        DiaryFixture f;
        const QString key = f.writeEntry(QStringLiteral("坏了"), QStringLiteral("正文"));
        const QByteArray damaged("PK\x03\x04 not rich text at all");
        // Overwrites the saved document with bytes that are not rich text.
        writeFile(f.documentPath(key), damaged);
        f.restart();
        f.clickNode(QStringLiteral("坏了{2024/3/15 09:30:00}"));
        QCOMPARE(f.prompt.shown().size(), 1);
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Warning);
        QVERIFY2(f.prompt.lastText().startsWith(QStringLiteral("无法读取日记文件 ") +
                                                QDir::toNativeSeparators(f.documentPath(key)) +
                                                QStringLiteral("：")),
                 qPrintable(f.prompt.lastText()));
        // The unreadable document opens read-only, so no typing can replace it.
        QVERIFY(f.editor()->isReadOnly());
        // A new title is saved; the file stays as it was.
        f.setTitle(QStringLiteral("坏了（原文件）"));
        f.tool("saveTool")->trigger();
        QCOMPARE(f.rows(), QStringList{key + QStringLiteral("|2024-03-15|09:30:00|坏了（原文件）|")});
        QCOMPARE(fileBytes(f.documentPath(key)), damaged);
    }

    void webAddressOpensWithTheSystemHandler()
    {
        DiaryFixture f;
        UrlCatcher catcher;
        // Sends the https addresses the desktop would open to catcher.open instead of a browser.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        f.type(QStringLiteral("see https://example.org/a?b=1 now"));
        QTextCursor cursor(f.editor()->document());
        cursor.setPosition(10);
        // Two pixels right of the caret at position 10 lands on a character inside the address.
        const QPoint inside = f.editor()->cursorRect(cursor).center() + QPoint(2, 0);
        QTest::mouseClick(f.editor()->viewport(), Qt::LeftButton, {}, inside);
        cursor.setPosition(1);
        // Position 1 is inside 'see', so this click must open nothing.
        QTest::mouseClick(f.editor()->viewport(), Qt::LeftButton, {},
                          f.editor()->cursorRect(cursor).center());
        // Unset before comparing, since a failed QCOMPARE returns at once and would leave the
        // handler pointing at the catcher after it is destroyed.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        // Only the address was opened, ending at the space before 'now'.
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/a?b=1"))});
    }

    void emoticonGoesIntoTheDocument()
    {
        DiaryFixture f;
        auto* missing = f.child<EmoticonPanel>("emoticonPanel");
        // With no emoticons folder the panel is empty, and a label names the folder it looked for.
        QCOMPARE(missing->count(), 0);
        QCOMPARE(missing->findChild<QLabel*>(QStringLiteral("emoticonProblem"))->text(),
                 QStringLiteral("找不到表情图片：") +
                     QDir::toNativeSeparators(f.t.folder() + QStringLiteral("emoticons")));

        QDir().mkpath(f.t.folder() + QStringLiteral("emoticons"));
        const QDir delivered(QStringLiteral(FENWYX_EMOTICONS_DIR));
        // Copies the pictures from the FENWYX_EMOTICONS_DIR folder, then restarts so the panel
        // loads them.
        for (const QString& name : delivered.entryList(QDir::Files))
            QVERIFY(
                QFile::copy(delivered.filePath(name), f.t.folder() + QStringLiteral("emoticons/") + name));
        f.restart();
        auto* panel = f.child<EmoticonPanel>("emoticonPanel");
        QVERIFY(!panel->isVisible());
        f.tool("emoticonTool")->trigger();
        QVERIFY(panel->isVisible());
        // Sixteen pictures are expected from that folder.
        QCOMPARE(panel->count(), 16);
        panel->pick(0);
        // Picking the first one inserts it as a 24x24 picture in the document.
        QCOMPARE(pictures(f.editor()->document()), QStringList{QStringLiteral("24x24 shown 24x24")});
    }

    void findSelectsTheNextMatch()
    {
        DiaryFixture f;
        f.type(QStringLiteral("one two one"));
        QTextCursor cursor(f.editor()->document());
        cursor.setPosition(0);
        cursor.setPosition(3, QTextCursor::KeepAnchor);
        // Selects the first 'one' before opening find.
        f.editor()->setTextCursor(cursor);
        f.tool("findTool")->trigger();
        auto* text = f.window->findChild<QLineEdit*>(QStringLiteral("findText"));
        // Find starts with the selected text.
        QCOMPARE(text->text(), QStringLiteral("one"));
        auto* next = f.window->findChild<QPushButton*>(QStringLiteral("findNextButton"));
        QTest::mouseClick(next, Qt::LeftButton);
        // Next searches on from the selection and selects the second 'one', at position 8.
        QCOMPARE(f.editor()->textCursor().selectionStart(), 8);
        QTest::mouseClick(next, Qt::LeftButton);
        // When there is no further match, one message quotes the text.
        QCOMPARE(f.prompt.texts(), QStringList{QStringLiteral("找不到“one”")});
    }
};

QTEST_MAIN(DiaryWindowTest)
#include "tst_diary_window.moc"
