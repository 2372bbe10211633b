// The name a save dialog offers: the project's data file under the extension of the dialog's
// filter ("survey.qlf" offered as "survey.dxf"), so that an export lands beside its data.
#pragma once

#include <QFileInfo>
#include <QString>

#include "core/project/project.h"
#include "ui/modal.h"

namespace quor {

// Empty without a data file that exists (a new project, a file since removed).
inline QString OfferedSaveName(const QString& pipeFilter, int filterIndex = 1) {
    const QString data = QString::fromStdString(project.profile.fileName);
    if (data.isEmpty() || !QFileInfo(data).isFile()) return QString();
    return WithFilterExtension(data, pipeFilter, filterIndex);
}

}  // namespace quor
