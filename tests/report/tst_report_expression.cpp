/*
 * Checks ReportExpression and ReportTextTemplate against a three-row table registered as dataset
 * frxDBDataset4. Parsing is tested for results, for operator rules, for empty values, and for
 * exact error messages with 1-based positions. Evaluation reads a ReportContext whose page
 * numbers, line and row choices each test can override, and bracketed texts mix literal text with
 * expressions and a display format.
 */
#include "data/report/ReportExpression.h"
#include "data/report/ReportTable.h"
#include "data/report/ReportTextTemplate.h"

#include <QTest>

// Expressions and bracketed texts evaluated against a small daily table.
class ReportExpressionTest : public QObject
{
    Q_OBJECT
public:
    // The third row leaves str3 null so sums and differences over an empty value can be checked.
    ReportExpressionTest() : m_rows({QStringLiteral("str2"), QStringLiteral("str3"), QStringLiteral("str4")})
    {
        m_rows.appendRow({QStringLiteral("1日"), 10.5, 100.0});
        m_rows.appendRow({QStringLiteral("2日"), 20.0, 0.0});
        m_rows.appendRow({QStringLiteral("3日"), QVariant(), 50.0});
        // The dataset map stores a pointer to m_rows, which lives as long as the test object.
        m_datasets.insert(QStringLiteral("frxDBDataset4"), &m_rows);
    }

private:
    // No current row is set, so field references read the first row: the balance there is 100 -
    // 10.5 = 89.5.
    ReportContext context() const
    {
        ReportContext c;
        c.datasets = &m_datasets;
        c.page = 3;
        c.totalPages = 7;
        c.line = 2;
        return c;
    }

    ReportTable m_rows;
    ReportDatasets m_datasets;

private slots:
    void evaluates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("expected");
        // A field without angle brackets keeps its text value instead of being turned into a
        // number.
        QTest::newRow("bare field keeps text") << "frxDBDataset4.\"str2\"" << QVariant(QStringLiteral("1日"));
        QTest::newRow("angle field") << "<frxDBDataset4.\"str3\">" << QVariant(10.5);
        QTest::newRow("balance") << "<frxDBDataset4.\"str4\"> - <frxDBDataset4.\"str3\">" << QVariant(89.5);
        QTest::newRow("precedence") << "1 + 2 * 3" << QVariant(7.0);
        QTest::newRow("parentheses") << "(1 + 2) * 3" << QVariant(9.0);
        QTest::newRow("left to right") << "10 - 4 - 3" << QVariant(3.0);
        QTest::newRow("unary minus") << "-<frxDBDataset4.\"str3\"> + 1" << QVariant(-9.5);
        // Evaluated left to right at equal precedence: 10 ÷ 4 = 2.5, × 3 = 7.5, − 0.5 = 7.
        QTest::newRow("typographic signs") << "10 ÷ 4 × 3 − 0.5" << QVariant(7.0);
        // 10.5 + 20.0 = 30.5; the null str3 of the third row is skipped.
        QTest::newRow("sum skips empty") << "SUM(<frxDBDataset4.\"str3\">)" << QVariant(30.5);
        // Row by row 89.5 + (0 - 20) + (50 - null) = 119.5, so a null inside a difference reads as
        // 0.
        QTest::newRow("sum of expression")
            << "SUM(<frxDBDataset4.\"str4\"> - <frxDBDataset4.\"str3\">)" << QVariant(119.5);
        QTest::newRow("case of names") << "sum(<frxDBDataset4.\"STR3\">)" << QVariant(30.5);
        // Division by zero gives an invalid QVariant rather than an infinity.
        QTest::newRow("division by zero is empty") << "1 / 0" << QVariant();
        QTest::newRow("unknown field is empty") << "<frxDBDataset4.\"nosuch\">" << QVariant();
        // An unknown dataset gives 0, so 0 + 1 = 1, while an unknown field alone gives an empty
        // value.
        QTest::newRow("unknown dataset reads 0") << "<frxDBDataset9.\"str3\"> + 1" << QVariant(1.0);
        QTest::newRow("page") << "Page#" << QVariant(3);
        QTest::newRow("total pages") << "TotalPages#" << QVariant(7);
        QTest::newRow("line") << "Line#" << QVariant(2);
        // The empty result of 1 / 0 reads as 0 once it feeds further arithmetic: 0 + 2 = 2 and 0 *
        // 3 = 0.
        QTest::newRow("division by zero in a chain reads 0") << "1 / 0 + 2" << QVariant(2.0);
        QTest::newRow("chain after a division by zero") << "6 / 0 * 3" << QVariant(0.0);
        // 100000 operands in one flat chain parse and evaluate, so long chains are not limited by
        // the nesting bound.
        QTest::newRow("long flat sum")
            << QStringList(100000, QStringLiteral("1")).join(QLatin1Char('+')) << QVariant(100000.0);
        QTest::newRow("long flat product")
            << QStringList(50000, QStringLiteral("2 / 2")).join(QLatin1Char('*')) << QVariant(1.0);
        // 99 levels of parentheses are still accepted.
        QTest::newRow("nesting at the bound")
            << QString(99, QLatin1Char('(')) + QStringLiteral("1") + QString(99, QLatin1Char(')'))
            << QVariant(1.0);
    }

    void evaluates()
    {
        QFETCH(QString, text);
        QFETCH(QVariant, expected);
        QString error;
        const ReportExpression expression = ReportExpression::parse(text, &error);
        QVERIFY2(expression.isValid(), qPrintable(error));
        QCOMPARE(expression.evaluate(context()), expected);
    }

    // scopeRows limits SUM to the listed row indexes: rows 1 and 2 give 0 + 50 = 50, and an empty
    // list sums to 0 rather than to an empty value.
    void sumRunsOverTheScopeRows()
    {
        const ReportExpression expression =
            ReportExpression::parse(QStringLiteral("SUM(<frxDBDataset4.\"str4\">)"), nullptr);
        ReportContext c = context();
        c.scopeRows.insert(QStringLiteral("frxDBDataset4"), {1, 2});
        QCOMPARE(expression.evaluate(c), QVariant(50.0));
        c.scopeRows.insert(QStringLiteral("frxDBDataset4"), {});
        QCOMPARE(expression.evaluate(c), QVariant(0.0));
    }

    // Row 1 gives 0 - 20 = -20, row 2 gives 50 minus a null = 50, and row 3, past the last row,
    // reads both fields as 0.
    void fieldsReadTheCurrentRow()
    {
        const ReportExpression expression = ReportExpression::parse(
            QStringLiteral("<frxDBDataset4.\"str4\"> - <frxDBDataset4.\"str3\">"), nullptr);
        ReportContext c = context();
        c.currentRows.insert(QStringLiteral("frxDBDataset4"), 1);
        QCOMPARE(expression.evaluate(c), QVariant(-20.0));
        c.currentRows.insert(QStringLiteral("frxDBDataset4"), 2);
        QCOMPARE(expression.evaluate(c), QVariant(50.0));
        c.currentRows.insert(QStringLiteral("frxDBDataset4"), 3);
        QCOMPARE(expression.evaluate(c), QVariant(0.0));
    }

    void rejects_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Positions are 1-based and point one past the end when the input runs out: "1 +" has
        // three characters, so position 4.
        QTest::newRow("empty") << ""
                               << "表达式不完整（位置 1）";
        QTest::newRow("dangling operator") << "1 +"
                                           << "表达式不完整（位置 4）";
        QTest::newRow("unclosed sum") << "SUM(1"
                                      << "SUM 缺少“)”（位置 6）";
        QTest::newRow("unclosed angle") << "<frxDBDataset4.\"str3\""
                                        << "字段引用缺少“>”（位置 22）";
        // Position 16 is just after the opening quote, which stands at 15.
        QTest::newRow("unclosed quote") << "frxDBDataset4.\"str3"
                                        << "字段名缺少结束的引号（位置 16）";
        QTest::newRow("unknown name") << "Pages"
                                      << "未知的名称 Pages（位置 6）";
        // Position 3 is the second number, which the parser cannot use.
        QTest::newRow("two numbers") << "1 2"
                                     << "多余的内容 2（位置 3）";
        QTest::newRow("stray character") << "1 + ?"
                                         << "无法识别的字符 ?（位置 5）";
        const QString tooDeep = QStringLiteral("表达式嵌套超过 100 层（位置 %1）");
        // The reported position stays 101 however long the input grows, so the parser stops at the
        // bound instead of descending through all 100000 levels.
        QTest::newRow("nesting past the bound")
            << QString(100, QLatin1Char('(')) + QStringLiteral("1") + QString(100, QLatin1Char(')'))
            << tooDeep.arg(101);
        QTest::newRow("deep parentheses")
            << QString(100000, QLatin1Char('(')) + QStringLiteral("1") + QString(100000, QLatin1Char(')'))
            << tooDeep.arg(101);
        QTest::newRow("long unary chain")
            << QString(100000, QLatin1Char('-')) + QStringLiteral("1") << tooDeep.arg(101);
        // Each "SUM(" takes four characters, so 100 of them fill positions 1 to 400 and position
        // 401 starts the level past the bound.
        QTest::newRow("deep SUM") << QStringLiteral("SUM(").repeated(1000) + QStringLiteral("1") +
                                         QString(1000, QLatin1Char(')'))
                                  << tooDeep.arg(401);
        // A 1 followed by 400 zeros exceeds the range of a double; the text is 401 characters
        // long, so the position is 402.
        const QString huge = QStringLiteral("1") + QString(400, QLatin1Char('0'));
        QTest::newRow("number beyond a double")
            << huge << QStringLiteral("数字 %1 无效（位置 402）").arg(huge);
    }

    void rejects()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QString error;
        QVERIFY(!ReportExpression::parse(text, &error).isValid());
        QCOMPARE(error, message);
    }

    // Only a text with the page count needs the second layout pass.
    void knowsWhenItNeedsThePageCount()
    {
        const ReportExpression expression = ReportExpression::parse(
            QStringLiteral("SUM(<frxDBDataset2.\"ye\">) + (1 - TotalPages#)"), nullptr);
        QVERIFY(expression.usesTotalPages());
        QVERIFY(!ReportExpression::parse(QStringLiteral("Page#"), nullptr).usesTotalPages());
    }

    // A text made of a single expression also hands back its raw value; mixed or plain text leaves
    // the value invalid, and source() always returns the text unchanged.
    void textsEvaluate_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("page numbers") << "第 [Page#] 页 共 [TotalPages#] 页"
                                      << ""
                                      << "第 3 页 共 7 页" << QVariant();
        QTest::newRow("label and sum") << "合计：[SUM(<frxDBDataset4.\"str3\">)]"
                                       << "%2.2m"
                                       << "合计：￥30.50" << QVariant();
        // 100 - 10.5 = 89.5, printed as money and kept as the number 89.5.
        QTest::newRow("one expression keeps its value")
            << "[<frxDBDataset4.\"str4\"> - <frxDBDataset4.\"str3\">]"
            << "%2.2m"
            << "￥89.50" << QVariant(89.5);
        QTest::newRow("text field") << "[frxDBDataset4.\"str2\"]"
                                    << "%2.2m"
                                    << "1日" << QVariant(QStringLiteral("1日"));
        // "[[" writes a literal "[", the following "]" is plain text, and Line# reads 2 from the
        // context.
        QTest::newRow("escaped bracket") << "[[备注] [Line#]"
                                         << ""
                                         << "[备注] 2" << QVariant();
        // A "]" inside a quoted field name does not close the bracket; the unknown field prints
        // nothing, leaving only "x".
        QTest::newRow("bracket inside a field name") << "[<frxDBDataset4.\"a]b\">]x"
                                                     << ""
                                                     << "x" << QVariant();
        QTest::newRow("plain") << "合计："
                               << "%2.2m"
                               << "合计：" << QVariant();
    }

    void textsEvaluate()
    {
        QFETCH(QString, source);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QFETCH(QVariant, value);
        ReportTextTemplate text;
        QString error;
        QVERIFY2(ReportTextTemplate::parse(source, &text, &error), qPrintable(error));
        ReportFormat displayFormat;
        QVERIFY(ReportFormat::parse(format, &displayFormat));
        QVariant result;
        QCOMPARE(text.evaluate(context(), displayFormat, &result), expected);
        QCOMPARE(result, value);
        QCOMPARE(text.source(), source);
    }

    // An unmatched "[" quotes the whole text, while an expression error quotes the bracketed
    // expression with the position counted inside it: after "SUM(" that is 5.
    void textErrorsNameTheExpression()
    {
        ReportTextTemplate text;
        QString error;
        QVERIFY(!ReportTextTemplate::parse(QStringLiteral("第 [Page# 页"), &text, &error));
        QCOMPARE(error, QStringLiteral("“[”没有对应的“]”：第 [Page# 页"));
        QVERIFY(!ReportTextTemplate::parse(QStringLiteral("合计 [SUM(]"), &text, &error));
        QCOMPARE(error, QStringLiteral("表达式 [SUM(] 有错误：表达式不完整（位置 5）"));
        // A long expression is named by its start.
        const QString deep =
            QString(500, QLatin1Char('(')) + QStringLiteral("1") + QString(500, QLatin1Char(')'));
        // The expression is 1001 characters, so the message quotes only its first 60 characters
        // followed by an ellipsis.
        QVERIFY(!ReportTextTemplate::parse(QStringLiteral("[%1]").arg(deep), &text, &error));
        QCOMPARE(error, QStringLiteral("表达式 [%1…] 有错误：表达式嵌套超过 100 层（位置 101）")
                            .arg(QString(60, QLatin1Char('('))));
    }

    void literalTextIsNeverEvaluated()
    {
        // literal() keeps the brackets as text and never evaluates them, so no value is returned.
        const ReportTextTemplate title =
            ReportTextTemplate::literal(QStringLiteral("[家](全部人员 2015年3月)日报表"));
        QVariant value;
        QCOMPARE(title.evaluate(context(), ReportFormat(), &value),
                 QStringLiteral("[家](全部人员 2015年3月)日报表"));
        QVERIFY(!value.isValid());
    }
};

// The .moc include is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(ReportExpressionTest)
#include "tst_report_expression.moc"
