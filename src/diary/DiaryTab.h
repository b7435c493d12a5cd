#pragma once

#include <QWidget>

class DiaryEditor;

// One open document of the diary window with what the window knows of it: the entry it shows (an
// empty key until it is first saved), its folder, its caption and whether it changed since it was
// loaded or saved.
class DiaryTab : public QWidget
{
    Q_OBJECT

public:
    explicit DiaryTab(QWidget* parent = nullptr);

    DiaryEditor* editor() const { return m_editor; }

    QString key() const { return m_key; }
    void setKey(const QString& key) { m_key = key; }
    QString folder() const { return m_folder; }
    void setFolder(const QString& folder) { m_folder = folder; }
    QString caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }

    bool isModified() const { return m_modified; }
    void setModified(bool modified);

    // A document whose file could not be read is shown read-only, and a save leaves its file alone.
    bool isUnreadable() const { return m_unreadable; }
    void setUnreadable(bool unreadable);

    // Back to a new, empty, unsaved document.
    void reset(const QString& caption);

signals:
    void modifiedChanged(bool modified);

private:
    DiaryEditor* m_editor;
    QString m_key;
    QString m_folder;
    QString m_caption;
    bool m_modified = false;
    bool m_unreadable = false;
};
