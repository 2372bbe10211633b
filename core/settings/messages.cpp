/*
 * Holds the program's interface texts as one flat table of English and Russian pairs and hands
 * them out by message number. MessageText picks the entry for a number and a language, checking
 * both before indexing. The one-argument form takes the language from the process-wide `language`,
 * which LoadLanguageSetting in the settings code sets. The three caption pairs start out with
 * English texts, and FillCaptionPairs overwrites them from the table, so it must run after the
 * language is chosen for the captions to follow it.
 */
#include "core/settings/messages.h"

#include <stdexcept>

namespace quor {

// Starts at 0, so any text fetched before LoadLanguageSetting runs comes from the English column.
// LoadLanguageSetting stores only 0 or 1 here, falling back to 0 for any other value in the file.
int32_t language = 0;

// Blanks at the ends of the texts are part of them: callers join messages with data.
const std::array<std::string_view, 2 * MessageCount> messageTable = {
    "Log data scale", "Логарифмическая шкала",  // 0
    "Display labels", " Точки",  // 1
    "Display ColorBar", "Цветовая шкала",  // 2
    "Setup", "Настройки",  // 3
    "Print preview", "Предосмотр",  // 4
    "Refresh section", "Обновить изображение",  // 5
    "Save picture", "Сохранить изображение",  // 6
    "Output settings", "Масштаб изображения",  // 7
    "Layered section", "Слоистый разрез",  // 8
    "Layered section[topo]", "Слоистый разрез[с рельефом]",  // 9
    "Contour section", "Контурный разрез",  // 10
    "Smooth section", "Гладкий разрез",  // 11
    "Add background", "Файл подложки",  // 12
    "Increase bottom", "Увеличить глубину",  // 13
    "Decrease bottom", "Уменьшить глубину",  // 14
    "Set bottom", "Установить глубину",  // 15
    " display", " показать",  // 16
    "Parameter value", "Значение параметра",  // 17
    "Enter new", "Введите",  // 18
    " station ", " зондирование",  // 19
    " layer ", " слой",  // 20
    "New bottom depth", "Установить глубину",  // 21
    "Set new", "Установить",  // 22
    "Set maximal value", "Установить максимальное значение",  // 23
    "Choose new ", "Введите значение",  // 24
    " index", " индекс",  // 25
    "Enter value from 1 to ", "Введите значение от 1 до ",  // 26
    "Smooth image", "Гладкое изображение",  // 27
    "Display labels", "Показать точки",  // 28
    "Save XYZ file", "Сохранить XYZ файл",  // 29
    " display", " показать",  // 30
    " vertical", " вертикальный",  // 31
    "Set active ", "Сделать активным",  // 32
    "Lock row", "Закрепить ряд",  // 33
    "Free row", "Раскрепиь ряд",  // 34
    "User limits row", "Пределы для ряда",  // 35
    "Default limits row", "Пределы для ряда(по умолч)",  // 36
    "Default values row", "Значения для ряда(по умолч)",  // 37
    "Lock >>>", "Закрепить >>>",  // 38
    "Free >>>", "Раскрепить >>>",  // 39
    "User limits >>>", "Пределы >>>",  // 40
    "Default limits >>>", "Пределы(по умолч) >>>",  // 41
    "Default values >>>", "Значения(по умолч) >>>",  // 42
    "Lock col", "Закрепить колонку",  // 43
    "Free col", "Раскрепить колонку",  // 44
    "User limits col", "Пределы колонки",  // 45
    "Default limits col", "Пределы(по умолч) колонки",  // 46
    "Default values col", "Значения(по умолч) колонки",  // 47
    "Lock cell", "Закрепить ячейку",  // 48
    "Free cell", "Раскрепить ячейку",  // 49
    "User limits cell", "Пределы ячейки",  // 50
    "Default limits cell", "Пределы(по умолч) ячейки",  // 51
    "Default values cell", "Значения(по умолч) ячейки",  // 52
    "Set limites for ", "Установить пределы для ",  // 53
    "Click right button to select row options", "Нажмите правую кнопку мыши для настроек ряда",  // 54
    "Click right button to select column options", "Нажмите правую кнопку мыши для настроек колонки",  // 55
    "Click right button to cell options", "Нажмите правую кнопку мыши для настроек ячейки",  // 56
    "Set weight", "Установить вес",  // 57
    "Display observed", "Показать наблюденные",  // 58
    "Display calculated", "Показать расчетные",  // 59
    " display", " показать",  // 60
    "Set active ", "Установить ",  // 61
    "Display weights", "Показать веса",  // 62
    "Display legend", " Показать легенду",  // 63
    "Good point", "Хорошая точка",  // 64
    "Bad point", "Плохая точка",  // 65
    "Very bad point", "Брак",  // 66
    "Good points >>", "Хорошие точки >>",  // 67
    "Bad points >>", "Плохие точки >>",  // 68
    "Very bad point >>", "Брак >>",  // 69
    "Good points <<", "Хорошие точки <<",  // 70
    "Bad points <<", "Плохие точки <<",  // 71
    "Very bad point <<", "Брак <<",  // 72
    "Left axis ", "Левая ось ",  // 73
    "Right axis ", "Правая ось ",  // 74
    "Very big model error. Continue?", "Большпя невязка. Продолжить?",  // 75
    "Station: ", "Станция: ",  // 76
    ", position ", ", позиция ",  // 77
    " layers", " слоев",  // 78
    " % processed", " % обработано",  // 79
    "Error in data file", "Ошибка в файле данных",  // 80
    "Pseudo&section", "Псевдоразрез&Разрез",  // 81
    "Model editor", "Редактор модели",  // 82
    "Graphics", "Графики",  // 83
    "", "",  // 84
    "Models of ", "Модель ",  // 85
    "Pseudo-section", "Псевдоразрез",  // 86
    "Model-section", "Разрез",  // 87
    "MultiCurves plot", "Графики",  // 88
    "ModelCurves plot", "Редактор модели",  // 89
    "ProfilePlot", "Профильные графики",  // 90
    " number", " кол-во",  // 91
    " setup", " настройки",  // 92
    "Set ", "Установить ",  // 93
    "Data precision ", "Точность значений",  // 94
    "Data presision", "Точность значений",  // 95
    "Set precision value 0..5", "Установите точность 0..5",  // 96
    "Min", "Мин",  // 97
    "Min", "Мин",  // 98
    "Max", "Макс",  // 99
    "Fix", "Фикс",  // 100
    "Thickness", "Мощность",  // 101
    "Significant digits ", "Значащие цифры ",  // 102
    "Resistivity", "Сопротивление",  // 103
    "Polarizability", "Поляризуемость",  // 104
    "Apparent resistivity", "Кажущееся сопротивление",  // 105
    "Apparent polarizability", "Кажущаяся поляризуемость",  // 106
    "Spacing", "Разнос",  // 107
    " Max layers number", " Макс число слоев",  // 108
    " Layers number", " Число слоев",  // 109
    "Value", "Знач",  // 110
    "Minimum", "Мин",  // 111
    "Maximum", "Макс",  // 112
    "Invert", "Инвер",  // 113
    "Fixed", "Фикс",  // 114
    "from ", "из ",  // 115
    "from Any", "из любого",  // 116
    "", "",  // 117
    "File not found - ", "Файл не найден - ",  // 118
    "File not found - NotePad.exe", "Файл не найден - NotePad.exe",  // 119
    "", "",  // 120
    "Depth", "Глубина",  // 121
    "Save changes?", "Сохранить изменения?",  // 122
    "No text editor was found to open ", "Не найден текстовый редактор, чтобы открыть ",  // 123
    "Drawing views...", "Отрисовка окон...",  // 124
};

std::string MessageText(int k, int32_t lang) {
    // The language is checked before the number, so a call where both are wrong reports the
    // language. Without this check, lang = 2 with k = 124 would index entry 250, one past the
    // table's 250 entries.
    if (lang < 0 || lang > 1) throw std::out_of_range("interface language " + std::to_string(lang) + " is not 0 or 1");
    // With k = 125 (MessageCount) the entries would be 250 and 251, both past the end; a negative
    // k would wrap around when cast to size_t.
    if (k < 0 || k >= MessageCount) throw std::out_of_range("no message number " + std::to_string(k));
    // For example, k = 113 in Russian (lang 1) reads entry 2*113+1 = 227. The view is copied into
    // a new std::string, so callers own the text and can append data to it. A number with no text,
    // such as 84, gives an empty string, not an error.
    return std::string(messageTable[static_cast<size_t>(2 * k + lang)]);
}

// Reads the global on every call, so changing `language` affects only later calls; texts fetched
// earlier, such as the caption pairs, stay in the old language.
std::string MessageText(int k) { return MessageText(k, language); }

// Until FillCaptionPairs runs, these three pairs hold the English texts of messages 103/104,
// 105/106 and 101/121, so anything built earlier shows English whatever the language.
std::array<std::string, 2> parameterCaptions{"Resistivity", "Polarizability"};
std::array<std::string, 2> dataKindCaptions{"Apparent resistivity", "Apparent polarizability"};
std::array<std::string, 2> layerSizeCaptions{"Thickness", "Depth"};

// Uses the language in force at the time of the call, so run it after LoadLanguageSetting, and
// again whenever the language changes. If `language` is not 0 or 1, the first MessageText throws
// before any assignment, and all three pairs keep their previous texts.
void FillCaptionPairs() {
    parameterCaptions = {MessageText(103), MessageText(104)};
    dataKindCaptions = {MessageText(105), MessageText(106)};
    // The second entry of this pair is message 121, not 102: the two messages of a pair need not
    // be neighbours in the table.
    layerSizeCaptions = {MessageText(101), MessageText(121)};
}

}  // namespace quor
