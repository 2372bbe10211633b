// SEG-Y files shown as grey pictures.
#pragma once

#include <QImage>
#include <QString>

#include "core/survey/segyfile.h"

namespace quor {

// The file as a grey picture: traces across, samples down (see SegyTracesToGrey). A null image
// with the message when the file cannot be read.
QImage SegyToBitmap(const QString& fileName, QString& error);
// The picture of traces already read (the same steps as SegyToBitmap after the read).
QImage SegyTracesToImage(const SegyTraces& data);

}  // namespace quor
