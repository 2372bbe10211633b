// Checks that the texts of a grid are not cut: every text, drawn two pixels in from both sides of
// its cell without the cell's grid line, fits the width its column is shown with.
#pragma once

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QPainter>

#include <string>

#include <gtest/gtest.h>

#include "ui/chart/htmltext.h"
#include "ui/chart/symbolfont.h"
#include "ui/grid/stringgrid.h"

namespace quor::test {

// The width a column is drawn with: the row header's for a fixed column 0, the header
// section's for the others.
inline int drawnColumnWidth(const StringGrid& g, int col) {
    if (col < g.fixedCols()) return g.verticalHeader()->width();
    return g.horizontalHeader()->sectionSize(col - g.fixedCols());
}

// The width a cell's text takes in the font the grid draws it with.
inline int textAdvance(const StringGrid& g, int col, int row) {
    GridCellState s;
    s.fixed = col < g.fixedCols() || row < g.fixedRows();
    QString text = g.cell(col, row);
    const QFont font = g.cellLook(col, row, s).font;
    if (text.contains(QLatin1String("<font"))) {
        QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&probe);
        painter.setFont(font);
        QSize extent;
        HtmlTextExtent(painter, text, extent);
        return extent.width();
    }
    const QFont drawn = SymbolResolvedFont(font, text);  // may turn the letters into the drawn ones
    return QFontMetrics(drawn, &g).horizontalAdvance(text);
}

// Lets the grid measure its columns as it does before it is drawn, then checks every shown
// column. Returns the number of texts checked.
inline int expectTextsFit(StringGrid& g, const std::string& what) {
    QCoreApplication::processEvents();
    int checked = 0;
    for (int c = 0; c < g.colCount(); ++c) {
        if (g.gridColumnHidden(c)) continue;
        const int width = drawnColumnWidth(g, c);
        EXPECT_EQ(width, g.shownColWidth(c)) << what << " column " << c;
        EXPECT_GE(width, g.colWidths(c)) << what << " column " << c;
        for (int r = 0; r < g.rowCount(); ++r) {
            if (g.cell(c, r).isEmpty()) continue;
            ++checked;
            EXPECT_LE(textAdvance(g, c, r) + 5, width)
                << what << " cell (" << c << ", " << r << ") \"" << g.cell(c, r).toStdString() << "\"";
        }
    }
    return checked;
}

}  // namespace quor::test
