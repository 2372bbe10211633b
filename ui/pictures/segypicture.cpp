/*
 * Turns SEG-Y data into RGB32 images. SegyToBitmap maps the file into memory, or reads it whole
 * when mapping fails, and parses it with ReadSegyTraces. It then passes the traces to
 * SegyTracesToImage, which copies each grey byte from SegyTracesToGrey into equal red, green and
 * blue. A failed open or parse returns a null image, with the message in error.
 */
#include "ui/pictures/segypicture.h"

#include <QFile>

#include <string_view>

namespace quor {

QImage SegyTracesToImage(const SegyTraces& data) {
    const SegyGreyPicture grey = SegyTracesToGrey(data);
    if (grey.width < 1 || grey.height < 1) return QImage();
    QImage image(grey.width, grey.height, QImage::Format_RGB32);
    for (int y = 0; y < grey.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Grey rows lie width bytes apart. The product is taken in size_t, so a large picture does
        // not overflow int.
        const uint8_t* row = grey.grey.data() + static_cast<size_t>(y) * static_cast<size_t>(grey.width);
        for (int x = 0; x < grey.width; ++x) line[x] = qRgb(row[x], row[x], row[x]);
    }
    return image;
}

QImage SegyToBitmap(const QString& fileName, QString& error) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot open the file %1: %2").arg(fileName, file.errorString());
        return QImage();
    }
    // Mapped rather than read: only the traces shown are touched, whatever the file's size.
    const qint64 size = file.size();
    // An empty file is not mapped; readAll then gives an empty view.
    uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
    QByteArray read;
    if (mapped == nullptr) read = file.readAll();
    const std::string_view bytes = mapped != nullptr
                                       ? std::string_view(reinterpret_cast<const char*>(mapped), static_cast<size_t>(size))
                                       : std::string_view(read.constData(), static_cast<size_t>(read.size()));
    SegyTraces data;
    std::string message;
    if (!ReadSegyTraces(bytes, data, message)) {
        error = QString::fromStdString(message);
        return QImage();
    }
    return SegyTracesToImage(data);
}

}  // namespace quor
