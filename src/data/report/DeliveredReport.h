#pragma once

#include <QString>

class Prompt;
class Report;

// The delivered report templates live in reports/ in the program folder.
namespace DeliveredReport {

QString path(const QString& programFolder, const QString& fileName);
// Loads a delivered template into the report; one that cannot be read is named to the user
// ("无法打开报表模板：" + path, the reason on the next line) and the answer is false.
bool load(Report& report, const QString& programFolder, const QString& fileName, Prompt& prompt);

} // namespace DeliveredReport
