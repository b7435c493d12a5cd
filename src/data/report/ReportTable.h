#pragma once

#include "data/RowModel.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

// Rows computed for a report and kept only in memory (the scratch rows of the daily, monthly,
// yearly and summary reports): field names and rows of raw values, handed to a report by name.
class ReportTable : public RowModel
{
    Q_OBJECT
public:
    explicit ReportTable(const QStringList& fields, QObject* parent = nullptr);

    QStringList fieldNames() const override { return m_fields; }
    QVariant value(int row, int field) const override;
    int rowCount(const QModelIndex& parent = {}) const override;

    // Values in field order; missing trailing values are empty.
    void appendRow(const QVariantList& values);
    void clear();

private:
    QStringList m_fields;
    QList<QVariantList> m_rows;
};
