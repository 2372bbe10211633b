// Turns the user's guide (Markdown) into the PDF that Help > "Context" opens:
//
//     makehelp GUIDE.md OUTPUT.pdf
//
// The text is laid out on A4 pages by Qt's rich text engine; the guide's pictures (Markdown
// images, their paths relative to the guide) are embedded, no wider than the text. The file is
// replaced only when it was written whole. Runs at build time on the offscreen platform.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The width of the text on an A4 page in the units pictures are laid out in (1/96 inch): the
// page less the 2 cm the text engine keeps on either side, less a little room.
constexpr double kTextWidth = (210.0 - 2 * 20.0) / 25.4 * 96.0 - 4.0;

// Reads every picture of the document from `folder` into the document's resources and gives it
// a size that fits the text width. False (naming the picture) when one cannot be read: a guide
// must not lose a picture silently.
bool embedPictures(QTextDocument& doc, const QDir& folder) {
    struct Picture {
        int position, length;
        QTextImageFormat format;
    };
    std::vector<Picture> pictures;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat())
                pictures.push_back({fragment.position(), fragment.length(), fragment.charFormat().toImageFormat()});
        }
    for (Picture& p : pictures) {
        const QString name = p.format.name();
        const QImage image(folder.filePath(name));
        if (image.isNull() || image.width() <= 0) {
            std::fprintf(stderr, "makehelp: cannot read the picture %s\n", qPrintable(folder.filePath(name)));
            return false;
        }
        doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
        const double width = std::min<double>(image.width(), kTextWidth);
        p.format.setWidth(width);
        p.format.setHeight(width * image.height() / image.width());
        QTextCursor cursor(&doc);
        cursor.setPosition(p.position);
        cursor.setPosition(p.position + p.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(p.format);
    }
    return true;
}

}  // namespace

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

    QTextDocument doc;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    doc.setDefaultFont(font);
    doc.setMarkdown(markdown);
    if (!embedPictures(doc, QFileInfo(source).absoluteDir())) return 1;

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
        doc.print(&writer);
    }
    if (!out.commit()) {
        std::fprintf(stderr, "makehelp: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
