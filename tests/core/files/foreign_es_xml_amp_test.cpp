/*
 * Tests the converters that turn foreign sounding files into ".ves" text tables: ".es" files of
 * array and point sections, ".xml" pickets and ".amp" instrument files. Each test builds its input
 * as text or reads a fixture, converts it and compares the whole table text or single rows.
 * Several tests then pass that text to ConvertVesToNative to check which stations, layouts and
 * columns the next step keeps. Inputs the converters refuse only need to give ok false.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "core/files/foreign_readers.h"
#include "core/files/foreign_text.h"
#include "foreign_test_util.h"
#include "test_support.h"

namespace quor {
namespace {

using test::AllRowValues;
using test::Lines;
using test::RowValues;

constexpr double X = NoValueMarker;

// Arrays 1 and 2 define all four electrode distances, and array 3 defines only a1m. The third
// point names array 7, which is not defined, and the fourth point has no name.
const char* kEs =
    "[Array 1]\n"
    "a1m = 9; 19; 39\n"
    "a1n = 11; 21; 41\n"
    "b1m = 11; 21; 41\n"
    "b1n = 9; 19; 39\n"
    "abscissa = 10; 20; 40\n"
    "symmetric = yes\n"
    "[Array 2]\n"
    "a1m = 30\n"
    "a1n = 40\n"
    "b1m = 20\n"
    "b1n = 30\n"
    "abscissa = 5\n"
    "symmetric = no\n"
    "[Array 3]\n"
    "a1m = 10; 20; 30\n"
    "abscissa = 10; 20; 30\n"
    "[Point]\n"
    "name = 12\n"
    "array = 1\n"
    "data = 100; 200; 300\n"
    "ip = 1; 2\n"
    "model h = 5\n"
    "model ro = 10; 100\n"
    "model ip = 1; 3\n"
    "[Point]\n"
    "name = North  2\n"
    "distance = 50\n"
    "altitude = 3\n"
    "array = 3\n"
    "data = 10; 20; 30\n"
    "[Point]\n"
    "array = 7\n"
    "data = 1\n"
    "[Point]\n"
    "array = 2\n"
    "data = 5\n";

// In array 1, a1m 9 and a1n 11 around abscissa 10 give m -1 and n 1, so mn is 2. The third ip
// value is missing, so that eta_a cell is "*". Array 3 defines only a1m, so b, n and mn are "*" in
// each row, and the doubled space in "North  2" becomes one.
TEST(EsConverter, WritesOneVesTablePerPoint) {
    const EsConversion c = ConvertEsToVes(Lines(kEs));
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.vesText,
              "name: 12\n"
              "XYZ: 12 0 0\n"
              "a b m n sp mn rk eta_a\n"
              "-10 10 -1 1 10 2 100 1 \n"
              "-20 20 -1 1 20 2 200 2 \n"
              "-40 40 -1 1 40 2 300  * \n"
              "name: North 2\n"
              "XYZ: 50 0 3\n"
              "a b m n sp mn rk \n"
              "0 * 10 * 10 * 10 \n"
              "0 * 20 * 20 * 20 \n"
              "0 * 30 * 30 * 30 \n"
              "name: \n"
              "XYZ: 3 0 0\n"
              "a b m n sp mn rk \n"
              "0 10 30 40 5 10 5 \n");
    ASSERT_EQ(c.points.size(), 3u);  // the point of array 7 names no array
    EXPECT_EQ(c.points[0].vesName, "12");
    ASSERT_TRUE(c.points[0].hasModel);
    EXPECT_EQ(c.points[0].model.layers, 2);
    // "model ro" gives the resistivities and sets the number of layers (2), "model h" gives the
    // thicknesses, and "model ip" gives the chargeabilities.
    EXPECT_EQ(c.points[0].model.resistivities, (arofdoubleM{10, 100}));
    EXPECT_EQ(c.points[0].model.thicknesses, (arofdoubleM{5}));
    EXPECT_EQ(c.points[0].model.chargeabilities, (arofdoubleM{1, 3}));
    EXPECT_EQ(c.points[1].vesName, "North 2");
    EXPECT_FALSE(c.points[1].hasModel);
    EXPECT_EQ(c.points[2].vesName, "");
}

// The converter's table text goes through the ".ves" step. The third table is the unnamed point
// with a single row, and the native reader does not keep it.
TEST(EsConverter, VesTableReadsIntoStationsWithChargeability) {
    const EsConversion es = ConvertEsToVes(Lines(kEs));
    const VesConversion v = ConvertVesToNative(Lines(es.vesText));
    ASSERT_TRUE(v.ok);
    // Only one row holds eta_a values, and its first value is the ip value 1 of point 12.
    const auto eta = AllRowValues(v.text, "eta_a");
    ASSERT_EQ(eta.size(), 1u);
    EXPECT_EQ(eta[0][0], 1);
    ASSERT_EQ(v.stations.size(), 3u);
    EXPECT_EQ(v.stations[0].name, "12");
    EXPECT_TRUE(v.stations[0].keptByNativeReader);
    EXPECT_TRUE(v.stations[1].keptByNativeReader);
    EXPECT_FALSE(v.stations[2].keptByNativeReader);
}

TEST(EsConverter, WithoutPointsFails) {
    // An array section without any point section gives no table, so the conversion is refused.
    EXPECT_FALSE(ConvertEsToVes(Lines("[array 1]\na1m = 1\n")).ok);
    // Lists of one array that are shorter than a1m leave those spacings without electrodes.
    const EsConversion c = ConvertEsToVes(Lines("[array]\na1m = 1; 2\na1n = 3\nabscissa = 1\n[point]\ndata = 4; 5\n"));
    ASSERT_TRUE(c.ok);
    // Index 4 is the second data row: the name, XYZ, header and first row come before it.
    EXPECT_EQ(Lines(c.vesText)[4], "* * * * * * 5 ");
}

// A name runs to a key with its own "=" and holds a key without one; "Point" before a key starts no
// point; a point of an array the file does not define is named.
TEST(EsConverter, NamesEndAtAKeyWithItsOwnEqualsSign) {
    const EsConversion c = ConvertEsToVes(Lines("[Array 1]\na1m = 9; 19; 39\nabscissa = 10; 20; 40\n"
                                                "[Point]\nname = E1 distance = 25\ndata = 1; 2; 3\n"
                                                "[Point]\nname = Data point 3\ndata = 1; 2; 3\n"
                                                "[Point]\nPoint name = P3\narray = 2\ndata = 1; 2; 3\n"));
    ASSERT_TRUE(c.ok) << c.refusal;
    ASSERT_EQ(c.pointsRead.size(), 3u);
    EXPECT_EQ(c.pointsRead[0].name, "E1");
    EXPECT_EQ(c.pointsRead[0].distance, 25);
    EXPECT_EQ(c.pointsRead[1].name, "Data point 3");
    EXPECT_EQ(c.pointsRead[1].distance, 3);
    EXPECT_EQ(c.pointsRead[1].data, (arofdoubleM{1, 2, 3}));
    EXPECT_EQ(c.pointsRead[2].name, "P3");
    EXPECT_EQ(c.pointsRead[2].distance, 2);
    // P3 is still read, but it is not converted because array 2 is not defined.
    EXPECT_EQ(c.points.size(), 2u);
    // The line number is the 1-based line of P3's "[Point]" header, the tenth line of the input.
    EXPECT_EQ(c.notice, "Point \"P3\" (line 10) is left out: it names array 2, which the file does not define.");
}

// ---------------------------------------------------------------- ".xml"

std::string readFile(const std::string& path) {
    // The file is read in binary so that its bytes reach the test unchanged.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Numbers go through FloatToText23, so the expected rows have the same spelling as the converter's
// output.
std::string row(double ab, double mn, const std::string& r) {
    return FloatToText23(ab) + " " + FloatToText23(mn) + " " + r + "\n";
}

// Pickets without measurements still give a name line, an XYZ line and a header, with no rows.
TEST(XmlConverter, PicketsBecomeVesTables) {
    const auto lines = ReadForeignFileLines(test::dataPath("readers/pickets.xml"), true);
    ASSERT_TRUE(lines);
    const TextConversion c = ConvertXmlToVes(*lines);
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.text, "name: P1\n"
                      "XYZ: 100 5 12\n"
                      "ab mn res \n" +
                          row(2, 1, FloatToText23(5)) + row(2, 3, FloatToText23(2)) + row(4, 1, FloatToText23(3)) +
                          row(4, 3, "*") + row(6, 1, FloatToText23(4)) +  // the sixth measurement is beyond the spacings
                          "name: \n"
                          "XYZ: 1 0 0\n"
                          "ab mn res \n"
                          "name: P2\n"
                          "XYZ: 2 0 0\n"
                          "ab mn res \n" +
                          row(2, 0.1, FloatToText23(0.5)) + row(4, 0.1, FloatToText23(0.25)) +
                          row(6, 0.1, FloatToText23(0.125)) +
                          "name: \n"
                          "XYZ: 3 0 0\n"
                          "ab mn res \n"
                          "name: \n"
                          "XYZ: 4 0 0\n"
                          "ab mn res \n");
    // Through the ".ves" converter: AB, MN and R K.
    const VesConversion v = ConvertVesToNative(Lines(c.text));
    ASSERT_TRUE(v.ok);
    // The ".ves" step keeps two stations: P1 and P2, the only tables with rows.
    ASSERT_EQ(v.stations.size(), 2u);
    // The row without a resistance gives no layout.
    EXPECT_EQ(ParseDoubleList(Lines(v.text)[1]), (arofdoubleM{1, 1, 2, 3, 1, 2, 3}));
    // P1 has four rows with a resistance and P2 has three, so seven layouts remain.
    EXPECT_EQ(RowValues(v.text, "mn"), (arofdoubleM{1, 3, 1, 1, 0.1, 0.1, 0.1}));
}

TEST(XmlConverter, Utf16FileReadsLikeItsEightBitTwin) {
    const std::string bytes = readFile(test::dataPath("readers/pickets.xml"));
    std::string utf16 = "\xFF\xFE";
    // Each byte becomes a 16-bit unit with a zero high byte, which matches the little-endian order
    // that the "\xFF\xFE" byte order mark announces.
    for (char ch : bytes) utf16 += ch, utf16 += '\0';
    const auto dir = test::scratchDir("quor_xml_utf16");
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "pickets16.xml").string();
    {
        std::ofstream out(path, std::ios::binary);
        out << utf16;
    }
    const auto wide = ReadForeignFileLines(path, true);
    const auto narrow = ReadForeignFileLines(test::dataPath("readers/pickets.xml"), true);
    ASSERT_TRUE(wide && narrow);
    const TextConversion a = ConvertXmlToVes(*wide), b = ConvertXmlToVes(*narrow);
    ASSERT_TRUE(a.ok);
    // The UTF-16 copy must give exactly the text of the 8-bit fixture.
    EXPECT_EQ(a.text, b.text);
    // The scratch directory is removed only when no assertion above has stopped the test.
    std::filesystem::remove_all(dir);
}

TEST(XmlConverter, WithoutPicketsFails) {
    // A spacing without pickets, and a pickets block with a resistance but no spacing, are both
    // refused.
    EXPECT_FALSE(ConvertXmlToVes(Lines("<spacing value=\"1\"/>\n")).ok);
    EXPECT_FALSE(ConvertXmlToVes(Lines("<pickets>\n<resistance length=\"1\"/>\n")).ok);
}

// ---------------------------------------------------------------- ".amp"

std::string ampText(const std::string& code, const std::string& notation, const std::string& header,
                    const std::string& rows, const std::string& unit = "2") {
    return "maker\nmodel\ndate\n10.5 20.5 30\nx\ny\nSounding\n" + code + "\n" + notation + "\n" + unit + "\n" +
           "some other line\n" + header + "\n" + rows;
}

TEST(AmpConverter, IndexNotationGivesSpacingsFromTheUnitLength) {
    // Unit length 2 with Tx 0, Rx 3 and Dx 1 gives ab 14, mn 2 and sp 7. The line "comment" gives
    // no row, and the unreadable Rx "x" leaves ab and sp empty while mn keeps its value.
    const TextConversion c = ConvertAmpToVes(
        Lines(ampText("7 10 0 0", "Electrode index", "Time No Tx Rx Dx App.R App.Ch",
                      "12:00 1 0 3 1 55.5 2.5\ncomment\n12:01 2 0 x 1 60 3\n")));
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.text, "name:  \n"
                      "XYZ: 10.5 20.5 30\n"
                      "ab mn sp ro_a eta_a \n" +
                          FloatToText23(14) + " " + FloatToText23(2) + " " + FloatToText23(7) + " 55.5 2.5 \n" +
                          "* " + FloatToText23(2) + " * 60 3 \n");
    // Through the ".ves" converter, the chargeability column becomes the station's chargeability.
    const VesConversion v = ConvertVesToNative(Lines(c.text));
    ASSERT_TRUE(v.ok);
    EXPECT_EQ(RowValues(v.text, "eta_a"), (arofdoubleM{2.5}));
    // ax -7 is half of ab 14, on the negative side. The second row has no ab, so only its eta_a
    // 2.5 remains, from the first row.
    EXPECT_EQ(RowValues(v.text, "ax"), (arofdoubleM{-7}));
}

TEST(AmpConverter, DipoleAndPoleLayouts) {
    // Code 5 with unit 1 gives four electrodes a, b, m and n. Code 4 with unit 3 gives only a and
    // m. With "positions" notation, the x columns are taken as a, b, m and n, and the y columns
    // are dropped.
    const TextConversion d =
        ConvertAmpToVes(Lines(ampText("5 0 0 0", "index", "time no tx rx dx app.r", "1 1 0 2 1 40\n", "1")));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(Lines(d.text)[2], "a b m n sp ro_a ");
    EXPECT_EQ(ParseDoubleList(Lines(d.text)[3]), (arofdoubleM{0, 1, 3, 4, 2, 40}));
    const TextConversion p =
        ConvertAmpToVes(Lines(ampText("4 10", "index", "time no tx rx dx app.r", "1 1 1 2 1 40\n", "3")));
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(Lines(p.text)[2], "a m sp ro_a ");
    EXPECT_EQ(ParseDoubleList(Lines(p.text)[3]), (arofdoubleM{1, 6, 2.5, 40}));
    const TextConversion e = ConvertAmpToVes(
        Lines(ampText("6", "positions", "time no ax ay bx by mx my nx ny app.r", "1 1 -5 0 5 0 -1 0 1 0 33\n")));
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(Lines(e.text)[2], "a b m n ro_a ");
    EXPECT_EQ(Lines(e.text)[3], "-5 5 -1 1 33 ");
}

// A position that does not read is no value in its column, and the rows after it stay in the
// table the ".ves" converter reads.
TEST(AmpConverter, ADamagedPositionKeepsTheLaterRows) {
    // "~10" does not read, so a is "*". "-20m" reads as -20, as the expected fifth line shows.
    const TextConversion c = ConvertAmpToVes(Lines(ampText(
        "6", "positions", "time no ax ay bx by mx my nx ny app.r",
        "1 1 -5 0 5 0 -1 0 1 0 33\n2 2 ~10 0 10 0 -1 0 1 0 44\n3 3 -20m 0 20 0 -1 0 1 0 55\n")));
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(Lines(c.text)[4], "* 10 -1 1 44 ");
    EXPECT_EQ(Lines(c.text)[5], "-20 20 -1 1 55 ");
    const VesConversion v = ConvertVesToNative(Lines(c.text));
    ASSERT_TRUE(v.ok);
    arofdoubleM rho = RowValues(v.text, "ro_a");
    // The values are sorted, so the check does not depend on the row order the ".ves" step uses.
    std::sort(rho.begin(), rho.end());
    EXPECT_EQ(rho, (arofdoubleM{33, 44, 55}));
}

TEST(AmpConverter, RejectedFiles) {
    const std::string h = "time no tx rx dx app.r";
    // The rejected files are: an unknown code, an empty code line, code 11, a header without a
    // resistivity column, a line that is not a table header, and a seventh line other than
    // "Sounding".
    EXPECT_FALSE(ConvertAmpToVes(Lines(ampText("1 2 3 4", "index", h, "1 1 0 2 1 40\n"))).ok);  // no known code
    EXPECT_FALSE(ConvertAmpToVes(Lines(ampText("", "index", h, "1 1 0 2 1 40\n"))).ok);
    EXPECT_FALSE(ConvertAmpToVes(Lines(ampText("11", "index", h, "1 1 0 2 1 40\n"))).ok);  // code 11: no layout
    EXPECT_FALSE(ConvertAmpToVes(Lines(ampText("5", "index", "time no tx rx dx", "1 1 0 2 1\n"))).ok);
    EXPECT_FALSE(ConvertAmpToVes(Lines(ampText("5", "index", "no table header", "1 1 0 2 1\n"))).ok);
    std::string notSounding = ampText("5", "index", h, "1 1 0 2 1 40\n");
    // "Profile!" has the same length as "Sounding", so only that word changes.
    notSounding.replace(notSounding.find("Sounding"), 8, "Profile!");
    EXPECT_FALSE(ConvertAmpToVes(Lines(notSounding)).ok);
}

}  // namespace
}  // namespace quor
