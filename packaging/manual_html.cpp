// Build step: the README and the manual rendered as one web page with Qt's own Markdown reader.
#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdio>

int main(int argc, char** argv)
{
    // Runs during the build, where no display may exist.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: manual_html PAGE.md... manual.html\n");
        return 2;
    }
    // The pages one after another: the README, then the manual's detail.
    QByteArray markdown;
    for (int i = 1; i < argc - 1; ++i) {
        QFile in(QString::fromLocal8Bit(argv[i]));
        if (!in.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s: cannot read\n", argv[i]);
            return 1;
        }
        markdown += in.readAll() + "\n\n";
    }
    QTextDocument document;
    document.setMarkdown(QString::fromUtf8(markdown));
    document.setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("Vorcasta manual"));
    // Written whole under another name first, so a failed step leaves no half page behind.
    const QString target = QString::fromLocal8Bit(argv[argc - 1]);
    QFile out(target + QStringLiteral(".part"));
    if (!out.open(QIODevice::WriteOnly) || out.write(document.toHtml().toUtf8()) < 0 || !out.flush()) {
        std::fprintf(stderr, "%s: cannot write\n", argv[argc - 1]);
        return 1;
    }
    out.close();
    QFile::remove(target);
    return out.rename(target) ? 0 : 1;
}
