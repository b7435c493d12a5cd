/*
 * Turns the sort panel's four keys into an order clause and keeps them in the settings. Each key
 * holds a field caption and a direction caption. clause() looks each field caption up in the fixed
 * caption-to-column table and drops keys whose caption is empty or unknown, so only column names
 * from that table are ever joined into text. load() copies the stored texts as they are, the save
 * methods write them back one key or all at once, and reset() swaps in defaults() before writing.
 */
#include "ledger/store/SortSpec.h"

#include "data/Settings.h"

namespace {

// Pairs the caption a field box shows with the column it sorts by; both point at string literals
// in the table below.
struct SortColumn
{
    const char* caption;
    const char* column;
};

// The only texts that ever become part of an order clause.
constexpr SortColumn sortColumns[] = {
    {"帐套", "zhangtao"}, {"日期", "datee"}, {"人员", "people"}, {"支付方式", "fangshi"},
    {"类别", "leibie"},   {"项目", "xiang"}, {"标记", "szflag"}, {"单价", "jine"},
    {"数量", "shuliang"}, {"总价", "zjia"},  {"备注", "beizhu"},
};

// Guards every indexed write and save, so an index outside 0 to keyCount-1 never reaches m_keys.
bool validIndex(int index)
{
    return index >= 0 && index < SortSpec::keyCount;
}

} // namespace

QStringList SortSpec::fieldCaptions()
{
    // Starts with one empty item so a box can show no key; the eleven captions follow in table
    // order, giving twelve items.
    QStringList captions{QString()};
    for (const SortColumn& c : sortColumns)
        captions.append(QString::fromUtf8(c.caption));
    return captions;
}

QString SortSpec::columnOf(const QString& caption)
{
    // Most keys are empty; every load asks, so skip the table for them.
    if (caption.isEmpty())
        return {};
    // A linear scan with exact comparison, so a caption with extra spaces maps to no column.
    for (const SortColumn& c : sortColumns) {
        if (caption == QString::fromUtf8(c.caption))
            return QString::fromLatin1(c.column);
    }
    return {};
}

QString SortSpec::fieldSettingKey(int index)
{
    return QStringLiteral("order_str%1").arg(index + 1);
}

QString SortSpec::directionSettingKey(int index)
{
    return QStringLiteral("order%1").arg(index + 1);
}

SortSpec SortSpec::defaults()
{
    SortSpec spec;
    spec.setField(0, QStringLiteral("日期"));
    return spec;
}

void SortSpec::setField(int index, const QString& caption)
{
    if (validIndex(index))
        m_keys[index].field = caption;
}

void SortSpec::setDirection(int index, const QString& direction)
{
    if (validIndex(index))
        m_keys[index].direction = direction;
}

QString SortSpec::clause() const
{
    QStringList terms;
    for (const Key& key : m_keys) {
        const QString column = columnOf(key.field);
        if (column.isEmpty())
            continue;
        // A direction box without a selection writes no direction, leaving the engine's ascending order.
        QString term = column + QLatin1Char(' ');
        // For example, keys 日期/降序 and 总价 with an empty direction give " order by datee DESC,zjia
        // ".
        if (key.direction == ascending())
            term += QStringLiteral("ASC");
        else if (key.direction == descending())
            term += QStringLiteral("DESC");
        terms.append(term);
    }
    return terms.isEmpty() ? QString() : QStringLiteral(" order by ") + terms.join(QLatin1Char(','));
}

void SortSpec::load(const Settings& settings)
{
    for (int i = 0; i < keyCount; ++i) {
        m_keys[i].field = settings.value(fieldSettingKey(i));
        m_keys[i].direction = settings.value(directionSettingKey(i));
    }
}

bool SortSpec::saveField(Settings& settings, int index) const
{
    return validIndex(index) && settings.setValue(fieldSettingKey(index), m_keys[index].field);
}

bool SortSpec::saveDirection(Settings& settings, int index) const
{
    return validIndex(index) && settings.setValue(directionSettingKey(index), m_keys[index].direction);
}

bool SortSpec::saveAll(Settings& settings) const
{
    bool ok = true;
    for (int i = 0; i < keyCount; ++i) {
        // The save call comes first in each expression, so one failure does not short-circuit the
        // remaining writes; ok only remembers it.
        ok = saveField(settings, i) && ok;
        ok = saveDirection(settings, i) && ok;
    }
    return ok;
}

bool SortSpec::reset(Settings& settings)
{
    *this = defaults();
    return saveAll(settings);
}
