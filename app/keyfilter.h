// The keys of the profile windows: every key that goes down in the main window or one of its
// MDI children reaches KeyCommand once, unconsumed. Keys typed into a text field or a grid
// editor reach no command; while a file opens or an inversion runs only Esc does.
#pragma once

#include <cstdint>

class QObject;
class QWidget;
class QKeyEvent;

namespace quor {

// The key code KeyCommand knows for a Qt key (Esc 27, Space 32, arrows 37..40, letters their
// upper-case code); 0 for keys it does not know.
uint16_t KeyCommandCode(const QKeyEvent& event);

// Installs the filter on the application for the main window (once).
void installKeyCommandFilter(QWidget* mainWindow);

// True when keys typed into the widget belong to it (text fields, editable lists, spin boxes).
bool WidgetTakesTyping(const QWidget* widget);

}  // namespace quor
