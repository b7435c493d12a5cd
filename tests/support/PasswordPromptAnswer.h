#pragma once

#include "ModalAnswer.h"
#include "UserTyping.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <optional>

// Answers a "验证" window (a prompt, a password field and "确定") with a password, or cancels it
// (empty optional), and remembers the prompts it was asked with and whether the field was empty.
template <typename Window> class PasswordPromptAnswer : public ModalAnswer<Window>
{
public:
    explicit PasswordPromptAnswer(std::optional<QString> password)
        : ModalAnswer<Window>([this, password](Window* w) {
              prompts.append(w->template findChild<QLabel*>(QStringLiteral("prompt"))->text());
              auto* field = w->template findChild<QLineEdit*>(QStringLiteral("password"));
              fieldWasEmpty.append(field->text().isEmpty());
              if (!password) {
                  w->reject();
                  return;
              }
              UserTyping::replaceText(field, *password);
              QTest::mouseClick(w->template findChild<QAbstractButton*>(QStringLiteral("okButton")),
                                Qt::LeftButton);
          })
    {
    }

    QStringList prompts;
    QList<bool> fieldWasEmpty;
};
