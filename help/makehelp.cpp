// Turns the user's guide (Markdown) into the PDF that Help > "Context" opens:
//
//     makehelp GUIDE.md OUTPUT.pdf
//
// The text is laid out on A4 pages by Qt's rich text engine. The file is replaced only when it
// was written whole. Runs at build time on the offscreen platform.
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: makehelp GUIDE.md OUTPUT.pdf\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString target = QString::fromLocal8Bit(argv[2]);

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "makehelp: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString markdown = QString::fromUtf8(in.readAll());

    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "makehelp: cannot create %s\n", argv[2]);
        return 1;
    }
    {
        QPdfWriter writer(&out);
        writer.setResolution(300);
        // No page margins of the writer's: the text engine keeps 2 cm around the text itself.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        writer.setTitle(QStringLiteral("QuorIP1D User's Guide"));
        writer.setCreator(QStringLiteral("QuorIP1D"));

        QTextDocument doc;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(10);
        doc.setDefaultFont(font);
        doc.setMarkdown(markdown);
        doc.print(&writer);
    }
    if (!out.commit()) {
        std::fprintf(stderr, "makehelp: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
