// Renders SVG pictures to PNG at a whole multiple of their own size:
//   zel_pictures SCALE OUTPUT_FOLDER FILE.svg...
// writes OUTPUT_FOLDER/FILE.png for each, with a transparent background.
// Ends with a failure, naming the file, when one cannot be read or written.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool numeric = false;
    const int scale = args.size() > 3 ? args[1].toInt(&numeric) : 0;
    if (!numeric || scale < 1) {
        std::fputs("Usage: zel_pictures SCALE OUTPUT_FOLDER FILE.svg...\n", stderr);
        return 2;
    }
    const QDir out(args[2]);
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "zel_pictures: cannot make %s\n", qPrintable(args[2]));
        return 1;
    }
    for (const QString& file : args.mid(3)) {
        QSvgRenderer renderer(file);
        if (!renderer.isValid()) {
            std::fprintf(stderr, "zel_pictures: cannot read %s\n", qPrintable(file));
            return 1;
        }
        QImage image(renderer.defaultSize() * scale, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        const QString target = out.filePath(QFileInfo(file).completeBaseName() + ".png");
        if (!image.save(target, "PNG")) {
            std::fprintf(stderr, "zel_pictures: cannot write %s\n", qPrintable(target));
            return 1;
        }
    }
    return 0;
}
