/*
 * Sets zongjia to jine times shuliang, then by szflag fills income or expenditure and the signed
 * balance; the resets clear an earlier call's values.
 */
#include "data/Record.h"

void computeRecordFields(Record& record)
{
    record.zongjia = record.jine * record.shuliang;
    record.shouru.reset();
    record.zhichu.reset();
    record.z.reset();
    if (record.szflag == QLatin1String("-")) {
        record.zhichu = record.zongjia;
        record.z = -record.zongjia;
    } else if (record.szflag == QLatin1String("+")) {
        record.shouru = record.zongjia;
        record.z = record.zongjia;
    }
}
