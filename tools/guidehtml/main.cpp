// Turns one Markdown page of the user guide into an HTML page that a browser opens, with the
// links to the other pages pointing at their HTML. Usage: fenwyx_guidehtml PAGE.md PAGE.html
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextDocument>
#include <cstdio>

int main(int argc, char* argv[])
{
    // Needs no display: it runs during the build.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: fenwyx_guidehtml PAGE.md PAGE.html\n");
        return 2;
    }
    QFile input(arguments[1]);
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(arguments[1]), qPrintable(input.errorString()));
        return 1;
    }
    QString markdown = QString::fromUtf8(input.readAll());
    static const QRegularExpression pageLink(QStringLiteral("\\]\\(([\\w-]+)\\.md\\)"));
    markdown.replace(pageLink, QStringLiteral("](\\1.html)"));

    QTextDocument document;
    document.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    static const QRegularExpression heading(QStringLiteral("^# (.+)$"), QRegularExpression::MultilineOption);
    const QString title = heading.match(markdown).captured(1);
    const QString guide = QStringLiteral("Fenwyx 使用说明");
    document.setMetaInformation(QTextDocument::DocumentTitle,
                                title == guide ? guide : title + QStringLiteral(" - ") + guide);
    // The document's own 9 pt suits a window, not a browser page; pictures shrink with the page.
    QString html = document.toHtml();
    html.replace(QStringLiteral("</style>"),
                 QStringLiteral("body { font-size: 12pt !important; max-width: 60em; margin: 1em auto; }\n"
                                "img { max-width: 100%; }\n</style>"));

    QFile output(arguments[2]);
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) || output.write(html.toUtf8()) < 0 ||
        !output.flush()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(arguments[2]), qPrintable(output.errorString()));
        return 1;
    }
    return 0;
}
