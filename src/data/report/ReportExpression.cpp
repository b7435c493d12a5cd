/*
 * Parses a report expression by recursive descent into a tree of shared, immutable nodes and
 * evaluates that tree against a ReportContext. parseSum is the entry: sums hold products, products
 * hold unary operands, and those hold numbers, fields, page counters, SUM calls or parenthesised
 * sums, so * and / bind tighter than + and -. A Cursor carries the position, the first error and
 * the nesting depth through every parse function. Evaluation walks the tree reading fields at the
 * context's current rows, and SUM evaluates its operand once per scope row on a copied context.
 */
#include "data/report/ReportExpression.h"

#include <cmath>
#include <utility>

struct ReportExpression::Node
{
    enum class Kind
    {
        Number,
        Field,
        Page,
        TotalPages,
        Line,
        Negate,
        Chain,
        Sum
    };
    enum class Operation
    {
        Add,
        Subtract,
        Multiply,
        Divide
    };

    Kind kind = Kind::Number;
    // Read only by Number nodes; a default node is the number 0.
    double number = 0;
    // A Field node's dataset and field name; the field is matched case-insensitively when
    // evaluated.
    QString dataset;
    QString field;
    // The operand of Negate and Sum, and the first operand of a Chain.
    std::shared_ptr<const Node> left;
    // A chain (a + b - c, a * b / c) is one node: left, then each operation with its operand in turn,
    // so a long sum neither deepens the tree nor the evaluation.
    QList<std::pair<Operation, std::shared_ptr<const Node>>> terms;
};

namespace {

using Node = ReportExpression::Node;
using NodePtr = std::shared_ptr<const Node>;

// Parentheses, SUM( ) and signs nest by recursion; beyond this depth the parse stops with an
// error instead of running out of stack. Real templates nest a few levels.
constexpr int MaxNesting = 100;

// Recursive descent over the text; the first error stops the parse.
struct Cursor
{
    // Borrowed; parse's text argument outlives the cursor because the cursor lives only inside
    // that call.
    const QString& text;
    // Index of the next unread character.
    qsizetype pos = 0;
    QString error;
    // How many Nesting guards are alive at this moment.
    int depth = 0;

    void skipBlanks()
    {
        while (pos < text.size() && text.at(pos).isSpace())
            ++pos;
    }
    // Skips blanks first, so blanks between tokens are ignored; the null QChar means end of text.
    QChar peek()
    {
        skipBlanks();
        return pos < text.size() ? text.at(pos) : QChar();
    }
    bool take(QChar c)
    {
        // Consumes the character only on a match, though blanks before it are skipped either way.
        if (peek() != c)
            return false;
        ++pos;
        return true;
    }
    NodePtr fail(const QString& message)
    {
        // Only the first failure is kept, with a 1-based position: failing at index 4 reports
        // position 5.
        if (error.isEmpty())
            error = QStringLiteral("%1（位置 %2）").arg(message).arg(pos + 1);
        return nullptr;
    }
};

// Declared ahead because parseNamed and parsePrimary need it for SUM( ) and parentheses.
NodePtr parseSum(Cursor& c);

// Used for Page, TotalPages, Line, Negate and Sum nodes; left is the operand of the last two.
NodePtr makeNode(Node::Kind kind, NodePtr left = nullptr)
{
    auto node = std::make_shared<Node>();
    node->kind = kind;
    node->left = std::move(left);
    return node;
}

// One level of recursion for as long as it lives.
class Nesting
{
public:
    explicit Nesting(Cursor& c) : m_cursor(c) { ++m_cursor.depth; }
    ~Nesting() { --m_cursor.depth; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
    // Checked after the increment, so the 101st live level fails.
    bool tooDeep() const { return m_cursor.depth > MaxNesting; }

private:
    Cursor& m_cursor;
};

// Reads operands separated by the operations that take(c) recognises into one chain node;
// a single operand stays itself, so a lone field keeps its raw value.
template <typename Operand, typename TakeOperation>
NodePtr parseChain(Cursor& c, Operand operand, TakeOperation take)
{
    NodePtr first = operand(c);
    if (!first)
        return nullptr;
    // Created only at the first operator, so a single operand comes back unchanged.
    std::shared_ptr<Node> chain;
    // Only an initial value; take sets it before each use.
    Node::Operation operation = Node::Operation::Add;
    while (take(c, &operation)) {
        NodePtr next = operand(c);
        if (!next)
            return nullptr;
        if (!chain) {
            chain = std::make_shared<Node>();
            chain->kind = Node::Kind::Chain;
            chain->left = first;
        }
        // Terms run left to right: "a*b/c" becomes left a, then (Multiply, b), (Divide, c),
        // evaluated as (a*b)/c.
        chain->terms.append({operation, next});
    }
    return chain ? NodePtr(chain) : first;
}

bool isNameChar(QChar ch)
{
    // Unicode letters count, so Chinese names read as names; '#' makes Page#, TotalPages# and
    // Line# one name.
    return ch.isLetterOrNumber() || ch == QLatin1Char('_') || ch == QLatin1Char('#');
}

// Returns an empty name without moving when the next character is not a name character.
QString readName(Cursor& c)
{
    c.skipBlanks();
    const qsizetype start = c.pos;
    while (c.pos < c.text.size() && isNameChar(c.text.at(c.pos)))
        ++c.pos;
    return c.text.mid(start, c.pos - start);
}

// After the dataset name and its dot: "field" or field.
NodePtr parseFieldName(Cursor& c, const QString& dataset)
{
    QString field;
    // A quoted name runs to the next quote verbatim, spaces and dots included; "" gives an empty
    // name and the error below.
    if (c.take(QLatin1Char('"'))) {
        const qsizetype end = c.text.indexOf(QLatin1Char('"'), c.pos);
        if (end < 0)
            return c.fail(QStringLiteral("字段名缺少结束的引号"));
        field = c.text.mid(c.pos, end - c.pos);
        c.pos = end + 1;
    } else {
        field = readName(c);
    }
    if (field.isEmpty())
        return c.fail(QStringLiteral("缺少字段名"));
    auto node = std::make_shared<Node>();
    node->kind = Node::Kind::Field;
    node->dataset = dataset;
    node->field = field;
    return node;
}

NodePtr parseNumber(Cursor& c)
{
    const qsizetype start = c.pos;
    while (c.pos < c.text.size() && (c.text.at(c.pos).isDigit() || c.text.at(c.pos) == QLatin1Char('.')))
        ++c.pos;
    bool ok = false;
    const double value = c.text.mid(start, c.pos - start).toDouble(&ok);
    // Rejects text that does not convert or a value that is not finite.
    if (!ok || !std::isfinite(value))
        return c.fail(QStringLiteral("数字 %1 无效").arg(c.text.mid(start, c.pos - start)));
    auto node = std::make_shared<Node>();
    node->number = value;
    return node;
}

NodePtr parseNamed(Cursor& c)
{
    // A name followed by a dot is always a dataset, checked before the keywords, which match in
    // any case ("page#" works).
    const QString name = readName(c);
    if (name.isEmpty())
        return c.fail(QStringLiteral("无法识别的字符 %1").arg(c.peek()));
    if (c.take(QLatin1Char('.')))
        return parseFieldName(c, name);
    if (name.compare(QLatin1String("Page#"), Qt::CaseInsensitive) == 0)
        return makeNode(Node::Kind::Page);
    if (name.compare(QLatin1String("TotalPages#"), Qt::CaseInsensitive) == 0)
        return makeNode(Node::Kind::TotalPages);
    if (name.compare(QLatin1String("Line#"), Qt::CaseInsensitive) == 0)
        return makeNode(Node::Kind::Line);
    // The operand is a full sum, so SUM(a.x * a.y) adds the product row by row.
    if (name.compare(QLatin1String("SUM"), Qt::CaseInsensitive) == 0) {
        if (!c.take(QLatin1Char('(')))
            return c.fail(QStringLiteral("SUM 后缺少“(”"));
        NodePtr inner = parseSum(c);
        if (!inner)
            return nullptr;
        if (!c.take(QLatin1Char(')')))
            return c.fail(QStringLiteral("SUM 缺少“)”"));
        return makeNode(Node::Kind::Sum, inner);
    }
    return c.fail(QStringLiteral("未知的名称 %1").arg(name));
}

NodePtr parsePrimary(Cursor& c)
{
    // Chosen by the first character: end of text, digit or dot, '(', '<', otherwise a name.
    const QChar ch = c.peek();
    if (ch.isNull())
        return c.fail(QStringLiteral("表达式不完整"));
    if (ch.isDigit() || ch == QLatin1Char('.'))
        return parseNumber(c);
    if (c.take(QLatin1Char('('))) {
        NodePtr inner = parseSum(c);
        // When inner failed, its error is already set and null passes up unchanged.
        if (inner && !c.take(QLatin1Char(')')))
            return c.fail(QStringLiteral("缺少“)”"));
        return inner;
    }
    if (c.take(QLatin1Char('<'))) {
        const QString dataset = readName(c);
        // The bracketed form needs a dataset name and a dot, as in <frxDBDataset4."str3">.
        if (dataset.isEmpty() || !c.take(QLatin1Char('.')))
            return c.fail(QStringLiteral("“<”后应是 数据集.\"字段\""));
        NodePtr field = parseFieldName(c, dataset);
        if (field && !c.take(QLatin1Char('>')))
            return c.fail(QStringLiteral("字段引用缺少“>”"));
        return field;
    }
    return parseNamed(c);
}

NodePtr parseUnary(Cursor& c)
{
    // One level per call; parentheses reach here again through parseSum and parseProduct, so each
    // bracket and each sign adds a level, and the destructor undoes it on every return.
    const Nesting nesting(c);
    if (nesting.tooDeep())
        return c.fail(QStringLiteral("表达式嵌套超过 %1 层").arg(MaxNesting));
    // The hyphen and the minus sign U+2212 both negate; "--5" nests two Negate nodes and gives 5,
    // and a leading '+' is dropped.
    if (c.take(QLatin1Char('-')) || c.take(QChar(0x2212))) {
        NodePtr operand = parseUnary(c);
        return operand ? makeNode(Node::Kind::Negate, operand) : nullptr;
    }
    if (c.take(QLatin1Char('+')))
        return parseUnary(c);
    return parsePrimary(c);
}

NodePtr parseProduct(Cursor& c)
{
    // The multiplication sign × (U+00D7) and division sign ÷ (U+00F7) are accepted as well.
    return parseChain(c, parseUnary, [](Cursor& cursor, Node::Operation* operation) {
        if (cursor.take(QLatin1Char('*')) || cursor.take(QChar(0x00D7)))
            *operation = Node::Operation::Multiply;
        else if (cursor.take(QLatin1Char('/')) || cursor.take(QChar(0x00F7)))
            *operation = Node::Operation::Divide;
        else
            return false;
        return true;
    });
}

NodePtr parseSum(Cursor& c)
{
    // "1 - -2": the '-' here is Subtract, the next one is read by parseUnary as Negate, giving 3.
    return parseChain(c, parseProduct, [](Cursor& cursor, Node::Operation* operation) {
        if (cursor.take(QLatin1Char('+')))
            *operation = Node::Operation::Add;
        else if (cursor.take(QLatin1Char('-')) || cursor.take(QChar(0x2212)))
            *operation = Node::Operation::Subtract;
        else
            return false;
        return true;
    });
}

// Empty when there are no datasets, the model is missing or deleted, the row is out of range or no
// field name matches; the first case-insensitive match wins.
QVariant fieldValue(const Node& node, const ReportContext& context)
{
    if (!context.datasets)
        return {};
    const RowModel* model = context.datasets->value(node.dataset);
    if (!model)
        return {};
    const QStringList names = model->fieldNames();
    // With no current row set for the dataset, row 0 is read.
    const int row = context.currentRows.value(node.dataset, 0);
    if (row < 0 || row >= model->rowCount())
        return {};
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(node.field, Qt::CaseInsensitive) == 0)
            return model->value(row, i);
    }
    return {};
}

// Depth-first, left before terms, each dataset once in first-seen order; fields inside nested SUMs
// are included.
void collectDatasets(const Node* node, QStringList* names)
{
    if (!node)
        return;
    if (node->kind == Node::Kind::Field && !names->contains(node->dataset))
        names->append(node->dataset);
    collectDatasets(node->left.get(), names);
    for (const auto& term : node->terms)
        collectDatasets(term.second.get(), names);
}

// Searches the whole tree, inside SUM operands too.
bool mentionsTotalPages(const Node* node)
{
    if (!node)
        return false;
    if (node->kind == Node::Kind::TotalPages || mentionsTotalPages(node->left.get()))
        return true;
    for (const auto& term : node->terms) {
        if (mentionsTotalPages(term.second.get()))
            return true;
    }
    return false;
}

QVariant evaluateNode(const Node& node, const ReportContext& context);

// An empty value and text that is not a number both read as 0.
double number(const NodePtr& node, const ReportContext& context)
{
    return evaluateNode(*node, context).toDouble();
}

// A division by zero gives an empty value, read as 0 by a further operation.
QVariant apply(Node::Operation operation, double left, double right)
{
    switch (operation) {
    case Node::Operation::Add:
        return left + right;
    case Node::Operation::Subtract:
        return left - right;
    case Node::Operation::Multiply:
        return left * right;
    case Node::Operation::Divide:
        return right == 0 ? QVariant() : QVariant(left / right);
    }
    return {};
}

// Sums the operand over the scope rows of the first dataset it reads.
QVariant sumOver(const Node& operand, const ReportContext& context)
{
    QStringList names;
    collectDatasets(&operand, &names);
    // An operand with no field, such as SUM(1), gives 0.
    if (names.isEmpty() || !context.datasets)
        return 0.0;
    const QString dataset = names.first();
    const RowModel* model = context.datasets->value(dataset);
    if (!model)
        return 0.0;
    QList<int> rows = context.scopeRows.value(dataset);
    if (!context.scopeRows.contains(dataset)) {
        for (int row = 0; row < model->rowCount(); ++row)
            rows.append(row);
    }
    // A copy, so the caller's current rows stay unchanged; fields of other datasets keep their
    // current rows on every pass.
    ReportContext rowContext = context;
    double total = 0;
    for (int row : std::as_const(rows)) {
        rowContext.currentRows.insert(dataset, row);
        // Non-numeric values add 0.
        total += evaluateNode(operand, rowContext).toDouble();
    }
    return total;
}

// Only Field returns a raw value that may be text; every other kind gives a number or an empty
// value.
QVariant evaluateNode(const Node& node, const ReportContext& context)
{
    switch (node.kind) {
    case Node::Kind::Number:
        return node.number;
    case Node::Kind::Field:
        return fieldValue(node, context);
    case Node::Kind::Page:
        return context.page;
    case Node::Kind::TotalPages:
        return context.totalPages;
    case Node::Kind::Line:
        return context.line;
    case Node::Kind::Negate:
        return -number(node.left, context);
    case Node::Kind::Chain: {
        // "1/0 + 2" parses as a chain whose left is the chain 1/0: that gives an empty value, read
        // as 0, so the result is 2.
        QVariant result = evaluateNode(*node.left, context);
        for (const auto& [operation, operand] : node.terms)
            result = apply(operation, result.toDouble(), number(operand, context));
        return result;
    }
    case Node::Kind::Sum:
        return sumOver(*node.left, context);
    }
    return {};
}

} // namespace

ReportExpression ReportExpression::parse(const QString& text, QString* error)
{
    // depth starts from its default of 0.
    Cursor cursor{text, 0, {}};
    NodePtr root = parseSum(cursor);
    // Leftover text fails: for "1 2" parseSum stops before "2", so the error quotes "2" at
    // position 3.
    if (root && !cursor.peek().isNull())
        root = cursor.fail(QStringLiteral("多余的内容 %1").arg(text.mid(cursor.pos)));
    if (!root) {
        if (error)
            *error = cursor.error;
        // The default expression is invalid; error is written only when a pointer is given.
        return {};
    }
    return ReportExpression(root);
}

QVariant ReportExpression::evaluate(const ReportContext& context) const
{
    // An invalid expression evaluates to an empty value.
    return m_root ? evaluateNode(*m_root, context) : QVariant();
}

bool ReportExpression::usesTotalPages() const
{
    return mentionsTotalPages(m_root.get());
}
