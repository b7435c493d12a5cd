/*
 * Implements Prompt with modal Qt dialogs parented to the active window. message shows a single OK
 * box, ask offers Yes and No plus an optional Cancel, and the file methods wrap QFileDialog's
 * static open and save dialogs.
 */
#include "common/MessageBoxPrompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {

// Icon::None and any unlisted value fall through to NoIcon.
QMessageBox::Icon toBoxIcon(Prompt::Icon icon)
{
    switch (icon) {
    case Prompt::Icon::Information:
        return QMessageBox::Information;
    case Prompt::Icon::Warning:
        return QMessageBox::Warning;
    case Prompt::Icon::Error:
        return QMessageBox::Critical;
    case Prompt::Icon::Question:
        return QMessageBox::Question;
    case Prompt::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void MessageBoxPrompt::message(const QString& text, Icon icon)
{
    QMessageBox box(toBoxIcon(icon), QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

Prompt::Answer MessageBoxPrompt::ask(const QString& text, Icon icon, bool withCancel)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    QMessageBox box(toBoxIcon(icon), QApplication::applicationDisplayName(), text, buttons,
                    QApplication::activeWindow());
    // The default button follows defaultAnswer for the icon, so Enter picks No only when that
    // answer is No.
    box.setDefaultButton(defaultAnswer(icon) == Answer::No ? QMessageBox::No : QMessageBox::Yes);
    // Any result other than Yes or Cancel, such as a box closed some other way, is reported as No.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        return Answer::No;
    }
}

QString MessageBoxPrompt::openFile(const QString& caption, const QString& filter)
{
    // An empty string means the dialog was cancelled.
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, QString(), filter);
}

QString MessageBoxPrompt::saveFile(const QString& caption, const QString& proposedPath, const QString& filter)
{
    // Callers ask about overwriting in their own words, so the dialog must not ask as well.
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, proposedPath, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}
