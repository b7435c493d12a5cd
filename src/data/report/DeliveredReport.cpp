/*
 * Builds the path of a delivered report template under the program folder and loads it into a
 * Report, reporting a failed load to the user through the Prompt.
 */
#include "data/report/DeliveredReport.h"

#include "common/Prompt.h"
#include "data/report/Report.h"

#include <QDir>

namespace DeliveredReport {

QString path(const QString& programFolder, const QString& fileName)
{
    // Plain concatenation, so programFolder must already end in a separator: "C:/app/" and "a.fr3"
    // give "C:/app/reports/a.fr3".
    return programFolder + QStringLiteral("reports/") + fileName;
}

bool load(Report& report, const QString& programFolder, const QString& fileName, Prompt& prompt)
{
    const QString file = path(programFolder, fileName);
    if (report.load(file))
        return true;
    prompt.error(QStringLiteral("无法打开报表模板：") + QDir::toNativeSeparators(file) + QLatin1Char('\n') +
                 report.errorString());
    return false;
}

} // namespace DeliveredReport
