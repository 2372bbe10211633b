/*
 * Tests the two-language message table and its lookup. messageTable keeps message k's English text
 * at index 2*k and its Russian text at 2*k+1. MessageText returns one of the two, either for a
 * language passed in or for the global language. The fixture puts language back to 0 after each
 * test, because the tests change it.
 */
#include "core/settings/messages.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quor {
namespace {

class MessagesTest : public ::testing::Test {
protected:
    // Tests change the global language, and resetting it here keeps later tests on English.
    void TearDown() override { language = 0; }
};

TEST_F(MessagesTest, TableHoldsPairsOfEveryMessage) {
    // 250 entries is two per message, for the 125 messages counted next.
    EXPECT_EQ(messageTable.size(), 250u);
    EXPECT_EQ(MessageCount, 125);
    int withText = 0;
    for (int k = 0; k < MessageCount; ++k) {
        // For message k, the English text is at 2*k and the Russian text at 2*k+1.
        const bool en = !messageTable[2 * k].empty(), ru = !messageTable[2 * k + 1].empty();
        EXPECT_EQ(en, ru) << k;  // a message has both texts or none
        withText += en;
    }
    EXPECT_EQ(withText, 122);
    // The sum of both texts is "" only when both are empty, so these are three of the numbers
    // without text.
    for (int k : {84, 117, 120}) EXPECT_EQ(MessageText(k, 0) + MessageText(k, 1), "") << k;
}

TEST_F(MessagesTest, SampleTexts) {
    struct Case {
        int k;
        const char* en;
        const char* ru;
    };
    const Case cases[] = {
        {0, "Log data scale", "Логарифмическая шкала"},
        {1, "Display labels", " Точки"},
        {16, " display", " показать"},
        {34, "Free row", "Раскрепиь ряд"},
        {53, "Set limites for ", "Установить пределы для "},
        {75, "Very big model error. Continue?", "Большпя невязка. Продолжить?"},
        {79, " % processed", " % обработано"},
        {80, "Error in data file", "Ошибка в файле данных"},
        {81, "Pseudo&section", "Псевдоразрез&Разрез"},
        {101, "Thickness", "Мощность"},
        {103, "Resistivity", "Сопротивление"},
        {104, "Polarizability", "Поляризуемость"},
        {108, " Max layers number", " Макс число слоев"},
        {113, "Invert", "Инвер"},
        {119, "File not found - NotePad.exe", "Файл не найден - NotePad.exe"},
        {121, "Depth", "Глубина"},
        {122, "Save changes?", "Сохранить изменения?"},
        {123, "No text editor was found to open ", "Не найден текстовый редактор, чтобы открыть "},
        {124, "Drawing views...", "Отрисовка окон..."},
    };
    for (const auto& c : cases) {
        language = 0;
        // With no language argument, MessageText reads the global language.
        EXPECT_EQ(MessageText(c.k), c.en) << c.k;
        language = 1;
        EXPECT_EQ(MessageText(c.k), c.ru) << c.k;
        EXPECT_EQ(messageTable[2 * c.k], c.en);
        EXPECT_EQ(messageTable[2 * c.k + 1], c.ru);
    }
}

TEST_F(MessagesTest, BlanksAtTheEndsArePartOfTheText) {
    const std::string name = "St1";
    language = 0;
    // The blanks at the ends of messages 76 and 77 are what separate the joined pieces. Trimming
    // them would run the name and the words together.
    EXPECT_EQ(MessageText(76) + name + MessageText(77) + "12", "Station: St1, position 12");
    language = 1;
    EXPECT_EQ(MessageText(76) + name + MessageText(77) + "12", "Станция: St1, позиция 12");
}

TEST_F(MessagesTest, EqualTextsStaySeparateMessages) {
    // Texts that are equal in one language are still separate entries, so editing one must not
    // change the other.
    EXPECT_EQ(MessageText(21, 1), MessageText(15, 1));
    EXPECT_NE(MessageText(21, 0), MessageText(15, 0));
    EXPECT_EQ(MessageText(28, 0), MessageText(1, 0));
    EXPECT_NE(MessageText(28, 1), MessageText(1, 1));
    EXPECT_EQ(MessageText(88, 1), "Графики");
    EXPECT_EQ(MessageText(83, 1), "Графики");
    EXPECT_EQ(MessageText(89, 1), MessageText(82, 1));
    EXPECT_EQ(MessageText(88, 0), "MultiCurves plot");
}

TEST_F(MessagesTest, LookupChecksLanguageAndNumber) {
    // Only 0 and 1 are valid languages. Values on either side of that range throw.
    language = 2;
    EXPECT_THROW(MessageText(0), std::out_of_range);
    language = -1;
    EXPECT_THROW(MessageText(0), std::out_of_range);
    language = 0;
    // Valid message numbers run from 0 to 124, so both neighbours of that range throw.
    EXPECT_THROW(MessageText(125), std::out_of_range);
    EXPECT_THROW(MessageText(-1), std::out_of_range);
    // A lookup that threw earlier leaves later lookups working.
    EXPECT_EQ(MessageText(121), "Depth");
}

}  // namespace
}  // namespace quor
