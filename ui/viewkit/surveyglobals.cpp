/*
 * Gives the program variant name: a name set through SetProgramVariantName, else the executable's
 * file name, both lower-cased.
 */
#include "ui/viewkit/surveyglobals.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace quor {

namespace {
QString& variantOverride() {
    static QString name;
    return name;
}
}  // namespace

QString ProgramVariantName() {
    if (!variantOverride().isEmpty()) return variantOverride();
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName().toLower();
}

void SetProgramVariantName(const QString& name) { variantOverride() = name.toLower(); }

}  // namespace quor
