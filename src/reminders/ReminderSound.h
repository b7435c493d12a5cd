#pragma once

#include <QObject>
#include <QString>

class QSoundEffect;

// Plays the sounds of the folder Wave beside the executable. A later sound cuts an earlier one
// short; a missing file or a machine without audio plays nothing and says nothing.
class ReminderSound : public QObject
{
    Q_OBJECT

public:
    explicit ReminderSound(const QString& programFolder, QObject* parent = nullptr);

    // The sounds offered, the first being the default.
    static QStringList names();

    // Starts the sound and returns at once; false when there is no such file.
    bool play(const QString& fileName);

private:
    QString m_folder;
    QSoundEffect* m_effect = nullptr;
};
