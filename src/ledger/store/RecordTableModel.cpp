/*
 * Holds the loaded records in a vector and serves them as a flat table through Qt's item-model
 * interface. Each way a record comes in calls computeRecordFields before any view can read it:
 * setRecords, appendRecord, appendRecords and replaceRecord. value and sum pick a field through
 * the field enum. Every change to the vector is wrapped in the matching reset, insert or remove
 * notifications, or followed by dataChanged.
 */
#include "ledger/store/RecordTableModel.h"

#include <iterator>

namespace {

QVariant optionalValue(const std::optional<double>& v)
{
    // An empty optional becomes an invalid QVariant, so a field without a value reads as no value
    // instead of 0.
    return v ? QVariant(*v) : QVariant();
}

} // namespace

QStringList RecordTableModel::fieldNames() const
{
    // The names are listed in the same order as the cases of value().
    static const QStringList names = {
        QStringLiteral("id"),       QStringLiteral("zhangtao"), QStringLiteral("datee"),
        QStringLiteral("people"),   QStringLiteral("fangshi"),  QStringLiteral("leibie"),
        QStringLiteral("xiang"),    QStringLiteral("szflag"),   QStringLiteral("jine"),
        QStringLiteral("shuliang"), QStringLiteral("zongjia"),  QStringLiteral("beizhu"),
        QStringLiteral("shouru"),   QStringLiteral("zhichu"),   QStringLiteral("z"),
        QStringLiteral("zjia"),
    };
    return names;
}

QVariant RecordTableModel::value(int row, int field) const
{
    // A row out of range gives an invalid QVariant instead of indexing past the vector.
    if (row < 0 || row >= rowCount())
        return {};
    const Record& r = m_records[std::size_t(row)];
    switch (field) {
    case Id:
        return r.id;
    case Zhangtao:
        return r.zhangtao;
    case Datee:
        return r.datee;
    case People:
        return r.people;
    case Fangshi:
        return r.fangshi;
    case Leibie:
        return r.leibie;
    case Xiang:
        return r.xiang;
    case Szflag:
        return r.szflag;
    case Jine:
        return r.jine;
    case Shuliang:
        return r.shuliang;
    case Zongjia:
        return r.zongjia;
    case Beizhu:
        return r.beizhu;
    case Shouru:
        return optionalValue(r.shouru);
    case Zhichu:
        return optionalValue(r.zhichu);
    case Z:
        return optionalValue(r.z);
    case Zjia:
        return r.zjia;
    default:
        return {};
    }
}

double RecordTableModel::sum(int field) const
{
    double total = 0;
    // Missing shouru, zhichu and z values count as 0; for example, records with shouru 10 and none
    // give 10. A field without a sum case, such as a text field, gives 0.
    switch (field) {
    case Jine:
        for (const Record& r : m_records)
            total += r.jine;
        break;
    case Shuliang:
        for (const Record& r : m_records)
            total += r.shuliang;
        break;
    case Zongjia:
        for (const Record& r : m_records)
            total += r.zongjia;
        break;
    case Shouru:
        for (const Record& r : m_records)
            total += r.shouru.value_or(0);
        break;
    case Zhichu:
        for (const Record& r : m_records)
            total += r.zhichu.value_or(0);
        break;
    case Z:
        for (const Record& r : m_records)
            total += r.z.value_or(0);
        break;
    case Zjia:
        for (const Record& r : m_records)
            total += r.zjia;
        break;
    default:
        break;
    }
    return total;
}

int RecordTableModel::rowCount(const QModelIndex& parent) const
{
    // Child indexes have no rows because the model is flat.
    return parent.isValid() ? 0 : int(m_records.size());
}

bool RecordTableModel::removeRows(int row, int count, const QModelIndex& parent)
{
    // A range that runs past the end is refused as a whole; for example, with 5 rows, row 3 with
    // count 3 is refused.
    if (parent.isValid() || count <= 0 || row < 0 || row + count > rowCount())
        return false;
    // Views are told before the erase, and the last removed row is row + count - 1.
    beginRemoveRows({}, row, row + count - 1);
    m_records.erase(m_records.begin() + row, m_records.begin() + row + count);
    endRemoveRows();
    return true;
}

void RecordTableModel::setRecords(std::vector<Record> records)
{
    // The whole vector is replaced, so a model reset is used instead of row notifications.
    beginResetModel();
    m_records = std::move(records);
    for (Record& r : m_records)
        computeRecordFields(r);
    endResetModel();
}

void RecordTableModel::appendRecord(Record record)
{
    // The fields are computed before beginInsertRows, so the row is already complete when views
    // are told about it.
    computeRecordFields(record);
    const int row = rowCount();
    beginInsertRows({}, row, row);
    m_records.push_back(std::move(record));
    endInsertRows();
}

void RecordTableModel::appendRecords(std::vector<Record> records)
{
    // An empty list returns early, because it would otherwise give a last row lower than the
    // first.
    if (records.empty())
        return;
    for (Record& r : records)
        computeRecordFields(r);
    const int first = rowCount();
    beginInsertRows({}, first, first + int(records.size()) - 1);
    // Move iterators move each record into place instead of copying it.
    m_records.insert(m_records.end(), std::make_move_iterator(records.begin()),
                     std::make_move_iterator(records.end()));
    endInsertRows();
}

void RecordTableModel::replaceRecord(int row, Record record)
{
    if (row < 0 || row >= rowCount())
        return;
    computeRecordFields(record);
    m_records[std::size_t(row)] = std::move(record);
    // Every column of the row, from 0 to FieldCount - 1, is reported as changed.
    emit dataChanged(index(row, 0), index(row, FieldCount - 1));
}

int RecordTableModel::rowOfId(qint64 id) const
{
    // A linear scan returns the first row with the id, or -1 when no loaded record has it.
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        if (m_records[i].id == id)
            return int(i);
    }
    return -1;
}
