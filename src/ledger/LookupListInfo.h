#pragma once

#include <QString>

// What the record windows need to know of each of their five lookup lists: the list box's
// objectName (looked up by name at run time), captions, the fixed list key of table leibie
// (empty for the items, whose key is their category's name) and the messages that name the list.
struct LookupListInfo
{
    enum Index
    {
        People,
        Methods,
        Categories,
        Items,
        Notes,
        Count
    };

    QString listBoxName;
    QString groupTitle;
    QString fieldLabel;
    QString fixedKey;
    QString deleteAllCaption;
    QString copyCaption;
    // "你输入的是新人员，请先保存" and its kin; empty for the notes, which may stay unlisted.
    QString unlistedMessage;

    static const LookupListInfo& of(int index);

    // The list key that a value of list index must not be, or empty when the value may be stored:
    // a list's own key, and for a category any of the four fixed keys, since its items (keyed by
    // its name) would otherwise mix with that list. Letter case is ignored, as the database does.
    static QString reservedKey(int index, const QString& value);
    // "人员不能为[people]" and its kin.
    static QString reservedMessage(int index, const QString& key);
};
