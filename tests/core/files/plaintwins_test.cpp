// Field files whose rows carry stand-ins, labels, tags, units or grouped digits read exactly as
// their plain twins: the same file with the numbers as the program reads them and "*" for no
// value. Both are opened through the real open routine and the two projects compared.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/files/opendata.h"
#include "core/numerics/numtext.h"
#include "core/project/engine.h"
#include "core/files/nativefile.h"
#include "core/project/dataconfig.h"
#include "core/project/linegeometry.h"
#include "core/settings/headless_host.h"
#include "test_support.h"

namespace quor {
namespace {

// What a reader made of a file: the spacings and every station with its place and its values.
struct ReadProject {
    bool opened = false;
    arofdoubleM spacings;
    std::vector<std::string> stations;  // one text per station, in the project's order

    std::string text() const {
        std::ostringstream s;
        s << "spacings:";
        for (double v : spacings) s << ' ' << FloatToShortText(v);
        s << '\n';
        for (const std::string& st : stations) s << st << '\n';
        return s.str();
    }
};

std::string valuesText(const ararofdoubleM& curves) {
    std::string s;
    for (const arofdoubleM& curve : curves) {
        s += " [";
        for (size_t i = 0; i < curve.size(); ++i) s += (i ? " " : "") + FloatToTextDigits(6, true, curve[i]);
        s += "]";
    }
    return s;
}

class PlainTwins : public ::testing::Test {
protected:
    void SetUp() override {
        engine().computeStation = [](StationData& s, bool, bool) { s.computed = s.observed; };
        engine().prepareElectrodeGeometry = [](const ProfileData&) {};
    }
    void TearDown() override {
        engine() = EngineEntryPoints{};
        project = po{};
    }

    ReadProject read(const std::string& name) {
        project = po{};
        topographyPoints.clear();
        topographyPointsOriginal.clear();
        surveyPlan = SurveyPlan{};
        newProjectFlag = true;
        inversionRunning = false;
        ReadProject out;
        out.opened = OpenDataFile(0, test::dataPath("open/twins/" + name));
        if (!out.opened) return out;
        const ProfileData& p = project.profile;
        out.spacings = p.sp;
        for (const StationData& s : p.stations) {
            out.stations.push_back("\"" + s.name + "\" at " + FloatToShortText(s.linePos) + " elevation " +
                                   FloatToShortText(s.elevation) + " x " + FloatToShortText(s.x) + " y " +
                                   FloatToShortText(s.y) + " z " + FloatToShortText(s.z) + " rho" +
                                   valuesText(s.observed[0]) + " eta" + valuesText(s.observed[1]));
        }
        return out;
    }

    ScopedHeadlessHost host_;
};

TEST_F(PlainTwins, EveryFileReadsAsItsPlainTwin) {
    const struct {
        const char* what;
        const char* file;
        const char* plain;
    } rows[] = {
        // A row of five values whose third is a stand-in keeps its station's values in place, and
        // the next station its name and count.
        {".dat \"n.d.\"", "dat_nd.dat", "dat_nd.plain.dat"},
        {".dat \"#VALUE!\", \"x\", \"-nan(ind)\"", "dat_value_x_nan.dat", "dat_value_x_nan.plain.dat"},
        {".dat \"н.д.\", \"#Н/Д\", \"#NV\"", "dat_cyrillic.dat", "dat_cyrillic.plain.dat"},
        {".dat in Windows-1251: \"Н.Д.\", \"#н/д\", \"№5\" at a row's start", "dat_cyrillic_1251.dat",
         "dat_cyrillic_1251.plain.dat"},
        {".dat \"N/D\", \"#N/D\", \"1.#QNAN\", \"1.#INF\"", "dat_nd_slash.dat", "dat_nd_slash.plain.dat"},
        // A word at a row's start is the row's tag only when the row is whole without it.
        {".dat \"1.2k\", \"7O\", \"10cm\" at a row's start", "dat_row_start.dat", "dat_row_start.plain.dat"},
        {".dat \"#5\", \"№5\", \"-1.#IND\" at a row's start", "dat_row_start_signs.dat", "dat_row_start_signs.plain.dat"},
        {".dat \"x\" first, \"rho\" and \"x\", \"PK3\" before a whole row", "dat_row_start_word.dat",
         "dat_row_start_word.plain.dat"},
        {".dat blocks over two lines, \"rho:\" and \"Ohm.m\"", "dat_wrapped.dat", "dat_wrapped.plain.dat"},
        {".dat chargeability blocks after damaged resistivities", "dat_ip.dat", "dat_ip.plain.dat"},
        {".dat caption \"AB/2, m\" before the spacings", "dat_caption.dat", "dat_caption.plain.dat"},
        {".dtg \"x\" in a row", "dtg_x.dtg", "dtg_x.plain.dtg"},
        {".dtg \"1.2k\" first, \"n.d.\" last", "dtg_row_start.dtg", "dtg_row_start.plain.dtg"},
        {".vmd \"н.д.\" and \"x\" among the ratios", "vmd_nd.vmd", "vmd_nd.plain.vmd"},
        {".usf \"n.d.\" and \"x\" as resistivities", "usf_nd.usf", "usf_nd.plain.usf"},
        // A row of one position or elevation per station.
        {".dpr lone \"‒\", \"‐\", \"－\"", "dpr_dashes.dat", "dpr_dashes.plain.dat"},
        {".dpr \"??\"", "dpr_question.dat", "dpr_question.plain.dat"},
        {".dpr \"x\" and \"z\" in rows of four", "dpr_words.dat", "dpr_words.plain.dat"},
        {".dpr one per line after \"#1\", \"№1\", \"No 2\", \"No. 3\"", "dpr_numbered.dat", "dpr_numbered.plain.dat"},
        {".dpr one per line for two stations, as many as the words of \"#1 0\"", "dpr_numbered_two.dat",
         "dpr_numbered_two.plain.dat"},
        // A number sign or "No" before the station's number is the line's tag.
        {".qlf \"№5\", \"#6\", \"No 7\", \"No. 8\" before the position", "qlf_numbered.qlf", "qlf_numbered.plain.qlf"},
        {".qlf in Windows-1251: \"№5\" before the position", "qlf_numbered_1251.qlf", "qlf_numbered_1251.plain.qlf"},
        // Across a no-break or thin space only an integer's groups of three join.
        {".qlf \"1260 150\", \"1000 500\", \"95.5 120\" with no-break and thin spaces", "qlf_spaces.qlf",
         "qlf_spaces.plain.qlf"},
        {".es \"95.5 120\" with a no-break space", "es_spaces.es", "es_spaces.plain.es"},
        // A number with a hemisphere letter at a row's start is a coordinate only when the row
        // needs it.
        {".amp \"Station 2N 10 20 30\"", "amp_hemisphere_name.amp", "amp_hemisphere_name.plain.amp"},
        {".amp \"1100E 2100N 150\"", "amp_hemisphere_coordinates.amp", "amp_hemisphere_coordinates.plain.amp"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const ReadProject plain = read(row.plain);
        ASSERT_TRUE(plain.opened) << row.plain;
        ASSERT_FALSE(plain.stations.empty()) << row.plain;
        const ReadProject file = read(row.file);
        EXPECT_TRUE(file.opened) << row.file;
        EXPECT_EQ(file.text(), plain.text()) << row.file;
    }
}

}  // namespace
}  // namespace quor
