// A minimal GIF encoder for test pictures: one frame, a 256-entry colour table built from the
// picture's colours (at most 256), LZW data of literal codes only (a clear code every 250 pixels
// keeps every code 9 bits wide).
#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QVector>

#include <stdexcept>

namespace quor::test {

inline QByteArray EncodeGif(const QImage& source) {
    const QImage img = source.convertToFormat(QImage::Format_RGB32);
    QVector<QRgb> colours;
    QHash<QRgb, int> index;
    QVector<int> pixels;
    pixels.reserve(img.width() * img.height());
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y) | 0xFF000000u;
            auto it = index.find(c);
            if (it == index.end()) {
                if (colours.size() == 256) throw std::runtime_error("a GIF test picture holds at most 256 colours");
                it = index.insert(c, static_cast<int>(colours.size()));
                colours.push_back(c);
            }
            pixels.push_back(*it);
        }
    QByteArray out("GIF89a");
    auto word = [&out](int v) {
        out.append(static_cast<char>(v & 0xFF));
        out.append(static_cast<char>((v >> 8) & 0xFF));
    };
    word(img.width());
    word(img.height());
    out.append(static_cast<char>(0xF7));  // global table of 256 entries, 8 bits per primary
    out.append('\0');                     // background colour index
    out.append('\0');                     // aspect
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < colours.size() ? colours[i] : 0;
        out.append(static_cast<char>(qRed(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qBlue(c)));
    }
    out.append(',');
    word(0);
    word(0);
    word(img.width());
    word(img.height());
    out.append('\0');  // no local table, not interlaced
    out.append(static_cast<char>(8));  // LZW minimum code size
    QByteArray data;
    quint32 bits = 0;
    int count = 0;
    auto code = [&](int c) {
        bits |= static_cast<quint32>(c) << count;
        count += 9;
        while (count >= 8) {
            data.append(static_cast<char>(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    constexpr int clear = 256, end = 257;
    for (int i = 0; i < pixels.size(); ++i) {
        if (i % 250 == 0) code(clear);
        code(pixels[i]);
    }
    code(end);
    if (count > 0) data.append(static_cast<char>(bits & 0xFF));
    for (int at = 0; at < data.size(); at += 255) {
        const int n = std::min<int>(255, static_cast<int>(data.size()) - at);
        out.append(static_cast<char>(n));
        out.append(data.mid(at, n));
    }
    out.append('\0');
    out.append(';');
    return out;
}

}  // namespace quor::test
