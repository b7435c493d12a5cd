/*
 * Table-driven checks of two QueryFieldText functions: withPick, which adds a value picked from a
 * list to a field's ';'-separated text, and valueAround, which returns the span of the value
 * holding a caret.
 */
#include "ledger/query/store/QueryFieldText.h"

#include <QTest>

class QueryFieldTextTest : public QObject
{
    Q_OBJECT

private slots:
    void pickFromTheList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("into an empty field") << ""
                                             << "张三"
                                             << "张三;";
        QTest::newRow("into a field of blanks") << "  "
                                                << "张三"
                                                << "张三;";
        QTest::newRow("after a picked value") << "张三;"
                                              << "李四"
                                              << "张三;李四;";
        QTest::newRow("the same value twice stays once") << "张三;"
                                                         << "张三"
                                                         << "张三;";
        // A pick already present anywhere in the list, not only at the end, leaves the text as it
        // is.
        QTest::newRow("a value present further on") << "李四;张三;王五;"
                                                    << "张三"
                                                    << "李四;张三;王五;";
        // Typed text equal to the pick counts as present, so it is returned without gaining a ';'.
        QTest::newRow("a typed value equal to the pick") << "张三"
                                                         << "张三"
                                                         << "张三";
        // Typed text without a closing ';' becomes a value of its own before the pick is appended.
        QTest::newRow("typed text without ; gets one") << "张三"
                                                       << "李四"
                                                       << "张三;李四;";
        // A trailing blank does not end a value: the pick is appended directly after it, not after
        // a ';'.
        QTest::newRow("typed text ending in a blank") << "张三 "
                                                      << "李四"
                                                      << "张三 李四;";
        // Presence means a whole value: 张三三 holds 张三 as text, yet 张三 is still appended.
        QTest::newRow("a longer value holding the pick") << "张三三;"
                                                         << "张三"
                                                         << "张三三;张三;";
        // Values containing a blank or ';' are wrapped in double quotes so that the ';' rule still
        // splits the text correctly.
        QTest::newRow("a value with a blank goes quoted") << ""
                                                          << "办公 用品"
                                                          << "\"办公 用品\";";
        QTest::newRow("a value with ; goes quoted") << "甲;"
                                                    << "a;b"
                                                    << "甲;\"a;b\";";
        // A present value is recognised in its quoted form, so it is not added twice.
        QTest::newRow("a quoted value present stays once") << "\"办公 用品\";"
                                                           << "办公 用品"
                                                           << "\"办公 用品\";";
        // A double quote inside a value is doubled, and the whole value is then quoted.
        QTest::newRow("a leading quote is doubled") << ""
                                                    << "\"x"
                                                    << "\"\"\"x\";";
    }

    void pickFromTheList()
    {
        QFETCH(QString, text);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(QueryFieldText::withPick(text, value), expected);
    }

    void valueAroundTheCaret_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("selected");
        QTest::newRow("inside the second value") << "张三;李四;王五;" << 4 << "李四;";
        QTest::newRow("at the start") << "张三;李四;王五;" << 0 << "张三;";
        // Caret positions count characters: 张三; fills 0 to 2, so caret 3, just after the ';',
        // already belongs to 李四.
        QTest::newRow("just after a ;") << "张三;李四;王五;" << 3 << "李四;";
        QTest::newRow("just before the last ;") << "张三;李四;王五;" << 8 << "王五;";
        // At the very end, past the last ';', the span is empty.
        QTest::newRow("at the end") << "张三;李四;王五;" << 9 << "";
        // A last value without ';' is selected up to the end of the text.
        QTest::newRow("a last value without ;") << "张三;李四" << 4 << "李四";
    }

    void valueAroundTheCaret()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, selected);
        const QueryFieldText::Span span = QueryFieldText::valueAround(text, caret);
        QCOMPARE(text.mid(span.start, span.length), selected);
    }
};

QTEST_GUILESS_MAIN(QueryFieldTextTest)
#include "tst_query_field_text.moc"
