#include "reminders/ReminderSound.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

ReminderSound::ReminderSound(const QString& programFolder, QObject* parent)
    : QObject(parent), m_folder(programFolder + QStringLiteral("Wave/"))
{
}

QStringList ReminderSound::names()
{
    return {QStringLiteral("Normal.wav"), QStringLiteral("Agent.wav"), QStringLiteral("Birthday.wav"),
            QStringLiteral("DayRemind.wav"), QStringLiteral("MailArrived.wav")};
}

bool ReminderSound::play(const QString& fileName)
{
    // Only a plain name within the folder: a stored text never reaches outside it.
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')))
        return false;
    const QString path = m_folder + fileName;
    if (!QFileInfo(path).isFile())
        return false;
    // Created on first use: a program run without reminders never opens the audio system.
    if (!m_effect)
        m_effect = new QSoundEffect(this);
    m_effect->stop();
    m_effect->setSource(QUrl::fromLocalFile(path));
    m_effect->play();
    return true;
}
