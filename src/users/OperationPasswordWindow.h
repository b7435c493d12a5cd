#pragma once

#include <QDialog>
#include <array>

struct AppContext;
class OperationGuard;
class QComboBox;
class QLineEdit;

// Window "设置密码": the passwords of entering, deleting and modifying records and how long each
// stays valid once given. Passwords are kept as digests, so the fields start empty.
class OperationPasswordWindow : public QDialog
{
    Q_OBJECT
public:
    OperationPasswordWindow(AppContext& context, OperationGuard& guard, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void loadPeriods();
    void save();

    AppContext& m_context;
    OperationGuard& m_guard;
    std::array<QLineEdit*, 3> m_passwords{};
    std::array<QComboBox*, 3> m_periods{};
    bool m_loaded = false;
};
