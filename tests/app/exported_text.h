// Small independent readers of the text files the program exports: its non-empty lines, the words
// of a line and a number as the file prints it.
#pragma once

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cmath>

namespace quor::test {

// The non-empty lines of a text file, without their line ends.
inline QStringList fileLines(const QString& name) {
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    for (QString l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
        if (!l.trimmed().isEmpty()) out << l;
    }
    return out;
}

inline QStringList words(const QString& line) {
    return line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// A number as a file prints it (C locale whatever the process' locale); NaN when it is none.
inline double number(const QString& text) {
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? v : std::nan("");
}

}  // namespace quor::test
