#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <functional>

// Answers every modal window of type Dialog that opens while this object lives: the action runs
// inside the window's own event loop, as a user would type and click there. Counts the openings.
template <typename Dialog> class ModalAnswer
{
public:
    explicit ModalAnswer(std::function<void(Dialog*)> action) : m_action(std::move(action))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    int times() const { return m_times; }

private:
    void poll()
    {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            m_handled.clear();
            return;
        }
        // A window left open by its answer (a wrong password) is answered once per opening.
        if (m_handled == dialog)
            return;
        m_handled = dialog;
        ++m_times;
        m_action(dialog);
        if (dialog && !dialog->isVisible())
            m_handled.clear();
    }

    std::function<void(Dialog*)> m_action;
    QTimer m_timer;
    QPointer<Dialog> m_handled;
    int m_times = 0;
};
