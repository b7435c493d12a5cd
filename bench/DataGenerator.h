#pragma once

#include <QString>
#include <cstdint>

// Writes a realistic ledger into a new file60.dat, reproducibly from a seed:
// ten account books over eight years, people, payment methods, categories with
// items, notes, both signs, several records a day, the lookup lists that go with
// them and budget lines for every month of every book, with the restrictions the budget
// windows store (empty for 全部, or a person, method, category, item and their combinations).
struct GeneratorOptions
{
    QString path;
    qint64 records = 1000000;
    std::uint64_t seed = 20261213;
    int books = 10;
    int years = 8;
    int lastYear = 2026;
    int budgetLinesPerMonth = 50;
};

struct GeneratedFacts
{
    QString firstBookName;
    int firstBookId = 0;
    QString busiestCategory;
};

bool generateLedger(const GeneratorOptions& options, GeneratedFacts* facts, QString* error);
