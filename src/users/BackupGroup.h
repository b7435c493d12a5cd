#pragma once

#include <QGroupBox>
#include <functional>

struct AppContext;

// The group "数据备份" of 系统管理: a copy of the database into a file of the user's choice, and
// the database replaced by a copy, after which the program starts again on it.
class BackupGroup : public QGroupBox
{
    Q_OBJECT
public:
    // verified asks for the login password unless given in this opening of the window.
    BackupGroup(AppContext& context, std::function<bool()> verified, QWidget* parent = nullptr);

    void backUp();
    void restore();

signals:
    // The database now holds the restored copy: every window must read it anew.
    void restored();

private:
    AppContext& m_context;
    std::function<bool()> m_verified;
};
