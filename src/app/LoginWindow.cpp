/*
 * A frameless login dialog painted from two pictures. On its first show, prepare records the date
 * separator in the session, may list the known user names, and with automatic login logs the
 * administrator in and closes half a second later. Otherwise logIn checks the typed name and
 * password digest through UserStore, fills the session and emits loggedIn before accepting. Escape
 * never closes it; the exit button only emits exitRequested.
 */
#include "app/LoginWindow.h"

#include "app/Startup.h"
#include "common/AppContext.h"
#include "common/Prompt.h"
#include "data/Clock.h"
#include "data/PasswordDigest.h"
#include "data/Session.h"
#include "data/Settings.h"
#include "users/store/UserStore.h"

#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {
// The layout and paintEvent both split this width in half, giving 264 pixels per picture.
constexpr int windowWidth = 528;
constexpr int windowHeight = 323;
} // namespace

LoginWindow::LoginWindow(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_context(context),
      m_leftPicture(QStringLiteral(":/icons/login_left.png")),
      m_rightPicture(QStringLiteral(":/icons/login_right.png")), m_userName(new QComboBox(this)),
      m_password(new QLineEdit(this)), m_loginButton(new QPushButton(QStringLiteral("登录"), this)),
      m_exitButton(new QPushButton(QStringLiteral("退出"), this)), m_closeTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("loginWindow"));
    setFixedSize(windowWidth, windowHeight);

    m_userName->setObjectName(QStringLiteral("userName"));
    m_userName->setEditable(true);
    // Typed names are never added to the list, so the list holds only the names prepare loaded.
    m_userName->setInsertPolicy(QComboBox::NoInsert);
    // The name is the text as typed: matching names may pop up, but none is completed into the field.
    m_userName->completer()->setCompletionMode(QCompleter::PopupCompletion);
    m_userName->installEventFilter(this);
    m_userName->lineEdit()->installEventFilter(this);
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    m_loginButton->setObjectName(QStringLiteral("loginButton"));
    m_exitButton->setObjectName(QStringLiteral("exitButton"));
    for (QPushButton* button : {m_loginButton, m_exitButton}) {
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumSize(76, 28);
    }
    // Flat buttons in the colours of the pictures.
    m_loginButton->setStyleSheet(QStringLiteral(
        "QPushButton { background: #1f7a8c; color: white; border: none; border-radius: 4px; }"
        "QPushButton:hover { background: #2a93a8; } QPushButton:pressed { background: #165e6c; }"
        "QPushButton:focus { outline: none; border: 1px solid #0e3b47; }"));
    m_exitButton->setStyleSheet(QStringLiteral(
        "QPushButton { background: transparent; color: #1f7a8c; border: 1px solid #1f7a8c; border-radius: "
        "4px; }"
        "QPushButton:hover { background: #d8eef2; } QPushButton:pressed { background: #b8e2ea; }"));
    // As the default button, Enter in the password field runs logIn; the event filter keeps Enter
    // in the name field from doing so.
    m_loginButton->setDefault(true);

    auto* userLabel = new QLabel(QStringLiteral("用户名："), this);
    auto* passwordLabel = new QLabel(QStringLiteral("密  码："), this);
    userLabel->setBuddy(m_userName);
    passwordLabel->setBuddy(m_password);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_loginButton);
    buttons->addSpacing(12);
    buttons->addWidget(m_exitButton);

    // The controls stand on the right half; the left half is the picture.
    auto* layout = new QGridLayout(this);
    // The left margin is half the width plus 24, or 288, so the controls begin to the right of the
    // left picture.
    layout->setContentsMargins(windowWidth / 2 + 24, 110, 28, 40);
    layout->setVerticalSpacing(14);
    layout->addWidget(userLabel, 0, 0);
    layout->addWidget(m_userName, 0, 1);
    layout->addWidget(passwordLabel, 1, 0);
    layout->addWidget(m_password, 1, 1);
    layout->addLayout(buttons, 2, 0, 1, 2);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(1, 1);

    setTabOrder(m_password, m_userName);
    setTabOrder(m_userName, m_loginButton);
    setTabOrder(m_loginButton, m_exitButton);

    m_closeTimer->setObjectName(QStringLiteral("closeTimer"));
    // This timer is used only by automatic login: 500 ms after prepare starts it, the dialog
    // accepts.
    m_closeTimer->setSingleShot(true);
    m_closeTimer->setInterval(500);
    connect(m_closeTimer, &QTimer::timeout, this, &QDialog::accept);
    connect(m_loginButton, &QPushButton::clicked, this, &LoginWindow::logIn);
    connect(m_exitButton, &QPushButton::clicked, this, &LoginWindow::exitRequested);
}

// Left empty so that Escape and other reject paths never close the dialog; leaving goes through
// exitRequested.
void LoginWindow::reject() {}

void LoginWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog is re-centred on its screen every time it is shown.
    if (const QScreen* screen = this->screen())
        move(screen->geometry().center() - rect().center());
    // prepare runs only on the first show, so showing the dialog again neither reloads the names
    // nor repeats automatic login.
    if (!m_prepared) {
        m_prepared = true;
        prepare();
    }
    // With no name preset, focus starts on the name; otherwise it starts on the password.
    if (m_userName->currentText().isEmpty())
        m_userName->setFocus();
    else
        m_password->setFocus();
}

bool LoginWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A name is followed by its password: Enter there is no attempt with an empty password.
    // The box passes its keys to its line edit directly: both are watched.
    const bool inName = watched == m_userName || watched == m_userName->lineEdit();
    if (inName && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_password->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LoginWindow::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // The password is not needed after the login and does not stay in memory for the run.
    m_password->clear();
}

void LoginWindow::prepare()
{
    Session& session = m_context.session;
    // Today's date, written in the locale's short format, is what Startup::dateSeparator receives.
    session.dateSeparator =
        Startup::dateSeparator(QLocale().toString(m_context.clock.today(), QLocale::ShortFormat));

    const UserStore users(m_context.db);
    m_userName->clear();
    // Names are listed only when this setting equals 1; otherwise the box stays empty and the name
    // must be typed.
    if (m_context.settings.number(QStringLiteral("form3CheckBox2")) == 1)
        m_userName->addItems(users.userNames());
    // No name is preselected, which is why showEvent focuses the name field after this runs.
    m_userName->setCurrentIndex(-1);
    m_userName->clearEditText();

    if (m_context.settings.number(QStringLiteral("form3CheckBox1")) == 1) {
        // Automatic login checks no password; the window shows briefly and closes by itself.
        session.userName = users.administratorUserName();
        session.displayName = Session::administratorName();
        emit loggedIn();
        m_closeTimer->start();
    }
}

void LoginWindow::logIn()
{
    // Both the name and the password are trimmed, so surrounding spaces never cause a failed
    // login.
    const QString userName = m_userName->currentText().trimmed();
    // Only the digest of the password reaches the store; the plain text is never compared.
    const QString digest = passwordDigest(m_password->text().trimmed());
    const std::optional<UserStore::Identity> user = UserStore(m_context.db).findUser(userName, digest);
    if (!user) {
        // On failure the dialog stays open and both fields keep what was typed.
        m_context.prompt.error(QStringLiteral("用户名或密码有误"));
        return;
    }
    // The session is filled before loggedIn is emitted, so listeners see the new user.
    m_context.session.userName = user->userName;
    m_context.session.displayName = user->displayName;
    emit loggedIn();
    accept();
}

void LoginWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect left(0, 0, windowWidth / 2, windowHeight);
    // The right half takes windowWidth - windowWidth / 2, so an odd width would still be covered
    // completely.
    const QRect right(windowWidth / 2, 0, windowWidth - windowWidth / 2, windowHeight);
    painter.drawPixmap(left, m_leftPicture);
    painter.drawPixmap(right, m_rightPicture);
    // Without a caption bar the window needs its own edge.
    painter.setPen(QColor(0x7a, 0x8b, 0x9c));
    // Shrinking by one pixel keeps the right and bottom lines inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
