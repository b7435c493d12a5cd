/*
 * Holds one DiaryEditor without margins and keeps the tab's own modified flag. The document's
 * modificationChanged can only raise that flag, and only setModified clears it. So undoing back to
 * the saved text leaves the tab modified, and modifiedChanged fires only when the flag really
 * changes.
 */
#include "diary/DiaryTab.h"

#include "diary/DiaryEditor.h"

#include <QVBoxLayout>

DiaryTab::DiaryTab(QWidget* parent) : QWidget(parent), m_editor(new DiaryEditor(this))
{
    m_editor->setObjectName(QStringLiteral("diaryEditor"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editor);
    // Changes undone back to the saved text still count: the user changed the document.
    connect(m_editor->document(), &QTextDocument::modificationChanged, this, [this](bool changed) {
        if (changed)
            setModified(true);
    });
}

void DiaryTab::setModified(bool modified)
{
    // Clearing the document's flag too lets the next edit raise modificationChanged again.
    if (!modified)
        m_editor->document()->setModified(false);
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

void DiaryTab::setUnreadable(bool unreadable)
{
    m_unreadable = unreadable;
    m_editor->setReadOnly(unreadable);
}

void DiaryTab::reset(const QString& caption)
{
    m_editor->document()->clear();
    m_editor->document()->clearUndoRedoStacks();
    m_key.clear();
    m_folder.clear();
    m_caption = caption;
    setUnreadable(false);
    setModified(false);
}
