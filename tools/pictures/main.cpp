// Renders SVG pictures to PNG at a whole multiple of their own size:
//   zel_pictures SCALE OUTPUT_FOLDER FILE.svg...
// writes OUTPUT_FOLDER/FILE.png for each, with a transparent background.
// Or renders one SVG picture into a Windows icon file, one frame per size:
//   zel_pictures --ico OUTPUT.ico FILE.svg SIZE...
// frames below 256 pixels as 32-bit bitmaps with their mask, as every
// Windows reader takes them, the 256-pixel one as PNG, as Windows stores it.
// Ends with a failure, naming the file, when one cannot be read or written.
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

#include <cstdio>

namespace {

QImage render(QSvgRenderer& renderer, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return image;
}

template <typename T> void put(QByteArray& out, T value) {
    const T little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&little), sizeof little);
}

// One frame's data: a bottom-up BGRA bitmap of twice the height (the colour
// rows, then the 1-bit mask, set where the picture is fully transparent),
// or a PNG file.
QByteArray frame(const QImage& rendered) {
    const QImage image = rendered.convertToFormat(QImage::Format_ARGB32);
    QByteArray out;
    if (image.width() >= 256) {
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return out;
    }
    const int w = image.width(), h = image.height();
    const int maskRow = (w + 31) / 32 * 4;
    put<quint32>(out, 40); // BITMAPINFOHEADER
    put<qint32>(out, w);
    put<qint32>(out, 2 * h);
    put<quint16>(out, 1);  // planes
    put<quint16>(out, 32); // bits per pixel
    put<quint32>(out, 0);  // no compression
    put<quint32>(out, quint32(w * h * 4 + maskRow * h));
    put<qint32>(out, 0);
    put<qint32>(out, 0);
    put<quint32>(out, 0);
    put<quint32>(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            put<quint32>(out, line[x]); // 0xAARRGGBB: B, G, R, A in memory
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(maskRow, '\0');
        for (int x = 0; x < w; ++x)
            if (image.pixel(x, y) >> 24 == 0) row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out.append(row);
    }
    return out;
}

int ico(const QStringList& args) {
    // --ico OUTPUT.ico FILE.svg SIZE...
    QList<int> sizes;
    bool valid = args.size() >= 5;
    for (const QString& arg : args.mid(4)) {
        bool numeric = false;
        const int size = arg.toInt(&numeric);
        valid = valid && numeric && size >= 1 && size <= 256;
        sizes << size;
    }
    if (!valid) {
        std::fputs("Usage: zel_pictures --ico OUTPUT.ico FILE.svg SIZE...  (1 to 256)\n", stderr);
        return 2;
    }
    QSvgRenderer renderer(args[3]);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "zel_pictures: cannot read %s\n", qPrintable(args[3]));
        return 1;
    }
    QList<QByteArray> frames;
    for (int size : sizes)
        frames << frame(render(renderer, QSize(size, size)));
    QByteArray out;
    put<quint16>(out, 0); // ICONDIR: reserved, type 1 (icon), count
    put<quint16>(out, 1);
    put<quint16>(out, quint16(sizes.size()));
    quint32 offset = quint32(6 + 16 * sizes.size());
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        out.append(char(sizes[i] & 0xff)); // 256 is written 0
        out.append(char(sizes[i] & 0xff));
        out.append('\0'); // no palette
        out.append('\0');
        put<quint16>(out, 1);  // planes
        put<quint16>(out, 32); // bits per pixel
        put<quint32>(out, quint32(frames[i].size()));
        put<quint32>(out, offset);
        offset += quint32(frames[i].size());
    }
    for (const QByteArray& data : frames)
        out.append(data);
    QFile file(args[2]);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size() ||
        !file.flush()) {
        std::fprintf(stderr, "zel_pictures: cannot write %s\n", qPrintable(args[2]));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.value(1) == QStringLiteral("--ico")) return ico(args);
    bool numeric = false;
    const int scale = args.size() > 3 ? args[1].toInt(&numeric) : 0;
    if (!numeric || scale < 1) {
        std::fputs("Usage: zel_pictures SCALE OUTPUT_FOLDER FILE.svg...\n"
                   "       zel_pictures --ico OUTPUT.ico FILE.svg SIZE...\n",
                   stderr);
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
        const QImage image = render(renderer, renderer.defaultSize() * scale);
        const QString target = out.filePath(QFileInfo(file).completeBaseName() + ".png");
        if (!image.save(target, "PNG")) {
            std::fprintf(stderr, "zel_pictures: cannot write %s\n", qPrintable(target));
            return 1;
        }
    }
    return 0;
}
