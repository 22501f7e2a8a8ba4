// SPDX-License-Identifier: MIT
// Renders the icon's pixel source into the PNG sizes desktops ask for, an SVG of the same
// pixels, and the icon file the Windows build carries:
//   render-icons ICON_NAME HICOLOR_DIR PLATFORM_DIR
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextStream>

#include <cstdio>

#include "mainicon.xpm"

namespace {

// Walks each row as runs, so a row of two red pixels, one clear and one blue gives a rectangle at
// x 0 of width 2 and one at x 3 of width 1.
bool writeSvg(const QImage& image, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    QTextStream svg(&file);
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << image.width() << "\" height=\""
        << image.height() << "\" viewBox=\"0 0 " << image.width() << ' ' << image.height()
        << "\" shape-rendering=\"crispEdges\">\n";
    // One rectangle for each run of same-coloured pixels in a row.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width();) {
            const QRgb colour = image.pixel(x, y);
            int end = x + 1;
            while (end < image.width() && image.pixel(end, y) == colour) {
                ++end;
            }
            // A fully transparent run writes nothing, but x must still move past it below. The
            // fill is a plain #rrggbb, so partial alpha is not kept.
            if (qAlpha(colour) != 0) {
                svg << "  <rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << end - x
                    << "\" height=\"1\" fill=\"" << QColor(colour).name() << "\"/>\n";
            }
            x = end;
        }
    }
    svg << "</svg>\n";
    return svg.status() == QTextStream::Ok && file.flush();
}

// Lowest byte first, as icon fields need: 744 (0x2E8) in four bytes becomes E8 02 00 00. With
// fewer bytes, the upper part of the value is dropped.
void appendLittleEndian(QByteArray& out, quint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.append(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

// Highest byte first, so that bit 31 of a mask row, its leftmost pixel, lands in the top bit of
// the first byte.
void appendBigEndian(QByteArray& out, quint32 value) {
    for (int i = 3; i >= 0; --i) {
        out.append(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

// A Windows icon file with one 16-colour image, as classic programs carry: a 4-bit
// bitmap under a 1-bit transparency mask, both stored bottom row first.
QByteArray icoFile16Colours(const QImage& image) {
    // Each pixel index must fit in 4 bits, so the image may use at most 16 palette entries.
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8);
    const QList<QRgb> colours = indexed.colorTable();
    // The width also serves as the height, so the image must be square. The row sizes and the
    // 32-bit mask word below hold for widths of 8, 16, 24 or 32.
    const int size = indexed.width();
    const int pixelBytes = size / 2 * size;
    const int maskBytes = ((size + 31) / 32 * 4) * size;
    // Header, palette, bitmap and mask: for 32 x 32 this is 40 + 64 + 512 + 128 = 744 bytes. It
    // must match what is appended below.
    const int imageBytes = 40 + 16 * 4 + pixelBytes + maskBytes;

    QByteArray out;
    appendLittleEndian(out, 0, 2);  // reserved
    appendLittleEndian(out, 1, 2);  // an icon
    appendLittleEndian(out, 1, 2);  // one image
    out.append(static_cast<char>(size));
    out.append(static_cast<char>(size));
    out.append(static_cast<char>(16));  // colours
    out.append('\0');
    appendLittleEndian(out, 1, 2);  // planes
    appendLittleEndian(out, 4, 2);  // bits per pixel
    appendLittleEndian(out, static_cast<quint32>(imageBytes), 4);
    // The image data starts right after the 6-byte file header and this 16-byte entry, at offset
    // 22.
    appendLittleEndian(out, 6 + 16, 4);

    appendLittleEndian(out, 40, 4);
    appendLittleEndian(out, static_cast<quint32>(size), 4);
    appendLittleEndian(out, static_cast<quint32>(2 * size), 4);  // bitmap and mask
    appendLittleEndian(out, 1, 2);
    appendLittleEndian(out, 4, 2);
    appendLittleEndian(out, 0, 4);  // uncompressed
    appendLittleEndian(out, static_cast<quint32>(pixelBytes + maskBytes), 4);
    appendLittleEndian(out, 0, 4);
    appendLittleEndian(out, 0, 4);
    appendLittleEndian(out, 16, 4);
    appendLittleEndian(out, 0, 4);
    // Always writes 16 entries, because the sizes above count them all. Missing and transparent
    // colours become black, which leaves the background unchanged when combined with it under a
    // set mask bit. Entries are stored blue, green, red, zero.
    for (int i = 0; i < 16; ++i) {
        const QRgb colour =
            i < colours.size() && qAlpha(colours[i]) != 0 ? colours[i] : qRgb(0, 0, 0);
        out.append(static_cast<char>(qBlue(colour)));
        out.append(static_cast<char>(qGreen(colour)));
        out.append(static_cast<char>(qRed(colour)));
        out.append('\0');
    }
    const auto transparent = [&](int x, int y) { return qAlpha(indexed.pixel(x, y)) == 0; };
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; x += 2) {
            // Two pixels share a byte, the left one in the high half: indexes 3 and 10 give 0x3A.
            const int high = transparent(x, y) ? 0 : indexed.pixelIndex(x, y);
            const int low = transparent(x + 1, y) ? 0 : indexed.pixelIndex(x + 1, y);
            out.append(static_cast<char>((high << 4) | low));
        }
    }
    for (int y = size - 1; y >= 0; --y) {
        quint32 bits = 0;
        for (int x = 0; x < size; ++x) {
            if (transparent(x, y)) {
                // A set bit means transparent; x = 0 sets bit 31 and x = 31 sets bit 0.
                bits |= 1u << (31 - x);
            }
        }
        appendBigEndian(out, bits);
    }
    return out;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: render-icons ICON_NAME HICOLOR_DIR PLATFORM_DIR\n");
        return 2;
    }
    const QString name = QString::fromLocal8Bit(argv[1]);
    const QDir out(QString::fromLocal8Bit(argv[2]));
    const QDir platformOut(QString::fromLocal8Bit(argv[3]));
    const QImage source(mainicon_xpm);
    const QImage pixels = source.convertToFormat(QImage::Format_ARGB32);
    // With a 32-pixel source, 64, 128 and 256 repeat pixels, while 16, 22, 24 and 48 are smoothed.
    // Smoothing blends new colours, hence the ARGB copy instead of the palette image.
    const auto sized = [&](int size) {
        return size % source.width() == 0
                   ? pixels.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                   : pixels.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };

    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("%1x%1/apps").arg(size);
        // Whole multiples keep the pixels sharp; the 32 x 32 original keeps its 16 colours.
        const QImage image =
            size == source.width() ? source.convertToFormat(QImage::Format_Indexed8) : sized(size);
        // The .png suffix selects the format. The first failure ends the run, leaving icons
        // already written in place.
        if (!out.mkpath(dir) || !image.save(out.filePath(dir + '/' + name + ".png"))) {
            std::fprintf(stderr, "render-icons: cannot write the %dx%d icon\n", size, size);
            return 1;
        }
    }
    if (!out.mkpath("scalable/apps") ||
        !writeSvg(pixels, out.filePath("scalable/apps/" + name + ".svg"))) {
        std::fprintf(stderr, "render-icons: cannot write the scalable icon\n");
        return 1;
    }
    // Creates the platform folder itself if needed. The icon is built from the source, not the
    // ARGB copy, to keep its palette.
    if (!platformOut.mkpath(".") ||
        !writeFile(platformOut.filePath("mainicon.ico"), icoFile16Colours(source))) {
        std::fprintf(stderr, "render-icons: cannot write the Windows icon\n");
        return 1;
    }
    return 0;
}
