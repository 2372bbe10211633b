// Field files whose rows carry stand-ins, labels, tags, units, grouped digits, qualified keys or
// names inside a table read exactly as their plain twins: the same file with the numbers and keys
// as the program reads them and "*" for no value. Both are opened through the real open routine
// and the two projects compared.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/files/dataexport.h"
#include "core/files/opendata.h"
#include "core/files/textfile.h"
#include "core/numerics/numtext.h"
#include "core/project/engine.h"
#include "core/project/forwardstate.h"
#include "core/files/nativefile.h"
#include "core/project/dataconfig.h"
#include "core/project/linegeometry.h"
#include "core/settings/headless_host.h"
#include "test_support.h"

namespace quor {
namespace {

// What a reader made of a file: the spacings and every station with its place, its values and
// its model.
struct ReadProject {
    bool opened = false;
    arofdoubleM spacings, mn;
    std::vector<std::string> stations;  // one text per station, in the project's order

    std::string text() const {
        std::ostringstream s;
        s << "spacings:";
        for (double v : spacings) s << ' ' << FloatToShortText(v);
        s << "\nmn:";
        for (double v : mn) s << ' ' << FloatToShortText(v);
        s << '\n';
        for (const std::string& st : stations) s << st << '\n';
        return s.str();
    }
};

std::string listText(const arofdoubleM& list) {
    std::string s = " [";
    for (size_t i = 0; i < list.size(); ++i) s += (i ? " " : "") + FloatToTextDigits(6, true, list[i]);
    return s + "]";
}

std::string valuesText(const ararofdoubleM& curves) {
    std::string s;
    for (const arofdoubleM& curve : curves) s += listText(curve);
    return s;
}

class PlainTwins : public ::testing::Test {
protected:
    void SetUp() override {
        engine().computeStation = [](StationData& s, bool, bool) { s.computed = s.observed; };
        // Resistances (a header of 8) become resistivities through these factors.
        engine().prepareElectrodeGeometry = [](const ProfileData& p) {
            geomFactors.assign(p.sp.size(), 0.0);
            for (size_t i = 0; i < p.sp.size(); ++i) geomFactors[i] = 2.0 * p.sp[i];
        };
    }
    void TearDown() override {
        engine() = EngineEntryPoints{};
        project = po{};
    }

    // The project a file opens to as a new project (a name without a folder is a fixture of
    // open/twins).
    static ReadProject read(const std::string& name) {
        project = po{};
        topographyPoints.clear();
        topographyPointsOriginal.clear();
        surveyPlan = SurveyPlan{};
        newProjectFlag = true;
        inversionRunning = false;
        ReadProject out;
        const bool fixture = std::filesystem::path(name).parent_path().empty();
        out.opened = OpenDataFile(0, fixture ? test::dataPath("open/twins/" + name) : name);
        if (!out.opened) return out;
        const ProfileData& p = project.profile;
        out.spacings = p.sp;
        out.mn = p.mn;
        for (const StationData& s : p.stations) {
            out.stations.push_back("\"" + s.name + "\" at " + FloatToShortText(s.linePos) + " elevation " +
                                   FloatToShortText(s.elevation) + " x " + FloatToShortText(s.x) + " y " +
                                   FloatToShortText(s.y) + " z " + FloatToShortText(s.z) + " rho" +
                                   valuesText(s.observed[0]) + " eta" +
                                   (s.hasDataKind[1] ? valuesText(s.observed[1]) : std::string(" none")) +
                                   " model" + listText(s.params[0]) + " thickness" + listText(s.thickness));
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
        // A word at a row's start is the row's tag only when a number would otherwise fall past the count.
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
        // A row whose count the file fixes holds its first n words, each in its place; a label or
        // tag at a line's start takes no place only while a number would otherwise fall past the
        // count, a sign apart from its number together with it.
        {".dat \"x\" inside a row with \"ok\" after it, \"nd\" with \"Ohm m\" after it", "dat_word_after_values.dat",
         "dat_word_after_values.plain.dat"},
        {".dtg \"x\" inside a row with \"bad\" after it", "dtg_word_after_values.dtg", "dtg_word_after_values.plain.dtg"},
        {".vmd \"x\" among the ratios with \"ok\" after them", "vmd_word_after_values.vmd", "vmd_word_after_values.plain.vmd"},
        {".amp \"37N 412000 6102000\": a zone, no coordinates", "amp_zone.amp", "amp_zone.plain.amp"},
        {".dat \"rho x\" before a row, wrapped \"rho\" and \"rho x\"", "dat_label_before_missing.dat",
         "dat_label_before_missing.plain.dat"},
        {".dtg \"rho x\" before a row, wrapped \"rho\" and \"rho x\"", "dtg_label_before_missing.dtg",
         "dtg_label_before_missing.plain.dtg"},
        {".dpr \"pos x\" and \"z x\" before rows of four", "dpr_label_before_missing.dat", "dpr_label_before_missing.plain.dat"},
        {".dpr \"m asl\" after rows of four", "dpr_units.dat", "dpr_units.plain.dat"},
        {".dat \"# 1\", \"\xE2\x84\x96 2\", \"VES 3\", \"No. 4\" before a row", "dat_sign_apart.dat", "dat_sign_apart.plain.dat"},
        {".dpr one per line after \"\xE2\x84\x96 1\", \"PK 2\", \"No. 3\", \"VES 3\"", "dpr_sign_apart.dat",
         "dpr_sign_apart.plain.dat"},
        {".dpr one per line for two stations after \"PK 1\", \"\xE2\x84\x96 1\"", "dpr_sign_apart_two.dat",
         "dpr_sign_apart_two.plain.dat"},
        // A block whose first line holds its count ends there, "rho" no value in its place.
        {".dat \"rho 100 110 120 130\" then \"140\" for five spacings", "dat_label_first_line_whole.dat",
         "dat_label_first_line_whole.plain.dat"},
        // An ".es" key's qualifiers: groups in brackets, whatever they hold, and a comma with any
        // words; a plain word after the key makes another key.
        {".es \"ip (mrad)\"", "es_ip_mrad.es", "es_ip_mrad.plain.es"},
        {".es \"IP (msec):\"", "es_ip_msec.es", "es_ip_msec.plain.es"},
        {".es \"ip (\xE2\x80\xB0)\"", "es_ip_permille.es", "es_ip_permille.plain.es"},
        {".es \"altitude (m a.s.l.)\"", "es_altitude_asl.es", "es_altitude_asl.plain.es"},
        {".es \"Altitude, m asl\"", "es_altitude_comma.es", "es_altitude_comma.plain.es"},
        {".es \"altitude [masl]\"", "es_altitude_brackets.es", "es_altitude_brackets.plain.es"},
        {".es \"model ro (Ohm m)\"", "es_model_ro_ohm_m.es", "es_model_ro_ohm_m.plain.es"},
        {".es \"data (Ohm m)\" beside \"data logger = 5\" and \"description = data logger 2\"", "es_data_ohm_m.es",
         "es_data_ohm_m.plain.es"},
        {".es \"a1m (AM)\"", "es_a1m_am.es", "es_a1m_am.plain.es"},
        // A name's number with a hemisphere letter is no distance.
        {".es \"distance = 250\", then \"name = 3S\"", "es_name_hemisphere.es", "es_name_hemisphere.plain.es"},
        // A line that starts with "name" or another word ends a table of as many columns.
        {".ves \"name PK 2\" and \"title VES 3\" in a table of three columns", "ves_name_in_table.ves",
         "ves_name_in_table.plain.ves"},
        {".ves observed data with names of seven and nine words", "ves_long_names.ves", "ves_long_names.plain.ves"},
        // A ".ves" table goes on while a line has the header's count of words: a comment line of
        // that count ("# bad point"), a row that starts with ">2" or "~8", rows whose first
        // columns are a date and a time.
        {".ves \"# repeated reading\", \"# bad point\", \">2\", \"~8\" in a table", "ves_comments.ves",
         "ves_comments.plain.ves"},
        {".ves \"Date Time AB/2 MN ro_a eta_a\"", "ves_date_time.ves", "ves_date_time.plain.ves"},
        {".ves one station whose first row starts with \">1\"", "ves_row_start_sign.ves", "ves_row_start_sign.plain.ves"},
        {".ves the next table's header right after a table of as many columns", "ves_header_again.ves",
         "ves_header_again.plain.ves"},
        // An ".es" key line without "=" or ":": the key is the words before the first word holding
        // a digit, a comma after it is a blank.
        {".es \"distance 25\", \"distance<TAB>75\", \"distance,125\", \"altitude, 120\", \"data, 100; ...\"",
         "es_key_no_equals.es", "es_key_no_equals.plain.es"},
        {".es \"a1m 9 19 39 79\", \"abscissa AB/2, m 10 ...\", \"name VES 12\", \"ip (model) 5 ...\", \"symmetric yes\"",
         "es_key_no_equals_lists.es", "es_key_no_equals_lists.plain.es"},
        // An ".es" line whose first word is a key keeps it whatever units stand before its "=" or
        // its first number, and a ';' after the key is a blank.
        {".es \"data Ohm m =\", \"ip mrad =\", \"altitude masl\", \"m asl\", \"a.s.l.\", \"distance along line\"",
         "es_key_unit_words.es", "es_key_unit_words.plain.es"},
        {".es \"distance;25\", \"altitude;120\", \"data;100;...\"", "es_key_semicolon.es", "es_key_semicolon.plain.es"},
        // A ".ves" row whose first word stands under a column of words the table does not use.
        {".ves \"dir ab/2 mn ro_a\" with rows \"x 1.5 1 50\", \"y 1.5 1 55\"", "ves_direction_column.ves",
         "ves_direction_column.plain.ves"},
        {".ves \"use ab/2 mn ro_a\" with rows \"Y 1.5 1 50\", \"N 6 1 999\"", "ves_flag_column.ves",
         "ves_flag_column.plain.ves"},
        // Inside a ".ves" table a line without a number is passed over, and the table's header
        // once more goes on with the station.
        {".ves \"# repeated reading\", an empty line, \"// checked\" in a table with date and time",
         "ves_comment_in_table.ves", "ves_comment_in_table.plain.ves"},
        {".ves a header repeated inside a station's table", "ves_repeated_header.ves", "ves_repeated_header.plain.ves"},
        // A comment naming a column is no header, a row whose first word is a coordinate's letter
        // stays a row while rows of the table follow it, and a line naming the station after an
        // empty line names the next one, whatever its first word.
        {".ves \"# res unstable\", \"# res\", \"# ro_a noisy\" in a table", "ves_comment_names_column.ves",
         "ves_comment_names_column.plain.ves"},
        {".ves \"x 1 999\", \"y 2 999 5\", \"z 3 999 5\" between rows", "ves_coordinate_letter_row.ves",
         "ves_coordinate_letter_row.plain.ves"},
        {".ves \"Site name: Beta\", \"Point name: Gamma\" after a table and an empty line", "ves_name_after_blank.ves",
         "ves_name_after_blank.plain.ves"},
        // ".amp" line 4: its first three numbers are x, y and z, whatever labels and units stand
        // between them; of a pair of hemisphere numbers the east one is x, whichever stands first.
        {".amp \"X (m): 1000.5 Y (m): 2000 Z (m): 150 m.\"", "amp_labelled_coordinates.amp", "amp_labelled_coordinates.plain.amp"},
        {".amp \"E 412000 N 6102000 Z 150\"", "amp_axis_letters.amp", "amp_axis_letters.plain.amp"},
        {".amp \"412000 mE 6102000 mN 150 m\"", "amp_grid_units.amp", "amp_grid_units.plain.amp"},
        {".amp \"6102000N 412000E 150\"", "amp_north_first.amp", "amp_north_first.plain.amp"},
        {".ves \"XYZ: 6102000N 412000E 150\", \"BL 55.75N 37.62E\", \"BL 37.62E 55.75N\"", "ves_north_first.ves",
         "ves_north_first.plain.ves"},
        // A note after a row's values never moves a value: its numbers call for no place, and a
        // word holding "=" is a label.
        {".dat \"# repeated 2 times\", \"n=3\", \"I=50\", \"see p. 12\", \"(moved 2 m)\" after the values",
         "dat_note_after_values.dat", "dat_note_after_values.plain.dat"},
        {".dtg \"; rep 2\" after the values", "dtg_note_after_values.dtg", "dtg_note_after_values.plain.dtg"},
        // A ".dpr" line whose note holds a number holds as many numbers as stations: their row.
        {".dpr \"x 25 50 75 (moved 2 m)\" of four", "dpr_note_after_values.dat", "dpr_note_after_values.plain.dat"},
        {".es \"data: 100 200 x 400\"", "es_word_in_data.es", "es_word_in_data.plain.es"},
        // A lone "M" marks a missing reading: a word of the block, no metre.
        {".dat \"M\" in a value block", "dat_missing_mark.dat", "dat_missing_mark.plain.dat"},
        // A block that a unit leaves short of its count ends where the plain reading ends it when
        // reading on would take the next station's name.
        {".dat \"100 110 120 130 m\" of five before the next station", "dat_unit_ends_short_line.dat",
         "dat_unit_ends_short_line.plain.dat"},
        {".dtg \"10 20 30 40 m\" of five before the next station", "dtg_unit_ends_short_line.dtg",
         "dtg_unit_ends_short_line.plain.dtg"},
        // ".dpr": a line of fewer numbers than stations is the first of one value per line.
        {".dpr \"152.3 m asl\" one elevation per line", "dpr_elevation_units.dat", "dpr_elevation_units.plain.dat"},
        // An ".es" line belongs to a key it holds as a whole word, also inside a longer phrase; each
        // key of a line takes the numbers after it up to the next key; a chargeability key that
        // names per-mille units gives percent.
        {".es \"Measured data =\", \"Station name =\", \"Point name =\", \"Array No. = 2\", \"Altitude amsl =\"",
         "es_key_in_phrase.es", "es_key_in_phrase.plain.es"},
        {".es \"distance 25 m, altitude 120\", \"distance = 75; altitude = 121\", \"name = E3; distance = 125\"",
         "es_two_keys.es", "es_two_keys.plain.es"},
        {".es \"ip mrad =\", \"ip, mV/V =\", \"ip \xE2\x80\xB0 =\", \"model ip (mrad) =\"", "es_ip_per_mille.es",
         "es_ip_per_mille.plain.es"},
        // ".amp" line 4 that begins with a word and a number and holds four numbers: the two are its tag.
        {".amp \"Line 2 412000 6102000 150\"", "amp_line_tag.amp", "amp_line_tag.plain.amp"},
        {".amp \"VES 1 412000 6102000 150\"", "amp_ves_tag.amp", "amp_ves_tag.plain.amp"},
        {".amp \"Station 1 412000 6102000 150\"", "amp_station_tag.amp", "amp_station_tag.plain.amp"},
        // Only a word that names a sounding or a line, with its number, is a tag; its number and the
        // three after it are numbers as the lists read them. A fourth number after the coordinates
        // is no tag.
        {".amp \"Easting 412000 Northing 6102000 Elevation 150 HDOP 1.2\"", "amp_fourth_easting.amp",
         "amp_station_tag.plain.amp"},
        {".amp \"GPS 412000 6102000 150 0.8\"", "amp_fourth_gps.amp", "amp_station_tag.plain.amp"},
        {".amp \"UTM 412000 6102000 150 37\"", "amp_fourth_utm.amp", "amp_station_tag.plain.amp"},
        {".amp \"Lat 55.75 Lon 37.62 Alt 150 Sat 9\"", "amp_fourth_lat.amp", "amp_fourth_lat.plain.amp"},
        {".amp \"Station 1 412000 6102000 \xE2\x88\x92" "15\"", "amp_tag_minus.amp", "amp_tag_minus.plain.amp"},
        {".amp \"Line 2 412000m 6102000 150\"", "amp_tag_unit.amp", "amp_station_tag.plain.amp"},
        {".amp \"Line 2 1100E 2100N 150\"", "amp_tag_hemisphere.amp", "amp_hemisphere_coordinates.plain.amp"},
        {".amp \"Station 1 412 000 6 102 000 150\" with no-break spaces", "amp_tag_grouped.amp",
         "amp_station_tag.plain.amp"},
        // ".ves": a bare name after an empty line, with rows of the layouts the station holds, is a
        // station of its own; a row whose first word holds "long" or "lat", or is one of them
        // before numbers only, stays a row; a header that starts with a name column is a header,
        // and each name it gives a station.
        {".ves an empty line, \"Beta\" and rows of the same layouts", "ves_bare_name_after_blank.ves",
         "ves_bare_name_after_blank.plain.ves"},
        {".ves \"along 8 1 130\", \"long 6 1 70\", \"lat 12 1 140\" under \"dir ab/2 mn ro_a\"",
         "ves_attribute_word_rows.ves", "ves_attribute_word_rows.plain.ves"},
        {".ves \"Name AB/2 MN ro_a\" with rows \"P1 1.5 1 100\", \"P2 1.5 1 200\"", "ves_name_column.ves",
         "ves_name_column.plain.ves"},
        // An empty field of a comma list, and "(-)", is no value in its place; a lone separator
        // after a number is that number's.
        {".dat \"100, 110, , 130, 140\", \"200 , 210 , ...\", \"60 70 (-) 90 100\" before chargeabilities",
         "dat_empty_field.dat", "dat_empty_field.plain.dat"},
        {".dtg \"10, 20, , 40, 50\" and \"60 70 (-) 90 100\" before chargeabilities", "dtg_empty_field.dtg",
         "dtg_empty_field.plain.dtg"},
        // A note past the count that starts with a group in brackets or a "word:" keeps every value
        // in its place.
        {".dat \"(retry) 2\", \"[rep] 2\", \"note: 2\", \"(2nd try) 3\" after the values", "dat_note_label.dat",
         "dat_note_label.plain.dat"},
        {".dtg \"(retry) 2\", \"note: 3\" after the values", "dtg_note_label.dtg", "dtg_note_label.plain.dtg"},
        {".dpr \"x 25 50 75 (retry) 2\", \"100 101 102 x [rep] 2\" of four: rows of their numbers", "dpr_note_label.dat",
         "dpr_note_label.plain.dat"},
        // A comment inside a block of several lines is a note: the block reads on.
        {".dat \"# repeated 2 times\", \"# note 7\", a line \"// checked 2\" inside blocks of eight",
         "dat_comment_in_block.dat", "dat_comment_in_block.plain.dat"},
        {".dtg \"# note 7\" inside a block of two lines", "dtg_comment_in_block.dtg", "dtg_comment_in_block.plain.dtg"},
        // ".dpr" values one per line with a note or a tag: a line of fewer numbers than stations.
        {".dpr \"0 west end\", \"25 middle\", \"153 Baltic\" of three stations", "dpr_one_per_line_notes.dat",
         "dpr_one_per_line_notes.plain.dat"},
        {".dpr \"PK1 0 12.5\", \"PK2 25\" of three stations", "dpr_one_per_line_tags.dat", "dpr_one_per_line_tags.plain.dat"},
        {".dpr \"152.3 Baltic\" of two stations", "dpr_elevation_note_two.dat", "dpr_elevation_note_two.plain.dat"},
        // A ".dpr" row with a word between its numbers, a tag or a label before each, is the row of
        // its numbers; with a stand-in among them each station keeps its place.
        {".dpr \"0 ft 25 ft 50 ft 75 ft\", \"101 ft 102 ft ...\"", "dpr_feet_between.dat", "dpr_feet_between.plain.dat"},
        {".dpr \"0 metres 25 metres ...\", \"101 m. 102 m. ...\"", "dpr_metres_between.dat", "dpr_metres_between.plain.dat"},
        {".dpr \"PK1 0 PK2 25 ...\", \"VES1 101 VES2 102 ...\"", "dpr_tags_between.dat", "dpr_tags_between.plain.dat"},
        {".dpr \"PK1: 0 PK2: 25 ...\"", "dpr_labels_between.dat", "dpr_labels_between.plain.dat"},
        {".dpr \"0 ft 25 ft * 75 ft\", \"PK1 101 PK2 * PK3 103 PK4 104\"", "dpr_words_between_missing.dat",
         "dpr_words_between_missing.plain.dat"},
        // One value per line behind a label of plain words.
        {".dpr \"Station A 0\", \"North end 101\", \"Top of hill 103\" of three stations", "dpr_label_one_per_line.dat",
         "dpr_label_one_per_line.plain.dat"},
        // A stand-in at a row's end is the last station's; "(-)" and "M" on a line of their own.
        {".dpr \"x 0 25 50 *\", \"z 101 102 103 *\" of four", "dpr_missing_at_row_end.dat", "dpr_missing_at_row_end.plain.dat"},
        {".dpr \"(-)\" and \"M\" one per line", "dpr_missing_one_per_line.dat", "dpr_missing_one_per_line.plain.dat"},
        // A unit with its own separator before an empty field keeps the empty field's place.
        {".dpr \"0 m, , 50 m, 75 m\", \"101 m; ; 103 m; 104 m\"", "dpr_unit_separator_empty.dat",
         "dpr_unit_separator_empty.plain.dat"},
        // A caption of the spacings wrapped over two lines.
        {".dat caption \"AB/2 spacings of the\", \"sounding, m\"", "dat_caption_wraps.dat", "dat_caption_wraps.plain.dat"},
        // A counts line that gives no count: the stations before it are read.
        {".dtg \"0 x\" as the third station's counts", "dtg_bad_counts.dtg", "dtg_bad_counts.plain.dtg"},
        // A spreadsheet's error words are stand-ins, no comment marks; so is a lone "#" before a
        // value or at a line's end.
        {".dat \"#DIV/0!\", \"#REF!\", \"#NUM!\", \"#NAME?\", \"#NULL!\", a lone \"#\" in blocks",
         "dat_spreadsheet_errors.dat", "dat_spreadsheet_errors.plain.dat"},
        {".dat a lone \"#\" between separators: \"100 ; # ; 120 ; 130\", \"1, #, 3, 4 # note 7\"",
         "dat_lone_hash_between_separators.dat", "dat_lone_hash_between_separators.plain.dat"},
        {".dtg \"#DIV/0!\", \"#REF!\", \"#NUM!\", \"#NAME?\", a lone \"#\" in blocks", "dtg_spreadsheet_errors.dtg",
         "dtg_spreadsheet_errors.plain.dtg"},
        // A unit that carries its own separator closes its field: an empty field after it keeps its place.
        {".dat \"100 m, , 120 m\", \"1 %, , 3 %\", \"200 Ohm.m; ; 220\", \"rho: 300 m, , 320 m\"",
         "dat_unit_separator_empty_field.dat", "dat_unit_separator_empty_field.plain.dat"},
        {".dpr \"0 m, , 50 m, 75 m\" and \"100 m, 101 m, , 103 m\" of four", "dpr_unit_separator_empty_field.dat",
         "dpr_unit_separator_empty_field.plain.dat"},
        // A block whose leading words go on a later line reads on to its count.
        {".dat \"x 100 110\", \"VES 3 120 130\", \"140\" of five", "dat_leading_words_later_line.dat",
         "dat_leading_words_later_line.plain.dat"},
        // A group in brackets that holds no letter is no label: \"(-)\" first in a row is a stand-in.
        {".dat \"(-) 110 120 130 140\", \"(-) 2 3 4 5\", \"[-] 210\"", "dat_stand_in_first.dat",
         "dat_stand_in_first.plain.dat"},
        {".dtg \"(-) 20 30 40 50\" without chargeability", "dtg_stand_in_first.dtg", "dtg_stand_in_first.plain.dtg"},
        // A separator after a stand-in is its separator, as after a number.
        {".dat \"762 , * , 124 , 130 , 140\", \"1 , n.d. , 3\", \"100 ; * ; 120\"", "dat_separator_after_stand_in.dat",
         "dat_separator_after_stand_in.plain.dat"},
        // The empty last field of a comma list is no value in its place.
        {".dat \"77, 18, 95.9, 100, \" and \"1, 2, 3, 4, \" of five", "dat_empty_last_field.dat",
         "dat_empty_last_field.plain.dat"},
        {".dtg \"10, 20, 30, 40,\" of five, also on the file's last station", "dtg_empty_last_field.dtg",
         "dtg_empty_last_field.plain.dtg"},
        {".dat comma lists over lines, each line ending in an empty field", "dat_list_lines_end_in_empty_fields.dat",
         "dat_list_lines_end_in_empty_fields.plain.dat"},
        {".dat \"1399, \" then \"1891, #DIV/0!\" of four, \"(-), 20, \" then \"30\" at the file's end",
         "dat_lines_of_one_value_end_in_empty_fields.dat", "dat_lines_of_one_value_end_in_empty_fields.plain.dat"},
        {".dat \"PK3 , 52.5, \" then \"29, 26, (-), 30.25\" of seven", "dat_tag_before_list_lines_ending_in_empty_fields.dat",
         "dat_tag_before_list_lines_ending_in_empty_fields.plain.dat"},
        {".dat \"rho: 100 110\" then \"120\" of three before the station \"102\": the plain reading out of step",
         "dat_plain_reading_out_of_step.dat", "dat_plain_reading_out_of_step.plain.dat"},
        {".dat \"VES 1 100 110\" then \"120 130\", \"No. 2 5 6\" then \"7 8\" of four",
         "dat_sign_number_leads_a_short_line.dat", "dat_sign_number_leads_a_short_line.plain.dat"},
        {".dat \"100; Ohm.m ; 110; Ohm.m ; 120 ; 130\": a unit after its value's own separator",
         "dat_unit_after_own_separator.dat", "dat_unit_after_own_separator.plain.dat"},
        {".dat a note or a tag's row ending in empty fields, the note in the last field's place",
         "dat_note_in_empty_last_field.dat", "dat_note_in_empty_last_field.plain.dat"},
        {".dat a tag before an empty first field, and before a list that ends in an empty field",
         "dat_tag_before_empty_fields.dat", "dat_tag_before_empty_fields.plain.dat"},
        {".dat a tag before a comma list whose last field holds a note, and before a unit and an empty field",
         "dat_tag_and_note_fields.dat", "dat_tag_and_note_fields.plain.dat"},
        {".dat \"100 110 (retry) 2\" then \"120 130\" of four; \"1 2 note: 2 # checked\"; \"[rep] 2\"",
         "dat_note_with_number_mid_block.dat", "dat_note_with_number_mid_block.plain.dat"},
        {".dat \"PK3 100\" then \"VES 1 120\"; \"rho, Ohm.m: 200 210 220\"; \"11 12\" then \"#5 13 14\"; \"№5 400 410\" of five",
         "dat_signs_and_labels_lead_later_lines.dat", "dat_signs_and_labels_lead_later_lines.plain.dat"},
        {".dat \"No. 4 47.75 , 56.25 5.25;\" then \"62, 32.25, #N/A, 12.5\"; \"PK 2 891 m ; 1399 *\" then \"PK3 (-), 1146 Ohm.m, 1758 m,  see p. 12\" of seven",
         "dat_tags_before_line_ends.dat", "dat_tags_before_line_ends.plain.dat"},
        {".dat \"№5 , 40.25, \" then \", 50, \" of six before the next station's name \"VES 2\"",
         "dat_name_after_line_ends.dat", "dat_name_after_line_ends.plain.dat"},
        {".es \"data = 77, 18, 95.9,\", \"ip = 1, 2, , \"", "es_empty_last_field.es", "es_empty_last_field.plain.es"},
        // A stand-in past the count counts as a value for the tag before the row; a label after
        // the tag goes with it.
        {".dat \"PK1 85.9 12.9 145 150 *\", \"VES 2 529 19.3 33.3 * *\", \"VES 3 rho: 100 ...\"",
         "dat_tag_before_stand_ins.dat", "dat_tag_before_stand_ins.plain.dat"},
        {".dtg \"PK1 85.9 12.9 145 *\", \"VES 1 rho: 100 110 120 130\" of four", "dtg_tag_before_stand_ins.dtg",
         "dtg_tag_before_stand_ins.plain.dtg"},
        // The last station's resistivities short of one reading, ending in a unit, after a label or
        // with a spreadsheet error word: the block never reads on into the chargeabilities.
        {".dat \"300 310 320 330 340 Ohm.m\" of six before chargeabilities", "dat_last_rho_unit.dat",
         "dat_last_rho_unit.plain.dat"},
        {".dat \"rho: 300 310 320 330 340\" of six before chargeabilities", "dat_last_rho_label.dat",
         "dat_last_rho_label.plain.dat"},
        {".dat \"300 310 320 #NUM! 340 350\" before chargeabilities", "dat_last_rho_error.dat",
         "dat_last_rho_error.plain.dat"},
        {".dtg \"300 310 320 330 340 Ohm.m\" of six before chargeabilities", "dtg_last_rho_unit.dtg",
         "dtg_last_rho_unit.plain.dtg"},
        {".dtg \"rho: 300 310 320 330 340\" of six before chargeabilities", "dtg_last_rho_label.dtg",
         "dtg_last_rho_label.plain.dtg"},
        {".dtg \"300 310 320 330 340 #DIV/0!\" of six before chargeabilities", "dtg_last_rho_error.dtg",
         "dtg_last_rho_error.plain.dtg"},
        // An ".es" key's qualifiers run to its "=" or ":", digits and all; "point" before a key
        // or after "of" is the point's own word, opening a new point only where the point holds
        // that key already; keys listed before one "=" take its items in order; an empty field
        // or a stand-in in brackets is no value in its place.
        {".es \"abscissa 1/2AB =\", \"abscissa L/2 =\", \"abscissa AB2 =\", \"a1n AN1 =\", \"data rho1 =\", \"ip ch2 =\"",
         "es_qualifier_digits.es", "es_qualifier_digits.plain.es"},
        {".es points opened by \"Point name =\" without \"[Point]\"", "es_point_name_opens.es",
         "es_point_name_opens.plain.es"},
        {".es \"Name of point =\", \"Distance of point =\", \"Altitude of point =\", \"distance, altitude = 50, 121\"",
         "es_of_point.es", "es_of_point.plain.es"},
        {".es \"100, , 300, 400\", \"200 (-) 220 230\", \"77, 18, 95.9,\", \"name = A1; Point distance = 30\"",
         "es_empty_fields.es", "es_empty_fields.plain.es"},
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

// A ".ves" station whose table ends at a line of another count before it holds 3 values is left
// out with a word: the open says which station and at which line; a file of no other station is
// refused with that reason.
TEST_F(PlainTwins, VesStationLeftOutIsNamedWithTheLineItsTableEndedAt) {
    const std::filesystem::path dir = test::scratchDir("quor_twins_leftout");
    std::filesystem::create_directories(dir);
    const std::string shortTable = "name PK 1\nXYZ: 0 0 100\nAB/2 MN ro_a\n1 0.5 100\n2 0.5 110\n"
                                   "# repeated reading at 2 m\n2 0.5 112\n4 0.5 120\n";
    const std::string both = (dir / "both.ves").string(), alone = (dir / "alone.ves").string();
    ASSERT_TRUE(WriteFileAtomic(both, shortTable + "name PK 2\nXYZ: 25 0 101\nAB/2 MN ro_a\n1 0.5 200\n2 0.5 210\n"
                                                   "4 0.5 220\n"));
    ASSERT_TRUE(WriteFileAtomic(alone, shortTable));
    const std::string said = "Station \"PK 1\" is left out: its table gives 2 values, fewer than 3; the table ends "
                             "at line 6 (\"# repeated reading at 2 m\"), which has 6 words where the header has 3; "
                             "2 rows of the table after it are not read.";

    host_->messages.clear();
    const ReadProject opened = read(both);
    ASSERT_TRUE(opened.opened);
    ASSERT_EQ(opened.stations.size(), 1u);
    EXPECT_EQ(host_->messages, std::vector<std::string>{said});

    host_->messages.clear();
    EXPECT_FALSE(read(alone).opened);
    EXPECT_EQ(host_->messages, std::vector<std::string>{"Error in data file: no station of the file gives 3 values.\n" + said});

    // A station that keeps 3 values but whose table ended before rows of its form is named with
    // the rows it lost; the rows after the next header are the next station's.
    host_->messages.clear();
    const ReadProject partly = read(test::dataPath("open/ves_rows_not_read.ves"));
    ASSERT_TRUE(partly.opened);
    ASSERT_EQ(partly.stations.size(), 2u);
    EXPECT_EQ(host_->messages, std::vector<std::string>{"Station \"PK 1\": its table ends at line 7 (\"# moved 2 m\"), "
                                                        "which has 4 words where the header has 3; 3 rows of the "
                                                        "table after it are not read."});

    // A file whose every station is whole says nothing, nor does one whose tables hold comments
    // and the header once more.
    for (const char* whole : {"ves_comments.ves", "ves_comment_in_table.ves", "ves_repeated_header.ves",
                              "ves_comment_names_column.ves", "ves_coordinate_letter_row.ves", "ves_name_after_blank.ves",
                              "ves_bare_name_after_blank.ves", "ves_attribute_word_rows.ves", "ves_name_column.ves"}) {
        SCOPED_TRACE(whole);
        host_->messages.clear();
        ASSERT_TRUE(read(whole).opened);
        EXPECT_TRUE(host_->messages.empty());
    }
    std::filesystem::remove_all(dir);
}

// Every refusal of a ".ves" or ".es" file says why.
TEST_F(PlainTwins, VesAndEsRefusalsSayWhy) {
    const std::filesystem::path dir = test::scratchDir("quor_twins_refusals");
    std::filesystem::create_directories(dir);
    const std::string array = "[Array 1]\nabscissa = 10; 20; 40\na1m = 9; 19; 39\n";
    const struct {
        const char* name;
        std::string text, said;
    } cases[] = {
        {"no_table.ves", "name PK 1\nXYZ: 0 0 100\n1 0.5 100\n2 0.5 110\n",
         "Error in data file: the file holds no table (a header line that names the resistivity or resistance "
         "column: \"ro_a\", \"rok\", \"rk\", \"res\" or \"u/i\")."},
        {"no_values.ves", "name PK 1\nAB/2 MN ro_a\n1 0.5 *\n2 0.5 -\n",
         "Error in data file: no table of the file gives a resistivity, a resistance or a chargeability."},
        {"no_point.es", array + "name = E1\ndata = 1; 2; 3\n", "Error in data file: the file holds no point (no \"[Point]\" line)."},
        {"no_array.es", "[Point]\nname = E1\ndata = 1; 2; 3\n",
         "Error in data file: the file defines no array (no \"[Array]\" line before its points)."},
        {"other_array.es", array + "[Point]\nname = E1\narray = 3\ndata = 1; 2; 3\n",
         "Error in data file: no point names an array of the file (it defines 1 array)."},
        {"no_data.es", array + "[Point]\nname = E1\ndistance = 5\n",
         "Error in data file: no point of the file gives a resistivity or a chargeability at a spacing its array "
         "places (a \"data\" or \"ip\" list and an array of at least \"a1m\")."},
        {"missing.ves", "", "Error in data file: the file cannot be read."},
        {"missing.es", "", "Error in data file: the file cannot be read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = (dir / c.name).string();
        if (!c.text.empty()) ASSERT_TRUE(WriteFileAtomic(file, c.text));
        host_->messages.clear();
        EXPECT_FALSE(read(file).opened);
        EXPECT_EQ(host_->messages, std::vector<std::string>{c.said});
    }
    std::filesystem::remove_all(dir);
}

// Where a ".dat" or ".dtg" file says how many stations it holds and fewer are read, the open says
// so, naming the first station not read; a file whose every station is read says nothing.
TEST_F(PlainTwins, FewerStationsThanTheFileSaysAreNamed) {
    const std::filesystem::path dir = test::scratchDir("quor_twins_notread");
    std::filesystem::create_directories(dir);
    const std::string shortDat = (dir / "short.dat").string(), shortDtg = (dir / "short.dtg").string();
    ASSERT_TRUE(WriteFileAtomic(shortDat, "survey\nby hand\n4 0 4 s\n1 2 4 8\nP1\n4\n100 110 120 130\n"
                                          "P2\n4\n200 210 220 230\n"));
    ASSERT_TRUE(WriteFileAtomic(shortDtg, "IPI2WIN data\ncomment\n3 0 4 0 0 s\n\n1\n1 2 4 8\nA\n0 4\n10 20 30 40\n"
                                          "B\n0 4\n60 70 80 90\n"));
    const struct {
        std::string file;
        size_t stations;
        std::string said;
    } rows[] = {
        // A block whole on its first line leaves its last value for the next station's name.
        {"dat_label_first_line_whole.dat", 1,
         "The file says it holds 3 stations; 1 is read. The first station not read is station 2, \"140\" at line 8, "
         "which gives fewer than 3 values."},
        {shortDat, 2, "The file says it holds 4 stations; 2 are read. The file ends after station 2, \"P2\"; the first "
                      "station not read is station 3."},
        {shortDtg, 2, "The file says it holds 3 stations; 2 are read. The file ends after station 2, \"B\"; the first "
                      "station not read is station 3."},
        {"dat_nd.dat", 0, ""},
        // As many stations as the file declares, one of them made of another's lines: the notice
        // names the station read out of step.
        {"dat_station_out_of_step.dat", 2,
         "The file says it holds 2 stations; 2 are read. Station 2, \"5\" at line 9, is read out of step: its counts "
         "line (line 10, \"200 210 220 230 240\") gives no count of values from 1 to 5. The stations from it on may be "
         "made of other lines, and stations of the file may be lost."},
        {"dtg_station_out_of_step.dtg", 2,
         "The file says it holds 2 stations; 2 are read. Station 2, \"B\" at line 10, is read out of step: its counts "
         "line (line 11, \"eta: 5 ; 5.25\") holds other words than two whole numbers. The stations from it on may be "
         "made of other lines, and stations of the file may be lost."},
        // A counts line without a count stops the read at its station, and the open says why.
        {"dtg_bad_counts.dtg", 2,
         "The file says it holds 3 stations; 2 are read. Station 3, \"C\" at line 13, is not read: its counts line "
         "(line 14, \"0 x\") gives no count of AB/2 values from 1 to 5 as its second number, so neither it nor the "
         "stations after it can be read."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        host_->messages.clear();
        const ReadProject opened = read(row.file);
        ASSERT_TRUE(opened.opened);
        if (row.said.empty()) {
            EXPECT_TRUE(host_->messages.empty());
            continue;
        }
        EXPECT_EQ(opened.stations.size(), row.stations);
        EXPECT_EQ(host_->messages, std::vector<std::string>{row.said});
    }
    std::filesystem::remove_all(dir);
}

// An ".es" point of an array the file does not define is left out, and the open names it.
TEST_F(PlainTwins, EsPointOfAnUndefinedArrayIsNamed) {
    const std::filesystem::path dir = test::scratchDir("quor_twins_es_array");
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "arrays.es").string();
    ASSERT_TRUE(WriteFileAtomic(file, "[Array 1]\na1m = 9; 19; 39\nabscissa = 10; 20; 40\n[Point]\nname = E1\n"
                                      "data = 100; 110; 120\n[Point]\nname = E2\nArray No. = 2\ndata = 200; 210; 220\n"));
    host_->messages.clear();
    const ReadProject opened = read(file);
    ASSERT_TRUE(opened.opened);
    EXPECT_EQ(opened.stations.size(), 1u);
    EXPECT_EQ(host_->messages,
              std::vector<std::string>{"Point \"E2\" (line 7) is left out: it names array 2, which the file does not define."});
    std::filesystem::remove_all(dir);
}

// A refused file says why: a ".vmd" ratio row past its distances, an ".amp" file without its
// sounding line, array code or table header, a ".dat" line 3 without its counts or a ".dat"
// spacing that is not a number.
TEST_F(PlainTwins, RefusedFilesSayWhy) {
    const std::filesystem::path dir = test::scratchDir("quor_twins_refused");
    std::filesystem::create_directories(dir);
    auto amp = [](const std::string& line7, const std::string& line8, const std::string& header) {
        return "maker\nmodel\ndate\n0 0 0\nx\ny\n" + line7 + "\n" + line8 + "\nindex\n1\n" + header +
               "\n1 1 0 2 1 50\n2 2 0 4 1 60\n3 3 0 8 1 70\n";
    };
    const std::string header = "Time No Tx Rx Dx App.R";
    const struct {
        const char* file;
        std::string text, said;
    } rows[] = {
        {"past.vmd", "10\n50 100 150\n1000\n{\nE1\n0\nhz/hr 0.9 1.0 1.1 1.2\n}\n",
         "Error in data file: the ratio row of station \"E1\" (line 7) holds a ratio past the 3 distances of line 2."},
        {"distances.vmd", "10\n50 * 150\n1000\n{\nE1\n0\nhz/hr 0.9 1.0 1.1\n}\n",
         "Error in data file: item 2 of the distances on line 2 is not a number."},
        {"profiling.amp", amp("Profiling", "7 10 0 0", header), "Error in data file: line 7 does not say \"Sounding\"."},
        {"code.amp", amp("Sounding", "7 9 0 0", header),
         "Error in data file: line 8 holds no known array code (4, 5, 6, 10 or 11)."},
        {"code11.amp", amp("Sounding", "11 0 0 0", header), "Error in data file: array code 11 has no electrode layout to read."},
        {"header.amp", amp("Sounding", "7 10 0 0", "Tx Rx Dx App.R"),
         "Error in data file: no line holds the table header (\"Time\", \"No\" and \"App.R\")."},
        {"counts.dat", "survey\nby hand\n3 s\n1 2 4\nP1\n3\n100 110 120\n",
         "Error in data file: line 3 holds fewer than three numbers (the stations, the chargeability flag and the "
         "spacings)."},
        {"counts.dtg", "IPI2WIN data\ncomment\n2 0 3 0 0 s\n\n1\n1 2 4\nA\n0 x\n10 20 30\n",
         "Error in data file: Station 1, \"A\" at line 7, is not read: its counts line (line 8, \"0 x\") gives no count "
         "of AB/2 values from 1 to 3 as its second number, so neither it nor the stations after it can be read."},
        {"values.dat", "survey\nby hand\n2 0 3 s\n1 2 4\nP1\n3\n100 x x\nP2\n3\n* * 7\n",
         "Error in data file: no station of the file gives 3 values; the first, \"P1\" at line 5, gives fewer."},
        // A spacing that is not a number is named with its line.
        {"spacings.dat", "survey\nby hand\n1 0 5 s\n1 2 x 8 16\nP1\n5\n100 110 120 130 140\n",
         "Error in data file: spacing 3 (\"x\" on line 4) is not a number."},
        {"spacings_caption.dat", "survey\nby hand\n1 0 5 s\nAB/2 *\n1 2 4 8 16\nP1\n5\n100 110 120 130 140\n",
         "Error in data file: spacing 1 (\"AB/2\" on line 4) is not a number."},
        {"spacings_wrapped.dat", "survey\nby hand\n1 0 5 s\n1 2 4\n8 *\nP1\n5\n100 110 120 130 140\n",
         "Error in data file: spacing 5 (\"*\" on line 5) is not a number."},
        {"two_spacings.dat", "survey\nby hand\n1 0 2 s\n1 2\nP1\n2\n100 110\n",
         "Error in data file: the file gives 2 spacings; a sounding needs at least 3."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const std::string path = (dir / row.file).string();
        ASSERT_TRUE(WriteFileAtomic(path, row.text));
        host_->messages.clear();
        EXPECT_FALSE(read(path).opened);
        EXPECT_EQ(host_->messages, std::vector<std::string>{row.said});
    }
    std::filesystem::remove_all(dir);
}

// "Observed data files" read back to the stations saved: every name, whatever its count of words
// against the table's columns, and the X of a station that has none (the export writes the
// marker in the fixed exponent form of its "XYZ" line, which reads back as no value).
TEST_F(PlainTwins, ObservedDataFilesReadBackEveryNameAndNoX) {
    // What the export holds of a station: its name, coordinates and resistivities.
    struct Saved {
        std::string name;
        double x, y, z;
        arofdoubleM rho;
    };
    auto saved = [] {
        std::vector<Saved> out;
        for (const StationData& s : project.profile.stations)
            out.push_back({s.name, s.x, s.y, s.z, s.observed[0].empty() ? arofdoubleM{} : s.observed[0][0]});
        return out;
    };
    const std::filesystem::path dir = test::scratchDir("quor_twins_observed");
    std::filesystem::create_directories(dir);
    const std::string data = (dir / "stations.qlf").string();
    ASSERT_TRUE(WriteFileAtomic(data, "0 0\n1 2 4 8\n"
                                      "{\na b c d e f g\n0 100 * 2000\nro_a 100 110 120 130\n}\n"
                                      "{\nLine 2 pk 100 200 300 400 500\n10 101 1010 2010\nro_a 200 210 220 230\n}\n"
                                      "{\nname PK 3\n20 102 1020 2020\nro_a 300 310 * 330\n}\n"
                                      "{\nS4\n30 103 1030 2030\nro_a 400 410 420 430\n}\n"));
    ASSERT_TRUE(read(data).opened);
    const std::vector<Saved> held = saved();
    ASSERT_EQ(held.size(), 4u);
    ASSERT_EQ(held[0].name, "a b c d e f g");
    ASSERT_TRUE(IsMissing(held[0].x));

    const std::string observed = (dir / "observed.ves").string();
    ASSERT_TRUE(WriteDataText(observed, project.profile, true));
    ASSERT_TRUE(read(observed).opened);
    const std::vector<Saved> back = saved();
    ASSERT_EQ(back.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(held[k].name);
        EXPECT_EQ(back[k].name, held[k].name);
        EXPECT_EQ(IsMissing(back[k].x), IsMissing(held[k].x));
        if (!IsMissing(held[k].x)) EXPECT_EQ(back[k].x, held[k].x);
        EXPECT_EQ(back[k].y, held[k].y);
        EXPECT_EQ(back[k].z, held[k].z);
        EXPECT_EQ(back[k].rho, held[k].rho);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quor
