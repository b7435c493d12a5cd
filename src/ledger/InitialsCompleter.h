#pragma once

#include <QObject>

class QComboBox;
class QCompleter;
class QStringListModel;

// Finds the values of a field's drop-down by the initials of their pinyin: typing "zs" offers
// 张三 in a list under the field; Enter or Tab takes the first offer (or the one chosen with the
// arrow keys), Tab then goes on to the next field. Values that begin with the typed text are
// left to the field's own completion, so Latin typing works as before.
class InitialsCompleter : public QObject
{
    Q_OBJECT
public:
    explicit InitialsCompleter(QComboBox* box, QObject* parent = nullptr);

    // The values the typed letters find by their initials, in the drop-down's order.
    static QStringList matches(const QStringList& values, const QString& typed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void offer(const QString& typed);
    void take(const QString& value);

    QComboBox* m_box;
    QCompleter* m_completer;
    QStringListModel* m_offers;
};
