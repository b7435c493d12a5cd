/*
 * Builds the modeless find dialog and searches the editor handed to findIn. findIn must run first:
 * it stores the editor, presets the search text from that editor's selection and shows the dialog.
 * Each 查找下一个 click reads the checkboxes and the 向上 button into QTextDocument find flags and lets
 * QTextEdit::find move the selection. A failed search is reported through Prompt.
 */
#include "diary/DiaryFindDialog.h"

#include "common/Prompt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

DiaryFindDialog::DiaryFindDialog(Prompt& prompt, QWidget* parent)
    : QDialog(parent), m_prompt(prompt), m_text(new QLineEdit(this)),
      m_matchCase(new QCheckBox(QStringLiteral("区分大小写"), this)),
      m_wholeWords(new QCheckBox(QStringLiteral("全字匹配"), this)),
      m_up(new QRadioButton(QStringLiteral("向上"), this))
{
    setObjectName(QStringLiteral("diaryFindDialog"));
    setWindowTitle(QStringLiteral("查找"));
    m_text->setObjectName(QStringLiteral("findText"));
    m_matchCase->setObjectName(QStringLiteral("matchCase"));
    m_wholeWords->setObjectName(QStringLiteral("wholeWords"));
    m_up->setObjectName(QStringLiteral("searchUp"));
    auto* down = new QRadioButton(QStringLiteral("向下"), this);
    // Only 向上 is read later; 向下 being checked simply means no FindBackward flag.
    down->setChecked(true);
    auto* next = new QPushButton(QStringLiteral("查找下一个"), this);
    next->setObjectName(QStringLiteral("findNextButton"));
    // Default button, so Enter in the text box runs a search.
    next->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);

    auto* direction = new QGroupBox(QStringLiteral("方向"), this);
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(m_up);
    directionLayout->addWidget(down);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("查找内容："), this), 0, 0);
    layout->addWidget(m_text, 0, 1);
    layout->addWidget(next, 0, 2);
    layout->addWidget(m_matchCase, 1, 0, 1, 2);
    layout->addWidget(cancel, 1, 2);
    layout->addWidget(m_wholeWords, 2, 0);
    layout->addWidget(direction, 2, 1);

    connect(next, &QPushButton::clicked, this, &DiaryFindDialog::findNext);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void DiaryFindDialog::findIn(QTextEdit* editor)
{
    m_editor = editor;
    const QString selected = editor->textCursor().selectedText();
    // An empty selection keeps the text of the previous search.
    if (!selected.isEmpty())
        m_text->setText(selected);
    m_text->selectAll();
    show();
    raise();
    activateWindow();
}

bool DiaryFindDialog::findNext()
{
    const QString text = m_text->text();
    // Nothing is searched before findIn has run, after the editor's tab has closed (the QPointer
    // then reads null), or for empty text.
    if (!m_editor || text.isEmpty())
        return false;
    QTextDocument::FindFlags flags;
    if (m_matchCase->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    if (m_wholeWords->isChecked())
        flags |= QTextDocument::FindWholeWords;
    if (m_up->isChecked())
        flags |= QTextDocument::FindBackward;
    // The search starts at the editor's cursor, so each success moves the selection on and the
    // next click continues from there.
    if (m_editor->find(text, flags))
        return true;
    m_prompt.info(QStringLiteral("找不到“") + text + QStringLiteral("”"));
    return false;
}
