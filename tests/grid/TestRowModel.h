#pragma once

#include "data/RowModel.h"

// A row model for grid tests: fields by name, rows held as value lists, and the
// changes a real model makes (reset, rows added and removed, a value changed).
class TestRowModel : public RowModel
{
    Q_OBJECT
public:
    explicit TestRowModel(const QStringList& fields, QObject* parent = nullptr);

    QStringList fieldNames() const override { return m_fields; }
    QVariant value(int row, int field) const override;
    int rowCount(const QModelIndex& parent = {}) const override;

    void setRows(const QList<QVariantList>& rows);
    void appendRow(const QVariantList& row);
    void removeRowAt(int row);
    void setValue(int row, const QString& field, const QVariant& value);
    // Changes a value without telling any view, as a model refreshed behind the grid's back.
    void setValueQuietly(int row, const QString& field, const QVariant& value);

private:
    QStringList m_fields;
    QList<QVariantList> m_rows;
};
