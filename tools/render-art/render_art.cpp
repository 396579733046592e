// SPDX-License-Identifier: MIT
// render-art: draws one SVG into a transparent PNG of a given pixel size.
// Usage: render-art <in.svg> <out.png> <width> <height>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char* argv[]) {
    // Painting into a QImage needs no display and no platform plugin, so no application object.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: render-art <in.svg> <out.png> <width> <height>\n");
        return 2;
    }
    bool widthOk = false;
    bool heightOk = false;
    const int width = args[3].toInt(&widthOk);
    const int height = args[4].toInt(&heightOk);
    if (!widthOk || !heightOk || width <= 0 || height <= 0) {
        std::fprintf(stderr, "render-art: bad size %s x %s\n", qPrintable(args[3]),
                     qPrintable(args[4]));
        return 2;
    }
    QSvgRenderer renderer(args[1]);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "render-art: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // A fixed 96 dpi stamp; left alone it would follow the machine and make the files differ.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        renderer.render(&painter, QRectF(0, 0, width, height));
    }
    // Straight alpha in the file, so viewers and the icon tools read the edges right.
    if (!image.convertToFormat(QImage::Format_ARGB32).save(args[2], "PNG")) {
        std::fprintf(stderr, "render-art: cannot write %s\n", qPrintable(args[2]));
        return 1;
    }
    return 0;
}
