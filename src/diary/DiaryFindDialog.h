#pragma once

#include <QDialog>
#include <QPointer>

class Prompt;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTextEdit;

// 查找: finds text in the active diary document, forwards or backwards, and selects it.
class DiaryFindDialog : public QDialog
{
    Q_OBJECT

public:
    DiaryFindDialog(Prompt& prompt, QWidget* parent = nullptr);

    // Shows the dialog for editor, the text box preset with its selected text.
    void findIn(QTextEdit* editor);
    // Selects the next match; says so when there is none.
    bool findNext();

private:
    Prompt& m_prompt;
    // A closed tab takes its editor along.
    QPointer<QTextEdit> m_editor;
    QLineEdit* m_text;
    QCheckBox* m_matchCase;
    QCheckBox* m_wholeWords;
    QRadioButton* m_up;
};
