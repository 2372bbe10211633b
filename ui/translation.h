// The translation tables of the windows that carry one (the main window with its tool windows,
// and the model table window): per component and property one English and one Russian text.
// A window applies its table when it is created; texts that the code builds at run time come
// from the message table instead.
#pragma once

#include <QString>

#include <vector>

class QObject;

namespace quor {

struct TranslationEntry {
    const char* component;  // object name
    const char* property;   // "caption", "hint", "items", "Panels[N].Text", "Buttons[N].Hint"
    const char* english;    // lines of a text on several lines, and the items of a list, end with '\n'
    const char* russian;    // nullptr: the English text stays
};

enum class TranslationTable { MainWindow, ModelTable };

const std::vector<TranslationEntry>& translationTable(TranslationTable table);

// The text of an entry in a language (0 English, 1 Russian); a missing Russian text gives the
// English one.
QString translatedText(const TranslationEntry& entry, int language);

// The "caption" text of a component of the table in a language; empty when the table has none.
QString TranslatedCaption(TranslationTable table, const char* component, int language);

// Applies the language column of the table to root and every object under it, found by object
// name: captions of actions, menus, group boxes, buttons, labels, tab pages and windows; hints as
// tool tips; the items of drop-down lists; status bar panels and the hints of caption buttons.
// Components the window does not have are skipped. Returns the number of texts set.
int ApplyTranslation(QObject* root, TranslationTable table, int language);

}  // namespace quor
