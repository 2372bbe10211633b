// Whole-file saves of bytes made in memory.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string_view>

#include "core/files/textfile.h"

namespace quor {

// Writes bytes as the whole new content of fileName atomically: a temporary file beside it, every
// write checked, flushed to disk, then renamed over it; false, with any previous file as it was,
// when anything fails. QSaveFile is not used for this: when the disk fills while it writes out
// its buffer at the commit it can report success and leave an empty file in place of the old one.
inline bool SaveBytesAtomically(const QString& fileName, const QByteArray& bytes) {
    return WriteFileAtomic(QFile::encodeName(fileName).toStdString(),
                           std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

}  // namespace quor
