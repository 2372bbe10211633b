// The borehole editor's "carotage mode" button: log curves imported from a text or LAS file,
// or, when the editor is already in curve mode, the current curve's "Settings".
//
// The editor hands over its borehole list, the index of its current borehole, the current survey
// line and its own steps (button looks, series preparation, showing a borehole, repainting); the
// button then only calls run():
//
//     carotage_ = std::make_unique<CarotageMode>(CarotageEditor{&boreholes, &current, ...});
//     carotageHandler = [this] { carotage_->run(); };
#pragma once

#include <QPointer>
#include <QString>

#include <functional>

#include "core/project/dataconfig.h"

class QWidget;

namespace quor {

class Tcrsett;

struct CarotageEditor {
    arcar* boreholes = nullptr;  // the editor's list
    int* current = nullptr;      // index of its current borehole
    int line = 0;                // current survey line: the lineIndex of boreholes added here
    QWidget* parent = nullptr;   // the editor window (dialogs are centred on it)

    // Whether the editor is in curve mode; unset: the current borehole is a log curve (kind 0).
    std::function<bool()> curveMode;
    // "carotage mode" shown pressed and "Column mode" raised.
    std::function<void()> setCurveModeLooks;
    std::function<void(int)> prepareBoreholeSeries;  // PrepareBoreholeSeries (i)
    std::function<void(int)> showBorehole;           // ShowBorehole (i)
    std::function<void()> repaint;                   // Repaint
    // AddBorehole of the editor (appends, prepares, makes current and shows). Unset: a column of
    // one empty layer on the current line is appended here and prepared, made current and shown
    // through the steps above.
    std::function<void()> addBorehole;
};

class CarotageMode {
public:
    explicit CarotageMode(CarotageEditor editor);
    ~CarotageMode();
    CarotageMode(const CarotageMode&) = delete;
    CarotageMode& operator=(const CarotageMode&) = delete;

    // The button. Nothing happens on an empty list. In curve mode: the current curve's settings.
    // Otherwise the file dialog ("Carotage files|*.txt;*.dat;*.las"): a LAS file is imported
    // through the column window, one borehole per curve (the first into the current borehole);
    // any other file gives the current borehole the curve of its number pairs (four at least).
    // Unless a LAS import is abandoned, the editor then shows curve mode, the curves are normed
    // and the current borehole is prepared, shown and repainted.
    void run();

    // The "Settings" window, kept between uses (its depth unit is remembered).
    Tcrsett& settings();

    // The current survey line changed (the line of boreholes added here).
    void setLine(int line) { e_.line = line; }

private:
    // False when the column window was not closed with "OK" (or the file cannot be read).
    bool importLas(const QString& path);
    void importText(const QString& path);
    void addBorehole();
    void finish();
    carotagedata& currentBorehole() { return (*e_.boreholes)[static_cast<size_t>(*e_.current)]; }

    CarotageEditor e_;
    QPointer<Tcrsett> settings_;
};

}  // namespace quor
