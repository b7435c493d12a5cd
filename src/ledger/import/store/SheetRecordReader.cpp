#include "ledger/import/store/SheetRecordReader.h"

#include "ledger/store/AmountLimits.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <cmath>

namespace {

enum Column
{
    DateColumn,
    PeopleColumn,
    MethodColumn,
    CategoryColumn,
    ItemColumn,
    SignColumn,
    PriceColumn,
    QuantityColumn,
    NoteColumn
};

QString columnCaption(int column)
{
    static const QStringList captions = {
        QStringLiteral("日期"), QStringLiteral("人员"), QStringLiteral("收支方式"),
        QStringLiteral("类别"), QStringLiteral("项目"), QStringLiteral("标记"),
        QStringLiteral("单价"), QStringLiteral("数量"), QStringLiteral("备注"),
    };
    return captions.at(column);
}

// "第5行G列（单价）" for the cell in sheet row 5, column G.
QString cellName(int rowNumber, int column)
{
    return QStringLiteral("第%1行%2列（%3）")
        .arg(rowNumber)
        .arg(QChar(QLatin1Char('A').unicode() + column))
        .arg(columnCaption(column));
}

QDate dateOfText(const QString& text)
{
    // A time of day after the date, as bank statements write it, belongs to no record field.
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    // The day text is what precedes the first space. Any text after it must read as a time such as
    // 9:05 or 9:05:30, or the whole cell is no date.
    const QString day = space < 0 ? text : text.left(space);
    if (space >= 0) {
        const QString time = text.mid(space + 1).trimmed();
        if (!QTime::fromString(time, QStringLiteral("H:mm:ss")).isValid() &&
            !QTime::fromString(time, QStringLiteral("H:mm")).isValid())
            return {};
    }
    // The formats are tried in turn. M and d take one or two digits, so month 5 may be written as
    // 5 or 05.
    for (const QString& format : {QStringLiteral("yyyy/M/d"), QStringLiteral("yyyy-M-d"),
                                  QStringLiteral("yyyy.M.d"), QStringLiteral("yyyy年M月d日")}) {
        const QDate date = QDate::fromString(day, format);
        if (date.isValid())
            return date;
    }
    return {};
}

bool readDate(const QVariant& cell, int rowNumber, QDate* date, QString* error)
{
    switch (cell.typeId()) {
    case QMetaType::QDate:
        *date = cell.toDate();
        break;
    case QMetaType::QDateTime:
        *date = cell.toDateTime().date();
        break;
    case QMetaType::QString:
        *date = dateOfText(cell.toString().trimmed());
        break;
    // A cell of any other type, a number included, is no date.
    default:
        *date = QDate();
        break;
    }
    if (date->isValid())
        return true;
    // cellText tells an empty cell from one with unreadable text, which chooses between the two
    // messages.
    const QString text = SheetRecordReader::cellText(cell);
    *error = text.isEmpty() ? cellName(rowNumber, DateColumn) + QStringLiteral("是空的")
                            : cellName(rowNumber, DateColumn) + QStringLiteral("“%1”不是日期").arg(text);
    return false;
}

bool readNumber(const QVariant& cell, int rowNumber, int column, double* number, QString* error)
{
    const QString text = SheetRecordReader::cellText(cell);
    if (text.isEmpty()) {
        *error = cellName(rowNumber, column) + QStringLiteral("是空的");
        return false;
    }
    bool ok = false;
    // Only Double and String cells can hold numbers; any other type leaves ok false and is
    // reported as not a number.
    if (cell.typeId() == QMetaType::Double) {
        *number = cell.toDouble();
        ok = true;
    } else if (cell.typeId() == QMetaType::QString) {
        // Plain digits only: "1,5" could mean one and a half or fifteen.
        QLocale plain = QLocale::c();
        // The C locale with RejectGroupSeparator accepts "1.5" but rejects "1,5" and "1,500".
        plain.setNumberOptions(QLocale::RejectGroupSeparator);
        *number = plain.toDouble(text, &ok);
    }
    // Infinite and NaN values are refused as well as unparsable text.
    if (!ok || !std::isfinite(*number)) {
        *error = cellName(rowNumber, column) + QStringLiteral("“%1”不是数字").arg(text);
        return false;
    }
    // The bound is exclusive: if wholeDigits were 8, 99999999.5 would pass and 100000000 would
    // fail, in either sign.
    if (std::fabs(*number) >= std::pow(10.0, AmountLimits::wholeDigits)) {
        *error = cellName(rowNumber, column) +
                 QStringLiteral("“%1”超过%2位整数").arg(text).arg(AmountLimits::wholeDigits);
        return false;
    }
    return true;
}

} // namespace

bool SheetRecordReader::isBlank(const SheetRow& row)
{
    // A row is blank when every cell's text is empty after trimming, so cells holding only spaces
    // count as blank.
    for (int column = 0; column < row.columnCount(); ++column) {
        if (!cellText(row.value(column)).isEmpty())
            return false;
    }
    return true;
}

QString SheetRecordReader::cellText(const QVariant& cell)
{
    switch (cell.typeId()) {
    case QMetaType::Double:
        // Gives the shortest text that reads back to the same double, without an exponent: 1.5
        // gives "1.5" and 3.0 gives "3".
        return QString::number(cell.toDouble(), 'f', QLocale::FloatingPointShortest);
    case QMetaType::QDate:
        return cell.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return cell.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QTime:
        return cell.toTime().toString(QStringLiteral("HH:mm:ss"));
    default:
        // Any other cell becomes trimmed text, and an empty cell gives an empty string.
        return cell.toString().trimmed();
    }
}

bool SheetRecordReader::read(const SheetRow& row, int rowNumber, int bookId, Record* record, QString* error)
{
    // The record is built in a local, so *record stays untouched when the row fails.
    Record r;
    r.zhangtao = bookId;
    // Checks run in the order date, sign, price, quantity, and only the first failure is reported.
    if (!readDate(row.value(DateColumn), rowNumber, &r.datee, error))
        return false;
    r.people = cellText(row.value(PeopleColumn));
    r.fangshi = cellText(row.value(MethodColumn));
    r.leibie = cellText(row.value(CategoryColumn));
    r.xiang = cellText(row.value(ItemColumn));
    r.szflag = cellText(row.value(SignColumn));
    // Another sign would count in no total of the ledger.
    if (r.szflag != QLatin1String("+") && r.szflag != QLatin1String("-")) {
        *error = cellName(rowNumber, SignColumn) + (r.szflag.isEmpty()
                                                        ? QStringLiteral("是空的")
                                                        : QStringLiteral("“%1”不是“+”或“-”").arg(r.szflag));
        return false;
    }
    if (!readNumber(row.value(PriceColumn), rowNumber, PriceColumn, &r.jine, error) ||
        !readNumber(row.value(QuantityColumn), rowNumber, QuantityColumn, &r.shuliang, error))
        return false;
    r.beizhu = cellText(row.value(NoteColumn));
    // zjia is the product of the two numbers already read, so it needs no check of its own.
    r.zjia = r.jine * r.shuliang;
    *record = std::move(r);
    return true;
}
