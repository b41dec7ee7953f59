// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws the program's pictures into the resources folder: the about banner,
// the application icon (SVG and PNG sizes) and the four 8 x 8 button pictures.
// The results are committed; run this only to change them:
//
//   g++ -std=c++17 -fPIC scripts/make-pictures.cpp -o make-pictures $(pkg-config --cflags --libs
//   Qt6Gui) QT_QPA_PLATFORM=offscreen ./make-pictures resources
//
// The banner's lettering depends on the fonts installed where it is run
// (a bold sans-serif with Cyrillic, e.g. DejaVu Sans).

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cstdio>
#include <vector>

namespace {

// Hue steps shared by the banner and the icon: red through violet.
QColor hueAt(double t) {
    return QColor::fromHsvF(t * 0.8, 0.85, 1.0);
}

QString hex(const QColor& c) {
    return c.name(QColor::HexRgb);
}

bool save(const QImage& image, const QString& path) {
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// 300 x 100, 24-bit. The corners keep the window's navy; the about window
// treats the bottom-left colour as transparent.
QImage banner() {
    QImage image(300, 100, QImage::Format_RGB32);
    image.fill(QColor(0x00, 0x00, 0x80));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient panel(0, 0, 0, 100);
    panel.setColorAt(0, QColor(0x1a, 0x1a, 0x4e));
    panel.setColorAt(1, QColor(0x05, 0x05, 0x1e));
    QPainterPath frame;
    frame.addRoundedRect(QRectF(1.5, 1.5, 297, 97), 14, 14);
    p.fillPath(frame, panel);

    QLinearGradient rim(0, 0, 300, 0);
    for (int i = 0; i <= 6; ++i)
        rim.setColorAt(i / 6.0, hueAt(i / 6.0));
    p.setPen(QPen(QBrush(rim), 2));
    p.drawPath(frame);

    const QString word = QStringLiteral("Huestrand");
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(46);
    font.setBold(true);
    const QFontMetricsF metrics(font);
    double x = (300 - metrics.horizontalAdvance(word)) / 2;
    const double baseline = 58;
    for (int i = 0; i < word.size(); ++i) {
        const QString letter = word.mid(i, 1);
        QPainterPath glyph;
        glyph.addText(x, baseline, font, letter);
        p.fillPath(glyph.translated(2, 2), QColor(0, 0, 0, 150));
        p.fillPath(glyph, hueAt(double(i) / (word.size() - 1)));
        x += metrics.horizontalAdvance(letter);
    }

    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(12);
    p.setFont(small);
    p.setPen(QColor(0xc8, 0xcc, 0xf0));
    p.drawText(QRectF(0, 68, 300, 20), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("градиентный текст для сайтов и форумов"));
    p.end();
    return image.convertToFormat(QImage::Format_RGB888);
}

// The icon on a 256 grid: a rounded navy square with a rainbow "H".
// The SVG and the PNGs are drawn from these same numbers.
const QRectF kTile(8, 8, 240, 240);
const double kTileRadius = 40;
const QColor kTileTop(0x2a, 0x2a, 0x7a);
const QColor kTileBottom(0x00, 0x00, 0x50);
const char* const kLetterPath = "M60 52h36v58h64V52h36v152h-36v-62H96v62H60z";
const double kLetterLeft = 60, kLetterRight = 196;
const int kHueStops = 6;

QPainterPath letterPath() {
    QPainterPath path;
    path.moveTo(60, 52);
    path.lineTo(96, 52);
    path.lineTo(96, 110);
    path.lineTo(160, 110);
    path.lineTo(160, 52);
    path.lineTo(196, 52);
    path.lineTo(196, 204);
    path.lineTo(160, 204);
    path.lineTo(160, 142);
    path.lineTo(96, 142);
    path.lineTo(96, 204);
    path.lineTo(60, 204);
    path.closeSubpath();
    return path;
}

QImage icon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
    QLinearGradient tile(0, kTile.top(), 0, kTile.bottom());
    tile.setColorAt(0, kTileTop);
    tile.setColorAt(1, kTileBottom);
    QPainterPath tilePath;
    tilePath.addRoundedRect(kTile, kTileRadius, kTileRadius);
    p.fillPath(tilePath, tile);
    QLinearGradient hue(kLetterLeft, 0, kLetterRight, 0);
    for (int i = 0; i <= kHueStops; ++i)
        hue.setColorAt(double(i) / kHueStops, hueAt(double(i) / kHueStops));
    p.fillPath(letterPath(), hue);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QString iconSvg() {
    QString svg;
    QTextStream out(&svg);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
           "viewBox=\"0 0 256 256\">\n"
        << "  <defs>\n"
        << "    <linearGradient id=\"tile\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">\n"
        << "      <stop offset=\"0\" stop-color=\"" << hex(kTileTop) << "\"/>\n"
        << "      <stop offset=\"1\" stop-color=\"" << hex(kTileBottom) << "\"/>\n"
        << "    </linearGradient>\n"
        << "    <linearGradient id=\"hue\" gradientUnits=\"userSpaceOnUse\" x1=\"" << kLetterLeft
        << "\" y1=\"0\" x2=\"" << kLetterRight << "\" y2=\"0\">\n";
    for (int i = 0; i <= kHueStops; ++i) {
        out << "      <stop offset=\"" << QString::number(double(i) / kHueStops, 'f', 3)
            << "\" stop-color=\"" << hex(hueAt(double(i) / kHueStops)) << "\"/>\n";
    }
    out << "    </linearGradient>\n"
        << "  </defs>\n"
        << "  <rect x=\"" << kTile.x() << "\" y=\"" << kTile.y() << "\" width=\"" << kTile.width()
        << "\" height=\"" << kTile.height() << "\" rx=\"" << kTileRadius
        << "\" fill=\"url(#tile)\"/>\n"
        << "  <path d=\"" << kLetterPath << "\" fill=\"url(#hue)\"/>\n"
        << "</svg>\n";
    return svg;
}

// 8 x 8 pictures from rows of characters: '#' black, '.' transparent,
// '*' a rainbow colour by position along the diagonal, 'o' black behind it.
QImage pixels(const std::vector<const char*>& rows) {
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const char c = rows[y][x];
            if (c == '#' || c == 'o')
                image.setPixelColor(x, y, Qt::black);
            else if (c == '*')
                image.setPixelColor(x, y, QColor::fromHsvF((x + (7 - y)) / 14.0 * 0.8, 1, 1));
        }
    }
    return image;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-pictures RESOURCES_DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    dir.mkpath(QStringLiteral("buttons"));
    dir.mkpath(QStringLiteral("icons"));

    bool ok = save(banner(), dir.filePath(QStringLiteral("banner.png")));
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        ok &= save(icon(size), dir.filePath(QStringLiteral("icons/huestrand-%1.png").arg(size)));

    QFile svg(dir.filePath(QStringLiteral("huestrand.svg")));
    if (svg.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        svg.write(iconSvg().toUtf8());
        std::printf("%s\n", qPrintable(svg.fileName()));
    } else {
        ok = false;
    }

    ok &= save(pixels({"...##...", "..#..#..", ".#....#.", ".#....#.", ".######.", ".#....#.",
                       ".#....#.", "........"}),
               dir.filePath(QStringLiteral("buttons/face_and_size.png")));
    ok &= save(pixels({"......**", ".....***", "....***.", "...***..", "..***...", ".***....",
                       "***.....", "**......"}),
               dir.filePath(QStringLiteral("buttons/font_color.png")));
    ok &= save(pixels({"oooooo**", "ooooo***", "oooo***o", "ooo***oo", "oo***ooo", "o***oooo",
                       "***ooooo", "**oooooo"}),
               dir.filePath(QStringLiteral("buttons/bg_color.png")));
    ok &= save(pixels({"#......#", ".#....#.", "..#..#..", "...##...", "...##...", "..#..#..",
                       ".#....#.", "#......#"}),
               dir.filePath(QStringLiteral("buttons/set_defaults.png")));
    return ok ? 0 : 1;
}
