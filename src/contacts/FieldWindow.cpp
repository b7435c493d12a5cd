/*
 * A modal dialog for the names, column sizes and display flags of the contact fields, with one
 * grid row per field and an all-rows display box above them. The stored settings are read on the
 * first show that succeeds. Display boxes write their flag at once through
 * ContactFieldStore::setDisplay, while save writes all names and sizes together. Any successful
 * write sets m_changed, and when the dialog finishes configurationChanged is emitted once and the
 * flag is cleared.
 */
#include "contacts/FieldWindow.h"

#include "common/AppContext.h"
#include "common/Prompt.h"
#include "contacts/store/ContactFieldStore.h"
#include "data/Database.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FieldWindow::FieldWindow(AppContext& context, ContactFieldStore& store, QWidget* parent)
    : QDialog(parent), m_context(context), m_store(store)
{
    setObjectName(QStringLiteral("fieldWindow"));
    setWindowTitle(QStringLiteral("编辑字段"));
    setModal(true);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("字段名称"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("显示大小"), this), 0, 1);
    auto* displayAll = new QCheckBox(QStringLiteral("显示"), this);
    displayAll->setObjectName(QStringLiteral("displayAll"));
    grid->addWidget(displayAll, 0, 2);
    for (int i = 0; i < Contact::fieldCount; ++i) {
        const QString n = QString::number(i + 1);
        auto* name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("name") + n);
        auto* size = new QLineEdit(this);
        size->setObjectName(QStringLiteral("size") + n);
        size->setFixedWidth(70);
        auto* display = new QCheckBox(QStringLiteral("显示"), this);
        display->setObjectName(QStringLiteral("Check") + n);
        grid->addWidget(name, i + 1, 0);
        grid->addWidget(size, i + 1, 1);
        grid->addWidget(display, i + 1, 2);
        m_names[std::size_t(i)] = name;
        m_sizes[std::size_t(i)] = size;
        m_displays[std::size_t(i)] = display;
        // The index is captured per row, so row i writes field number i + 1.
        connect(display, &QCheckBox::toggled, this, [this, i](bool on) { displayChanged(i, on); });
    }
    grid->setColumnStretch(0, 1);

    auto* save = new QPushButton(QStringLiteral("保存"), this);
    save->setObjectName(QStringLiteral("saveButton"));
    save->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(340, sizeHint().height());

    connect(displayAll, &QCheckBox::clicked, this, &FieldWindow::setAllDisplayed);
    connect(save, &QPushButton::clicked, this, &FieldWindow::save);
    connect(this, &QDialog::finished, this, &FieldWindow::closed);
}

void FieldWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // m_loaded is set only after a successful read, so a failed read is retried on the next show,
    // while later shows keep what the user typed.
    if (m_loaded)
        return;
    const auto fields = m_store.fields();
    if (!fields)
        return;
    m_loaded = true;
    m_filling = true;
    for (const ContactField& field : *fields) {
        // fields() returns only numbers 1 to 15, so field n goes to row n - 1 and the index stays
        // inside the arrays.
        const std::size_t i = std::size_t(field.number - 1);
        m_names[i]->setText(field.name);
        // A field with no stored size shows an empty box rather than the default width.
        m_sizes[i]->setText(field.size ? QString::number(*field.size) : QString());
        m_displays[i]->setChecked(field.display);
    }
    m_filling = false;
}

void FieldWindow::displayChanged(int index, bool display)
{
    // Until the rows are read, the boxes do not show the stored settings and must not overwrite them.
    if (m_filling || !m_loaded)
        return;
    m_changed = true;
    if (!m_store.setDisplay(index + 1, display))
        m_context.prompt.error(m_context.db.lastError());
}

void FieldWindow::setAllDisplayed(bool display)
{
    // setChecked emits toggled only for boxes whose state changes, so only those reach
    // displayChanged and are written one by one.
    for (QCheckBox* box : m_displays)
        box->setChecked(display);
}

void FieldWindow::save()
{
    if (!m_loaded)
        return;
    if (!m_context.prompt.askYesNo(QStringLiteral("真的要保存当前字段设置吗"), Prompt::Icon::Warning))
        return;
    ContactFieldStore::FieldTexts texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = {m_names[i]->text(), m_sizes[i]->text()};
    int refused = 0;
    // When refused is set, the size box of that field gets focus; for example, refused 3 focuses
    // m_sizes[2]. Refused 0 means the database write failed.
    if (!m_store.saveFields(texts, &refused)) {
        if (refused > 0) {
            m_context.prompt.warning(QStringLiteral("请输入大于0的数字"));
            m_sizes[std::size_t(refused - 1)]->setFocus();
        } else {
            m_context.prompt.error(m_context.db.lastError());
        }
        return;
    }
    m_changed = true;
    m_context.prompt.info(QStringLiteral("字段设置保存成功"));
}

void FieldWindow::closed()
{
    if (!m_changed)
        return;
    m_changed = false;
    emit configurationChanged();
}
