#pragma once

#include <QString>
#include <QStringList>
#include <array>

class Settings;

// The ledger's four sort keys as the sort panel shows them (a field caption and a direction
// caption each) and the order clause they give. Captions map to columns through a fixed
// table, so nothing the boxes or the settings hold ever reaches a statement as text.
// Keys are indexed 0 to 3, left to right; their settings are order_str1..4 and order1..4.
class SortSpec
{
public:
    static constexpr int keyCount = 4;

    struct Key
    {
        QString field;
        QString direction = ascending();
    };

    static QString ascending() { return QStringLiteral("升序"); }
    static QString descending() { return QStringLiteral("降序"); }
    // Items of a field box: the empty text (no key) first, then the captions.
    static QStringList fieldCaptions();
    // Items of a direction box.
    static QStringList directionCaptions() { return {ascending(), descending()}; }
    // The column a caption sorts by; empty for the empty text and for anything unknown.
    static QString columnOf(const QString& caption);
    static QString fieldSettingKey(int index);
    static QString directionSettingKey(int index);

    // The order after the panel's reset: 日期 ascending, the other keys empty.
    static SortSpec defaults();

    const Key& key(int index) const { return m_keys.at(index); }
    void setField(int index, const QString& caption);
    void setDirection(int index, const QString& direction);

    // " order by " and the terms of the keys with a known field joined by ",", or empty.
    QString clause() const;

    // Takes the stored texts as they are; a text that is no item simply adds no term.
    void load(const Settings& settings);
    bool saveField(Settings& settings, int index) const;
    bool saveDirection(Settings& settings, int index) const;
    // Writes the eight settings in the order order_str1, order1, ..., order_str4, order4.
    bool saveAll(Settings& settings) const;
    // The panel's 重设: back to defaults() and every setting written.
    bool reset(Settings& settings);

private:
    std::array<Key, keyCount> m_keys;
};
