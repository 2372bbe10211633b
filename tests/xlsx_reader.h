// Reads a workbook back with an independent reader (python3 with openpyxl).
#pragma once

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include "test_support.h"

namespace quor::test {

// The cells of the first sheet as {"A1": ["s", "text"], ...} under "cells", the number formats
// of the number cells as {"B2": "0.00", ...} under "formats" and the sheet names under "sheets"; empty when the reader failed (its error text goes to `error`).
inline QJsonObject ReadXlsxCells(const QString& path, QString* error = nullptr) {
    // Debian's interpreter, which has python3-openpyxl, before any other python3 on the path.
    const QString python = QFile::exists("/usr/bin/python3") ? QString("/usr/bin/python3") : QString("python3");
    QProcess p;
    p.start(python, {QString::fromStdString(dataPath("tools/xlsx_cells.py")), path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        if (error) *error = QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

}  // namespace quor::test
