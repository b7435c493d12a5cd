/*
 * Keeps the fixed description of the five lookup lists in one table built on first use. From it,
 * it derives the reserved-key check and the messages that name a list.
 */
#include "ledger/LookupListInfo.h"

#include "ledger/store/LookupListStore.h"

#include <array>

const LookupListInfo& LookupListInfo::of(int index)
{
    // Entries follow LookupListInfo::Index in order, because of() reads by position. The items
    // entry has an empty fixed key.
    static const std::array<LookupListInfo, Count> lists = {{
        {QStringLiteral("RzListBox1"), QStringLiteral("人员"), QStringLiteral("人员"),
         LookupListStore::peopleKey(), QStringLiteral("删除全部人员"), QStringLiteral("拷贝其它帐套的人员"),
         QStringLiteral("你输入的是新人员，请先保存")},
        {QStringLiteral("RzListBox2"), QStringLiteral("收支方式"), QStringLiteral("方式"),
         LookupListStore::methodsKey(), QStringLiteral("删除全部支付方式"),
         QStringLiteral("拷贝其它帐套的支付方式"), QStringLiteral("你输入的是新方式，请先保存")},
        {QStringLiteral("RzListBox3"), QStringLiteral("类别"), QStringLiteral("类别"),
         LookupListStore::categoriesKey(), QStringLiteral("删除全部类别"),
         QStringLiteral("拷贝其它帐套的类别/项目"), QStringLiteral("你输入的是新类别，请先保存")},
        {QStringLiteral("RzListBox4"), QStringLiteral("项目"), QStringLiteral("项目"), QString(),
         QStringLiteral("删除全部项目"), QStringLiteral("拷贝其它帐套的项目"),
         QStringLiteral("你输入的是新项目，请先保存")},
        {QStringLiteral("RzListBox5"), QStringLiteral("备注"), QStringLiteral("备注"),
         LookupListStore::notesKey(), QStringLiteral("删除全部备注"), QStringLiteral("拷贝其它帐套的备注"),
         QString()},
    }};
    // at() throws std::out_of_range for an index outside 0 to Count-1.
    return lists.at(std::size_t(index));
}

QString LookupListInfo::reservedKey(int index, const QString& value)
{
    for (int list : {People, Methods, Categories, Notes}) {
        const QString& key = of(list).fixedKey;
        // For people only the people key is checked. For a category, each of the four keys is
        // compared, and the returned key is spelled as stored, not as typed.
        if ((list == index || index == Categories) && value.compare(key, Qt::CaseInsensitive) == 0)
            return key;
    }
    return {};
}

QString LookupListInfo::reservedMessage(int index, const QString& key)
{
    return of(index).fieldLabel + QStringLiteral("不能为[") + key + QLatin1Char(']');
}
