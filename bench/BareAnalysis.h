#pragma once

#include <string>

struct sqlite3;

// The sums of the charts, reports and monthly summary done with the bare SQLite C API and the
// best single grouped statement for each: the yardstick for AnalysisStore.
class BareAnalysis
{
public:
    explicit BareAnalysis(const std::string& path);
    ~BareAnalysis();
    BareAnalysis(const BareAnalysis&) = delete;
    BareAnalysis& operator=(const BareAnalysis&) = delete;

    struct Result
    {
        double income = 0;
        double expenditure = 0;
        long long rows = 0;
    };

    // Expenditure and income summed over the groups the statement gives (key, expenditure,
    // income), keeping only keys of keyLength characters (whole dates for the day charts).
    Result periods(const char* sql, int book, const std::string& person, const std::string& first,
                   const std::string& next, int keyLength);
    // Expenditure of the category groups (leibie, sum).
    Result categories(const char* sql, int book, const std::string& first, const std::string& next);
    Result summary(const std::string& userEntry, const std::string& first, const std::string& next);

private:
    sqlite3* m_db = nullptr;
};
