/*
 * Presents a RowModel as a flat table whose columns are the declared GridColumns. setSource and
 * setColumns reset the model and resolve each column's field to a source field index, through
 * which displayText, textColor and rawValue read the source. Source changes are forwarded as
 * matching signals on the same row numbers, so views of this model stay in step. Lookup columns
 * keep one text-keyed hash per column, rebuilt by rebuildLookup whenever setColumns or setLookup
 * changes them.
 */
#include "data/grid/GridTableModel.h"

void GridTableModel::setSource(RowModel* source)
{
    beginResetModel();
    // The old source's connections are dropped before the new source is wired, so its signals no
    // longer reach this model; all of it happens inside one reset, so views never see columns
    // mapped to the wrong source.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source)
        connectSource();
    resolveFields();
    endResetModel();
}

void GridTableModel::connectSource()
{
    RowModel* source = m_source;
    // Only top-level rows are forwarded, and the parents in the source's signals are ignored. A
    // source reset resolves the field indexes again before it ends, since the source's fields may
    // have changed.
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, &GridTableModel::beginResetModel);
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
        resolveFields();
        endResetModel();
    });
    // A reordering of the source rows is passed on as a reset: rows map one to one, by number.
    connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, &GridTableModel::beginResetModel);
    connect(source, &QAbstractItemModel::layoutChanged, this, &GridTableModel::endResetModel);
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) { beginInsertRows({}, first, last); });
    connect(source, &QAbstractItemModel::rowsInserted, this, &GridTableModel::endInsertRows);
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { beginRemoveRows({}, first, last); });
    connect(source, &QAbstractItemModel::rowsRemoved, this, &GridTableModel::endRemoveRows);
    connect(source, &QAbstractItemModel::rowsAboutToBeMoved, this,
            [this](const QModelIndex&, int first, int last, const QModelIndex&, int destination) {
                beginMoveRows({}, first, last, {}, destination);
            });
    connect(source, &QAbstractItemModel::rowsMoved, this, &GridTableModel::endMoveRows);
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                // A changed source row may feed any column, so the whole rows are announced across
                // all columns and the roles are dropped; with no columns there is no valid last
                // column to name.
                if (!m_columns.isEmpty())
                    emit dataChanged(index(topLeft.row(), 0), index(bottomRight.row(), columnCount() - 1));
            });
    // When the source is destroyed, the model resets and resolves its columns again, so views
    // query it afresh.
    connect(source, &QObject::destroyed, this, [this] {
        beginResetModel();
        resolveFields();
        endResetModel();
    });
}

void GridTableModel::setColumns(const QList<GridColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    // One lookup hash per column, kept at the same index as m_columns.
    m_lookups = QList<QHash<QString, QString>>(columns.size());
    for (int c = 0; c < columns.size(); ++c)
        rebuildLookup(c);
    resolveFields();
    endResetModel();
}

void GridTableModel::resolveFields()
{
    m_fieldIndexes.clear();
    for (const GridColumn& column : std::as_const(m_columns))
        m_fieldIndexes.append(m_source ? m_source->fieldIndex(column.field) : -1);
}

int GridTableModel::columnOf(const QString& field) const
{
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns.at(c).field == field)
            return c;
    }
    return -1;
}

bool GridTableModel::setLookup(const QString& field, const QVariantList& keys, const QStringList& names)
{
    const int column = columnOf(field);
    // An unknown field changes nothing and returns false.
    if (column < 0)
        return false;
    GridColumn& declared = m_columns[column];
    declared.lookup = true;
    declared.lookupKeys = keys;
    declared.lookupNames = names;
    rebuildLookup(column);
    // Only the column's display text changes, so only that column and role are announced.
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::DisplayRole});
    return true;
}

void GridTableModel::rebuildLookup(int column)
{
    const GridColumn& declared = m_columns.at(column);
    QHash<QString, QString>& names = m_lookups[column];
    names.clear();
    // Entries past the shorter of the two lists are ignored. Walking backwards lets earlier
    // entries overwrite later ones: keys 1, 2, 1 with names A, B, C leave 1 mapped to A.
    const qsizetype count = qMin(declared.lookupKeys.size(), declared.lookupNames.size());
    // The first entry of a key wins, as a search through the key list would find it.
    for (qsizetype i = count - 1; i >= 0; --i)
        names.insert(formatGridValue(declared.lookupKeys.at(i), GridFormat::Text),
                     declared.lookupNames.at(i));
}

void GridTableModel::setCellColor(GridCellColor cellColor)
{
    m_cellColor = std::move(cellColor);
    // Only ForegroundRole changes, and an empty model announces nothing.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::ForegroundRole});
}

QVariant GridTableModel::rawValue(int row, int column) const
{
    const int field = m_fieldIndexes.value(column, -1);
    if (!m_source || field < 0)
        return {};
    return m_source->value(row, field);
}

QString GridTableModel::displayText(int row, int column) const
{
    const QVariant value = rawValue(row, column);
    const GridColumn& declared = m_columns.at(column);
    if (declared.lookup) {
        const QString key = formatGridValue(value, GridFormat::Text);
        const auto found = m_lookups.at(column).constFind(key);
        // A key with no entry shows as its own text.
        return found != m_lookups.at(column).constEnd() ? found.value() : key;
    }
    return formatGridValue(value, declared.format);
}

QColor GridTableModel::textColor(int row, int column) const
{
    return m_cellColor ? m_cellColor(row, m_columns.at(column).field) : QColor();
}

int GridTableModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent has no children, and without a source there are no rows.
    return parent.isValid() || !m_source ? 0 : m_source->rowCount();
}

int GridTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_columns.at(index.column()).effectiveAlignment());
    case Qt::ForegroundRole: {
        const QColor color = textColor(index.row(), index.column());
        return color.isValid() ? QVariant(color) : QVariant();
    }
    // The unformatted source value stays reachable through RawValueRole.
    case RowModel::RawValueRole:
        return rawValue(index.row(), index.column());
    default:
        return {};
    }
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole)
            return section + 1;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    }
    if (section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns.at(section).title;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}
