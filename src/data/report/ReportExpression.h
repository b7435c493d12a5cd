#pragma once

#include "data/report/ReportContext.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

// The small expression language inside the brackets of a text object:
//   numbers, field references (frxDBDataset4."str3" or <frxDBDataset4."str3">),
//   + - * / (also × ÷), parentheses, unary minus, SUM(expression), Page#, TotalPages#, Line#.
// A lone field reference yields the field's raw value (text stays text); arithmetic yields a
// double, with empty fields read as 0 and a division by zero giving an empty value.
class ReportExpression
{
public:
    ReportExpression() = default;

    // An invalid expression with *error set when the text does not parse.
    static ReportExpression parse(const QString& text, QString* error);

    bool isValid() const { return m_root != nullptr; }
    QVariant evaluate(const ReportContext& context) const;
    bool usesTotalPages() const;

    struct Node;

private:
    explicit ReportExpression(std::shared_ptr<const Node> root) : m_root(std::move(root)) {}

    std::shared_ptr<const Node> m_root;
};
