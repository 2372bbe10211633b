/*
 * Sets the texts of a window's widgets and actions from one of two constant tables, in English or
 * Russian. Each entry names an object and a property. ApplyTranslation finds every object of that
 * name under the root, the root included, and takes the entry's text from translatedText. It hands
 * that text to the setter for the property: captions, hints and drop-down items each have their
 * own, and any other property goes to the indexed setter for status panels and buttons.
 * TranslatedCaption reads one caption without touching any widget.
 */
#include "ui/translation.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace quor {

namespace {

// Main window (with the setup tool window's controls).
const std::vector<TranslationEntry> mainWindowTable = {
    {"abcToolWindow1", "caption", "Program setup", "Настройки программы"},
    {"TabSheet1", "caption", "Options", "Опции"},
    {"GroupBox3", "caption", "Project AutoSaving", "Автосохранение проекта"},
    {"abcSuperLabel7", "caption", "  Autosave", " Автосохр"},
    {"abcSuperLabel12", "caption", "  Time interval (min)", " Интервал (мин)"},
    {"GroupBox4", "caption", "Labels", "Метки"},
    {"abcSuperLabel13", "caption", "  Font", "  Шрифт"},
    {"abcSuperLabel14", "caption", "  Label size", "  Подписи"},
    {"abcSuperLabel17", "caption", "  Legend size", "  Легенда"},
    {"GroupBox5", "caption", "Utils", "Дополнительно"},
    {"abcSuperLabel16", "caption", "  Linear axis step", " Шаг лин.оси"},
    {"abcSuperLabel19", "caption", "  Alarm if error >", " Сигнал если RMS>"},
    {"TabSheet2", "caption", "Defaults", "По умолч"},
    {"TabSheet3", "caption", "Start model", "Начальная модель"},
    {"abcSuperLabel5", "caption", "  Construct layers from", " Создать модель из"},
    {"abcSuperLabel9", "caption", "  Layers number", " Число слоев"},
    {"GroupBox2", "caption", "Constructor options", "Конструктор"},
    {"abcSuperLabel8", "caption", "  Thikness incremental factor", " Множитель мощности"},
    {"abcSuperLabel10", "caption", "  Parameter factor", " Множитель параметра"},
    {"TabSheet4", "caption", "Inversion", "Инверсия"},
    {"abcSuperLabel1", "caption", "  Smoothing factor", " Сглаживание"},
    {"abcSuperLabel18", "caption", "  Profile style", " Профиль"},
    {"abcSuperLabel23", "caption", "        Depth smoothing", "       Сгл. с глубиной"},
    {"abcSuperLabel33", "caption", "  Robust", " Робаст"},
    {"abcSuperLabel3", "caption", "  Style", " Стиль"},
    {"abcSuperLabel2", "caption", "  Threshold", " Предел"},
    {"abcSuperLabel11", "caption", "  Filter", " Фильтр"},
    {"SpeedButton2", "caption", "1.5D", nullptr},
    {"GroupBox1", "caption", "Stop conditions", " Останов"},
    {"abcSuperLabel4", "caption", " Iterations", " Итерация"},
    {"abcSuperLabel21", "caption", " RMS value", " Невязка"},
    {"abcSuperLabel22", "caption", "  Reduction error", " Расхождение"},
    {"CheckBox2", "caption", "Thick/depth", "Мощн/глуб"},
    {"File1", "caption", "File", "Файл"},
    {"Opendatafile1", "caption", "Open data", "Открыть данные"},
    {"Savefile1", "caption", "Save data", "Сохранить данные"},
    {"Editdata1", "caption", "Edit data", "Редактировать данные"},
    {"Setup2", "caption", "Program setup", "Настройки программы"},
    {"Recent1", "caption", "Recent", "Последние"},
    {"Exit1", "caption", "Exit", "Выход"},
    {"Window1", "caption", "Window", "Окна"},
    {"Standartstyle1", "caption", "Tile vertical", "Опорядочить вертикально"},
    {"Extendedstyle1", "caption", "Tile horizontal", "Опорядочить горизонтально"},
    {"QuorStandart1", "caption", "Quor \"Standart\"", nullptr},
    {"QuorProfile1", "caption", "Quor \"Profile\"", nullptr},
    {"Quorxx1", "caption", "Quor \"User\"", nullptr},
    {"QuorInterpretation1", "caption", "Quor \"Interpretation\"", nullptr},
    {"Default1", "caption", "Default", "По умолчанию"},
    {"Displayarray1", "caption", "Display array", "Показать установку"},
    {"Help1", "caption", "Help", "Помощь"},
    {"About1", "caption", "About", "О программе"},
    {"Context1", "caption", "Context", "Справка"},
    {"Checkforupdates1", "caption", "Check for updates", "Проверить обновления"},
    {"N7", "caption", "Русский", nullptr},
    {"English1", "caption", "English", nullptr},
    {"abcToolbarButton10", "hint", "Open data file", "Открыть файл"},
    {"abcToolbarButton9", "hint", "Save data to file", "Сохранить файл"},
    {"abcToolbarButton8", "hint", "Program setup", "Настройки программы"},
    {"abcToolbarButton11", "hint", "Split layer", "Разбить слой"},
    {"abcToolbarButton5", "hint", "Merge layers", "Склеить слои"},
    {"abcToolbarButton3", "hint", "Delete layer", "Удалить слой"},
    {"abcToolbarButton4", "hint", "Fast inversion[Left] \nProfile inversion [Right]",
     "Инверсия точки(левая кнопка), Инверсия профиля(правая кнопка)"},
    {"abcToolbarButton1", "hint", "Copy model", "Копировать модель"},
    {"abcToolbarButton2", "hint", " Paste model [Left]\n Paste model >> [Right]",
     "Вставить модель(левая кнопка), во все следующие(правая кнопка)"},
    {"SpeedButton10", "hint", "UnDo", "Отменить действие"},
    {"SpeedButton1", "hint", "ReConstruct models", "Перестроить модели"},
    {"Edit9", "hint",
     "Since the resolution of the resistivity method decreases with depth, \n"
     "the damping factor used in the inversion least-squares method is normally \n"
     "also increased with each deeper layer. Use a larger value (>1) if the model shows \n"
     "unnatural oscillations in the resistivity values in the lower sections, else (<1).",
     "Если модель сильно осцилирует с глубиной используйте большие значения для данного параметра(>1)"},
    {"ComboBox2", "items", "curve extremums\nincremental factor", "Экстремумы кривой\nМножитель"},
    {"ComboBox5", "items", "Current station model\nStart station model\nPrevious station model",
     "Текущая модель\nНачальная модель\nПредыдущая модель"},
    {"ComboBox1", "items", "Standart\nSmooth\nFocused", "Стандартная\nГладкая\nФокусирующая"},
    {"StatusBar1", "Panels[2].Text", "Model error, %", "Невязка, %"},
};

// Model table window.
const std::vector<TranslationEntry> modelTableTable = {
    {"TTableForm", "caption", "Model table", "Таблица модели"},
    {"TabSheet1", "caption", "Model table", "Таблица модели"},
    {"TabSheet2", "caption", "Limits", "Пределы"},
    {"abcToolbarButton6", "caption", "Auto               ", "Авто               "},
    {"Dataprecision1", "caption", "Significant digits 0", "Значащие цифры 0"},
    {"Displaylimits1", "caption", "Display limits", "Показать пределы"},
    {"Options1", "caption", "Options", "Опции"},
    {"Correlationmatrix1", "caption", "Correlation matrix", "Корреляционная матрица"},
    {"Correlationplot1", "caption", "Correlation plot", "Карта корреляционной связи"},
    {"Equalenceplot1", "caption", "Equalence plot", "Эквивалентные модели"},
    {"Returntostartmodel1", "caption", "Start model", "К начальной модели"},
    {"Savetabletofile1", "caption", "Save table", "Сохранить модель"},
    {"Opentable1", "caption", "Open table", "Открыть модель"},
    {"Refoc1", "caption", "Layers summarization", "Суммаризация слоев"},
    {"MenuItem1", "caption", "Options", "Опции"},
    {"Default1", "caption", "Default", "По умолчанию"},
    {"mxCaptionBarButtons1", "Buttons[0].Hint", "Options", nullptr},
    {"mxCaptionBarButtons1", "Buttons[1].Hint", "Next", nullptr},
    {"mxCaptionBarButtons1", "Buttons[2].Hint", "Previous", nullptr},
};

// Doubles every '&' so that Qt shows it literally instead of taking it as a mnemonic marker: "A &
// B" becomes "A && B". Action, menu, button and tab texts go through it; group box titles, labels
// and window titles get the text as it is.
QString menuText(const QString& s) { return QString(s).replace(QLatin1Char('&'), QLatin1String("&&")); }

// Picks where the caption goes by the object's class, most specific first: a QMenu or a button is
// also a QWidget and would otherwise only get a window title. Returns false only for an object
// that is neither an action nor a widget.
bool setCaption(QObject* o, const QString& text) {
    if (auto* a = qobject_cast<QAction*>(o)) {
        a->setText(menuText(text));
        return true;
    }
    if (auto* m = qobject_cast<QMenu*>(o)) {
        m->setTitle(menuText(text));
        return true;
    }
    if (auto* g = qobject_cast<QGroupBox*>(o)) {
        g->setTitle(text);
        return true;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(o)) {
        b->setText(menuText(text));
        return true;
    }
    if (auto* l = qobject_cast<QLabel*>(o)) {
        l->setText(text);
        return true;
    }
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) return false;
    // A page of a tab widget: the tab's text.
    if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
            // A tab page sits in the tab widget's internal stacked widget, so the tab widget is
            // its grandparent; indexOf gives -1 for a widget that is not one of its pages, and the
            // caption then falls through to the window title.
            const int i = tabs->indexOf(w);
            if (i >= 0) {
                tabs->setTabText(i, menuText(text));
                return true;
            }
        }
    // Any other widget, such as the window "TTableForm", takes the caption as its window title, so
    // every widget accepts a caption.
    w->setWindowTitle(text);
    return true;
}

// An action gets the hint as both tool tip and status tip; a widget only as tool tip. Objects of
// other classes are refused.
bool setHint(QObject* o, const QString& text) {
    if (auto* a = qobject_cast<QAction*>(o)) {
        a->setToolTip(text);
        a->setStatusTip(text);
        return true;
    }
    if (auto* w = qobject_cast<QWidget*>(o)) {
        w->setToolTip(text);
        return true;
    }
    return false;
}

// Item i of the text renames item i of the box, and items past the box's count are appended:
// "Standart\nSmooth\nFocused" on a box of two renames both and adds "Focused". Items beyond the
// text's count are kept.
bool setItems(QObject* o, const QString& text) {
    auto* box = qobject_cast<QComboBox*>(o);
    if (!box) return false;
    const QStringList items = text.split(QLatin1Char('\n'));
    const int current = box->currentIndex();
    // Signals stay blocked while the items change, so renaming, or appending the first item to an
    // empty box, does not reach the handlers as a change of selection.
    const QSignalBlocker block(box);
    for (int i = 0; i < items.size(); ++i) {
        if (i < box->count()) box->setItemText(i, items[i]);
        else box->addItem(items[i]);
    }
    // The earlier selection is put back when it still exists; a box that was empty (index -1)
    // keeps the selection that adding items gave it.
    if (current >= 0 && current < box->count()) box->setCurrentIndex(current);
    return true;
}

// "Panels[N].Text" of a status bar: its label "StatusPanelN"; "Buttons[N].Hint": the N-th button
// under the component.
bool setIndexed(QObject* o, const QString& property, const QString& text) {
    // Built once and reused. "Panels[2].Text" gives the captures "Panels", "2" and "Text"; only
    // the first two are used afterwards.
    static const QRegularExpression re(QStringLiteral("^(Panels|Buttons)\\[(\\d+)\\]\\.(Text|Hint)$"));
    const auto m = re.match(property);
    if (!m.hasMatch()) return false;
    const int n = m.captured(2).toInt();
    if (m.captured(1) == QLatin1String("Panels")) {
        // Searched anywhere under the component: panel 2 of "StatusBar1" is its descendant label
        // "StatusPanel2", and without that label the entry is not applied.
        auto* label = o->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(n));
        if (!label) return false;
        label->setText(text);
        return true;
    }
    // Buttons are numbered in the order findChildren returns all of the component's descendant
    // buttons; an index at or past their number sets nothing.
    const auto buttons = o->findChildren<QAbstractButton*>();
    if (n >= buttons.size()) return false;
    buttons[n]->setToolTip(text);
    return true;
}

}  // namespace

// Any value other than MainWindow selects the model table window's table.
const std::vector<TranslationEntry>& translationTable(TranslationTable table) {
    return table == TranslationTable::MainWindow ? mainWindowTable : modelTableTable;
}

// Only language 1 selects the Russian column; any other value gives English, as does an entry with
// a null Russian text, such as "1.5D".
QString translatedText(const TranslationEntry& entry, int language) {
    if (language == 1 && entry.russian) return QString::fromUtf8(entry.russian);
    return QString::fromUtf8(entry.english);
}

// The first caption entry of that component wins; "TabSheet1" has different captions in the two
// tables, so the table decides.
QString TranslatedCaption(TranslationTable table, const char* component, int language) {
    for (const TranslationEntry& e : translationTable(table))
        if (qstrcmp(e.component, component) == 0 && qstrcmp(e.property, "caption") == 0)
            return translatedText(e, language);
    return QString();
}

// The count rises once per object whose setter accepted the text: a name matching two objects
// counts twice, and an entry with no matching object adds nothing. A null root sets nothing and
// returns 0.
int ApplyTranslation(QObject* root, TranslationTable table, int language) {
    if (!root) return 0;
    int count = 0;
    for (const TranslationEntry& e : translationTable(table)) {
        const QString name = QString::fromLatin1(e.component);
        QList<QObject*> targets;
        // findChildren only searches below root, so the root is checked by itself; this is how
        // "TTableForm" captions the model table window.
        if (root->objectName() == name) targets << root;
        targets << root->findChildren<QObject*>(name);
        const QString text = translatedText(e, language);
        const QString property = QString::fromLatin1(e.property);
        for (QObject* o : targets) {
            bool done = false;
            // Any property other than caption, hint and items, "Panels[2].Text" for one, goes to
            // setIndexed, which refuses what it cannot parse.
            if (property == QLatin1String("caption")) done = setCaption(o, text);
            else if (property == QLatin1String("hint")) done = setHint(o, text);
            else if (property == QLatin1String("items")) done = setItems(o, text);
            else done = setIndexed(o, property, text);
            if (done) ++count;
        }
    }
    return count;
}

}  // namespace quor
