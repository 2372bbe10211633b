// The VES notepad's sheets, its database, its one-station table and the station file for
// interpretation, read back by the program's ".ves" reader.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/files/opendata.h"
#include "core/project/project.h"
#include "core/settings/headless_host.h"
#include "core/settings/settings.h"
#include "file_size_limit.h"
#include "test_support.h"
#include "vesnotepad_fixture.h"

namespace quor::test {

namespace {

// Reads a whole file as raw bytes so that saved files can be compared byte for byte with the
// golden files; a file that cannot be opened gives an empty string.
std::string fileBytes(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Binary mode keeps each "\n" as written, and the temporary stream is flushed and closed when the
// statement ends, so the file is complete before it is read.
void writeFile(const QString& path, const std::string& bytes) {
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
}

}  // namespace

// Adds file helpers and a temporary folder for the saved and hand-written files; each file a test
// writes lives in dir and goes away with it.
class NotepadFilesTest : public NotepadTest {
protected:
    void SetUp() override {
        NotepadTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        f->show();  // the first showing makes the first sheet
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Edit1 to Edit3 hold the sheet's X, Y and Z coordinates and Edit4 its name, as the stored
    // sheets in the tests show.
    void setEdits(const char* x, const char* y, const char* z, const char* name) {
        f->Edit1->setText(x);
        f->Edit2->setText(y);
        f->Edit3->setText(z);
        f->Edit4->setText(name);
    }
    // The three sheets of the golden database, typed as a user would: a Schlumberger sounding
    // with two MN values and a row without MN, a Wenner one made from it (MN hidden, kept), a
    // Sapozhnikov one with binf 300.
    void typeThreeSheets() {
        // Row 1 traced: K = π(1.5² − 0.5²)/1 ≈ 6.28, and the apparent resistivity in column 6 is
        // 6.28 · 120 / 10 ≈ 75.4, from spacing, MN, voltage and current.
        setEdits("0", "0", "0", "VES 1");
        typeRow(1, "1.5", "1", "120", "10");
        typeRow(2, "3", "1", "20.5", "10");
        typeRow(3, "3", "4", "95", "10");
        // Column 7 is the chargeability (eta) column.
        ASSERT_TRUE(type(7, 3, "2.5"));
        typeRow(4, "6", "4", "0.123", "0.5");
        // This row has a spacing only, so its resistivity is typed straight into column 6.
        typeRow(5, "10", "", "", "");
        ASSERT_TRUE(type(6, 5, "80"));

        // SpeedButton1 adds a sheet after the current one that keeps spacing, MN and K, so the
        // Wenner rows reuse the spacings 3, 6 and 10.
        f->SpeedButton1->click();
        setEdits("100.5", "-20", "3.25", "W2");
        setArray(2);
        typeRow(2, "", "", "50", "20");
        typeRow(4, "", "", "8", "20");
        typeRow(5, "", "", "12", "20");
        ASSERT_TRUE(type(7, 5, "1.5"));

        f->SpeedButton1->click();
        setEdits("5", "6", "7", "S3");
        setArray(5);
        // Edit5 holds binf; it is cleared and then typed key by key.
        f->Edit5->clear();
        QTest::keyClicks(f->Edit5, "300");
        typeRow(1, "", "", "10", "5");
        typeRow(2, "", "", "4", "5");
        typeRow(3, "", "", "3", "5");
    }
    std::vector<arofstrM> columnsOf(int sheet) { return f->sheets[size_t(sheet)].columns; }

    QTemporaryDir dir;
};

// ---- sheets ----

TEST_F(NotepadFilesTest, SheetsAreAddedAfterTheCurrentOneAndStepped) {
    EXPECT_EQ(f->Label2->text(), "1/1");
    typeRow(1, "10", "2", "1", "1");
    f->Edit4->setText("first");
    f->SpeedButton1->click();
    EXPECT_EQ(f->Label2->text(), "2/2");
    f->Edit4->setText("second");
    // Back to the first sheet and a new one: it follows the first, the second goes to the end.
    f->SpeedButton5MouseDown(Qt::LeftButton);
    EXPECT_EQ(f->Label2->text(), "1/2");
    EXPECT_EQ(f->Edit4->text(), "first");
    f->Edit1->setText("12");
    // The new sheet goes right after the first, so the old second sheet becomes the third.
    f->SpeedButton1->click();
    EXPECT_EQ(f->Label2->text(), "2/3");
    EXPECT_EQ(f->Edit4->text(), "name");
    EXPECT_EQ(f->Edit1->text(), "0");
    EXPECT_EQ(cell(1, 1), "10");  // spacing, MN and K stay
    EXPECT_EQ(cell(2, 1), "2");
    // K for spacing 10 and MN 2: π(10² − 1²)/2 ≈ 155.51.
    EXPECT_EQ(cell(5, 1), "155.51");
    for (int c : {3, 4, 6, 7}) EXPECT_EQ(cell(c, 1), "") << c;
    EXPECT_EQ(f->sheets[2].name, "second");
    EXPECT_EQ(f->sheets[0].x, 12);
    // Stepping stays inside the list; a right press goes to the ends.
    f->SpeedButton6MouseDown(Qt::LeftButton);
    f->SpeedButton6MouseDown(Qt::LeftButton);
    EXPECT_EQ(f->Label2->text(), "3/3");
    EXPECT_EQ(f->Edit4->text(), "second");
    QTest::mousePress(f->SpeedButton5, Qt::RightButton);
    EXPECT_EQ(f->Label2->text(), "1/3");
    f->SpeedButton5MouseDown(Qt::LeftButton);
    EXPECT_EQ(f->Label2->text(), "1/3");
    QTest::mousePress(f->SpeedButton6, Qt::RightButton);
    EXPECT_EQ(f->Label2->text(), "3/3");
    // Deleting the last sheet shows the one before it; the only sheet is never deleted.
    f->SpeedButton2->click();
    EXPECT_EQ(f->Label2->text(), "2/2");
    // The next press leaves one sheet, and the one after it does nothing.
    f->SpeedButton2->click();
    f->SpeedButton2->click();
    EXPECT_EQ(f->Label2->text(), "1/1");
    EXPECT_EQ(f->sheets.size(), 1u);
}

TEST_F(NotepadFilesTest, APastedWorksheetChangesTheWindowUntilTheNextStore) {
    f->SpeedButton4->click();  // nothing copied yet
    EXPECT_EQ(cell(1, 1), "");
    typeRow(1, "10", "2", "1", "1");
    f->Edit4->setText("copied");
    // SpeedButton3 copies the window; SpeedButton4 pastes it into the window only.
    f->SpeedButton3->click();
    f->SpeedButton1->click();
    f->Edit4->setText("target");
    f->SpeedButton4->click();
    EXPECT_EQ(f->Edit4->text(), "copied");
    EXPECT_EQ(cell(3, 1), "1");
    EXPECT_EQ(f->sheets[1].name, "name");  // the sheet itself is not changed yet
    f->SpeedButton5MouseDown(Qt::LeftButton);
    EXPECT_EQ(f->sheets[1].name, "copied");
}

// ---- database ----

TEST_F(NotepadFilesTest, TheDatabaseIsWrittenAsTheGoldenFileAndReadsBack) {
    typeThreeSheets();
    EXPECT_EQ(f->Label2->text(), "3/3");
    const QString file = path("base.txt");
    // The saved file must equal the golden database byte for byte.
    ASSERT_TRUE(f->SaveDatabase(file));
    EXPECT_EQ(fileBytes(file), fileBytes(QString::fromStdString(dataPath("notepad/three_sheets.txt"))));

    std::vector<datasheet> written = f->sheets;
    // A second editor reads the file, so it shares no state with the one that wrote it.
    Tfrmeditor other;
    ASSERT_TRUE(other.LoadDatabase(file));
    ASSERT_EQ(other.sheets.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(other.sheets[i].arrayType, written[i].arrayType) << i;
        EXPECT_EQ(other.sheets[i].name, written[i].name);
        EXPECT_EQ(other.sheets[i].x, written[i].x);
        EXPECT_EQ(other.sheets[i].y, written[i].y);
        EXPECT_EQ(other.sheets[i].z, written[i].z);
        EXPECT_EQ(other.sheets[i].binf, written[i].binf);
        // Every cell in place with its number (the hidden MN of the Wenner sheet too); the file
        // holds the shortest text of each number.
        ASSERT_EQ(other.sheets[i].columns.size(), 7u);
        for (size_t c = 0; c < 7; ++c)
            for (size_t r = 0; r < 49; ++r) {
                const std::string& a = other.sheets[i].columns[c][r];
                const std::string& b = written[i].columns[c][r];
                if (a != b) {
                    EXPECT_EQ(TextToFloatChecked(a, true, 0, 0), TextToFloatChecked(b, true, 0, 0)) << i << c << r;
                }
            }
    }
    EXPECT_EQ(other.sheets[0].columns[5][0], "75.4");  // typed or computed as 75.40
    // Column index 1 is MN and row index 0 the first grid row: the Wenner sheet's hidden MN of 1
    // came from the first sheet and was saved.
    EXPECT_EQ(other.sheets[1].columns[1][0], "1");
    EXPECT_EQ(other.sheets[2].binf, 300);
    // The first sheet is shown.
    EXPECT_EQ(other.Edit4->text(), "VES 1");
    EXPECT_EQ(other.AdvStringGrid1->cell(3, 4), "0.123");
}

TEST_F(NotepadFilesTest, TheOpenButtonReadsADatabaseWithoutBinfAsFiveHundred) {
    const QString file = path("nobinf.txt");
    // The file holds a sheet count, then a line with array type 3 and X, Y, Z but no binf, then
    // the name, then seven column lines in which '*' marks an empty cell.
    std::string text = "1\n3 1 2 3\nold one\n";
    for (int c = 0; c < 7; ++c) text += c == 0 ? "10 20 * \n" : c == 1 ? "2 2\n" : "\n";
    writeFile(file, text);
    // The second value picks the filter, in the order of the filter text: 1 is the database, 2 the
    // one-station table.
    dialogs.fileAnswers.push_back({file, 1});
    f->SpeedButton7->click();
    ASSERT_EQ(f->sheets.size(), 1u);
    EXPECT_EQ(f->sheets[0].binf, 500);
    EXPECT_EQ(f->Edit5->text(), "500");
    EXPECT_EQ(f->Edit4->text(), "old one");
    EXPECT_EQ(f->Edit1->text(), "1");
    EXPECT_EQ(cell(1, 2), "20");
    EXPECT_EQ(cell(1, 3), "");
    // The array of the sheet is applied: dipole-dipole shows OO and the MN column.
    EXPECT_EQ(f->ComboBox1->currentIndex(), 3);
    EXPECT_EQ(cell(1, 0), "OO");
    EXPECT_EQ(f->Label2->text(), "1/1");
    EXPECT_EQ(dialogs.calls.back().text, "Database text file|*.txt|One station text file|*.txt");
}

TEST_F(NotepadFilesTest, ABadDatabaseChangesNothing) {
    typeThreeSheets();
    f->SpeedButton6MouseDown(Qt::LeftButton);  // stores the window into the current sheet
    const QString good = path("base.txt");
    ASSERT_TRUE(f->SaveDatabase(good));
    const std::string bytes = fileBytes(good);
    const std::vector<datasheet> before = f->sheets;

    // Each case must fail with exactly one message and leave the sheets, cells and shown sheet as
    // they were: a cut-off file, an absurd sheet count, a short array line, no number, an empty
    // file and zero sheets.
    const std::string truncated = bytes.substr(0, bytes.find("S3"));  // the third sheet cut off
    std::string huge = bytes;
    // The leading sheet count 3 becomes one billion.
    huge.replace(0, 1, "1000000000");
    // The second sheet's array line with two numbers only.
    std::string shortLine = bytes;
    const size_t at = shortLine.find("2  1.005");
    shortLine.replace(at, shortLine.find('\n', at) - at, "2 100.5");
    const std::string cases[] = {truncated, huge, shortLine, "no number\n", "", "0\n"};
    int n = 0;
    for (const std::string& text : cases) {
        const QString file = path(QString("bad%1.txt").arg(n++));
        writeFile(file, text);
        const size_t messages = dialogs.calls.size();
        EXPECT_FALSE(f->LoadDatabase(file)) << n;
        ASSERT_EQ(dialogs.calls.size(), messages + 1) << n;
        EXPECT_EQ(dialogs.calls.back().kind, "message");
        EXPECT_EQ(f->sheets.size(), 3u) << n;
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(f->sheets[i].columns, before[i].columns) << n;
        EXPECT_EQ(f->Edit4->text(), "S3");
    }
    // A missing file is refused with a message too.
    EXPECT_FALSE(f->LoadDatabase(path("missing.txt")));
    EXPECT_EQ(dialogs.calls.back().kind, "message");
}

TEST_F(NotepadFilesTest, SavingForcesTheTxtExtensionAndAsksBeforeReplacingAChangedName) {
    typeRow(1, "10", "2", "1", "1");
    dialogs.fileAnswers.push_back({path("field.dat"), 1});
    // SpeedButton8 saves, and the .dat name from the dialog is changed to .txt.
    f->SpeedButton8->click();
    EXPECT_TRUE(QFile::exists(path("field.txt")));
    EXPECT_FALSE(QFile::exists(path("field.dat")));
    EXPECT_EQ(dialogs.calls.back().text, "Database|*.txt|One station text file|*.txt");
    // The changed name exists now: the user is asked, and "No" keeps the file.
    const std::string before = fileBytes(path("field.txt"));
    typeRow(2, "20", "2", "1", "1");
    // Filter 2 asks for a one-station table under the same changed name, which exists by now.
    dialogs.fileAnswers.push_back({path("field.dat"), 2});
    dialogs.yesNoAnswers.push_back(false);
    f->SpeedButton8->click();
    EXPECT_EQ(dialogs.calls.back().kind, "yesNo");
    EXPECT_EQ(fileBytes(path("field.txt")), before);
    dialogs.fileAnswers.push_back({path("field.dat"), 2});
    dialogs.yesNoAnswers.push_back(true);
    f->SpeedButton8->click();
    // After Yes, the file holds the station table, and its header starts the file.
    EXPECT_EQ(fileBytes(path("field.txt")).substr(0, 25), "AB/2 MN RO_A I V K ETA_A\n");
}

TEST_F(NotepadFilesTest, AWriteThatFailsIsReported) {
    // A folder that does not exist makes both writers return false and show a message.
    EXPECT_FALSE(f->SaveDatabase(path("no/such/folder/base.txt")));
    EXPECT_EQ(dialogs.calls.back().kind, "message");
    EXPECT_FALSE(f->SaveInterpretationFile(path("no/such/folder/tempd.ves")));
    EXPECT_EQ(dialogs.calls.back().kind, "message");
}

TEST_F(NotepadFilesTest, AWriteOnAFullDiskIsReportedAndKeepsTheEarlierFiles) {
    // Each file is far smaller than a write buffer: written out only at the end of the save.
    for (const char* name : {"base.txt", "tempd.ves", "table.txt"}) {
        std::ofstream(path(name).toStdString()) << "earlier";
    }
    {
        // The size limit lasts for this block only; each save must fail and report it.
        test::ScopedFileSizeLimit full(4);
        EXPECT_FALSE(f->SaveDatabase(path("base.txt")));
        EXPECT_EQ(dialogs.calls.back().kind, "message");
        EXPECT_FALSE(f->SaveInterpretationFile(path("tempd.ves")));
        EXPECT_EQ(dialogs.calls.back().kind, "message");
        EXPECT_FALSE(f->SaveStationTable(path("table.txt")));
        EXPECT_EQ(dialogs.calls.back().kind, "message");
    }
    for (const char* name : {"base.txt", "tempd.ves", "table.txt"}) EXPECT_EQ(fileBytes(path(name)), "earlier") << name;
    // Exactly three entries, hidden ones included, means that no partial or temporary file is left
    // behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

// ---- one-station table ----

TEST_F(NotepadFilesTest, TheStationTableIsWrittenAsTheGoldenFileAndReadsBack) {
    typeThreeSheets();
    // A right press on SpeedButton5 goes to the first sheet.
    f->SpeedButton5MouseDown(Qt::RightButton);  // the Schlumberger sheet
    const QString file = path("station.txt");
    ASSERT_TRUE(f->SaveStationTable(file));
    EXPECT_EQ(fileBytes(file), fileBytes(QString::fromStdString(dataPath("notepad/station_table.txt"))));

    // Switching to Wenner and clearing means the load itself must bring back Schlumberger (index
    // 0) and show the MN column again.
    setArray(2);
    f->ClearData();
    ASSERT_TRUE(f->LoadStationTable(file));
    EXPECT_EQ(f->ComboBox1->currentIndex(), 0);
    EXPECT_FALSE(grid().gridColumnHidden(2));
    // Each row follows K = π((AB/2)² − (MN/2)²)/MN; for example, spacing 6 and MN 4 give π(36 −
    // 4)/4 ≈ 25.13, and 25.13 · 0.123 / 0.5 ≈ 6.18.
    const char* expected[4][7] = {{"1.5", "1", "120", "10", "6.28", "75.4", ""},
                                  {"3", "1", "20.5", "10", "27.49", "56.35", ""},
                                  {"3", "4", "95", "10", "3.93", "37.31", ""},  // eta is not read
                                  {"6", "4", "0.123", "0.5", "25.13", "6.18", ""}};
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 7; ++c) EXPECT_EQ(cell(c, r), expected[r - 1][c - 1]) << c << " " << r;
    EXPECT_EQ(cell(1, 5), "");
}

TEST_F(NotepadFilesTest, ATableReadsUpToFortyNineRowsAndNeedsItsHeader) {
    std::string text = "survey notes\nAB/2\tMN  app.res I\n";
    for (int i = 1; i <= 40; ++i) text += std::to_string(i) + " 0.5 " + std::to_string(100 + i) + " 1\n";
    text += "1 2\n";  // another count of words: skipped
    writeFile(path("forty.txt"), text);
    ASSERT_TRUE(f->LoadStationTable(path("forty.txt")));
    EXPECT_EQ(cell(1, 40), "40");
    EXPECT_EQ(cell(6, 40), "140");
    EXPECT_EQ(cell(4, 40), "1");
    EXPECT_EQ(cell(1, 41), "");
    // Each row that is read is also plotted as one point.
    EXPECT_EQ(f->Series1->count(), 40);

    std::string sixty = "AB/2 MN V I\n";
    for (int i = 1; i <= 60; ++i) sixty += std::to_string(i) + " 0.5 1 1\n";
    writeFile(path("sixty.txt"), sixty);
    ASSERT_TRUE(f->LoadStationTable(path("sixty.txt")));
    // Of sixty rows only the first 49 are read, and column 6 is computed from V and I.
    EXPECT_EQ(cell(1, 49), "49");
    EXPECT_FALSE(cell(6, 49).isEmpty());

    // Without a recognised header nothing changes.
    for (const char* bad : {"spacing mn ro_a\n1 1 1\n", "AB/2 MN K\n1 1 1\n"}) {
        writeFile(path("bad.txt"), bad);
        const size_t messages = dialogs.calls.size();
        EXPECT_FALSE(f->LoadStationTable(path("bad.txt")));
        // Exactly one message comes for each refused file, and the grid stays as the sixty-row
        // load left it.
        EXPECT_EQ(dialogs.calls.size(), messages + 1);
        EXPECT_EQ(cell(1, 49), "49");
    }
}

// ---- interpretation ----

TEST_F(NotepadFilesTest, TheInterpretationFileIsTheGoldenOneAndOpensAsStations) {
    typeThreeSheets();
    f->Edit6->setText("0");  // (8 would mark resistance data)
    f->SpeedButton1->click();  // a fourth sheet with one row only: left out
    typeRow(1, "", "", "1", "1");
    const QString file = path("tempd.ves");
    ASSERT_TRUE(f->SaveInterpretationFile(file));
    EXPECT_EQ(fileBytes(file), fileBytes(QString::fromStdString(dataPath("notepad/interpretation.ves"))));

    // End to end: the program's open routine through the ".ves" reader.
    ScopedHeadlessHost scopedHost;
    const SettingsSnapshot saved = CaptureSettings();
    project = po{};
    ASSERT_TRUE(OpenDataFile(0, file.toStdString()));
    const ProfileData& p = project.profile;
    ASSERT_EQ(p.stations.size(), 3u);
    // Missing values are dropped and the rest sorted, since the test does not check the reader's
    // point order.
    auto observed = [&](const StationData& s) {
        arofdoubleM v;
        for (double x : s.observed[0][0])
            if (!IsMissing(x)) v.push_back(x);
        std::sort(v.begin(), v.end());
        return v;
    };
    std::vector<arofdoubleM> values;
    for (const StationData& s : p.stations) values.push_back(observed(s));
    // Sorting by size pins only the five-point Schlumberger station; the two three-point stations
    // may come in either order, hence the either-or checks and the check that they differ.
    std::sort(values.begin(), values.end(), [](const arofdoubleM& a, const arofdoubleM& b) { return a.size() > b.size(); });
    EXPECT_EQ(values[0], (arofdoubleM{6.18, 37.31, 56.35, 75.4, 80}));
    // Wenner traced: AB/2 = 3 gives a = 2, K = 2π·2 ≈ 12.57, and 12.57 · 50 / 20 ≈ 31.42.
    EXPECT_TRUE(values[1] == (arofdoubleM{10.05, 25.13, 31.42}) || values[1] == (arofdoubleM{19.8, 47.13, 60.33}));
    EXPECT_TRUE(values[2] == (arofdoubleM{10.05, 25.13, 31.42}) || values[2] == (arofdoubleM{19.8, 47.13, 60.33}));
    EXPECT_NE(values[1], values[2]);
    project = po{};
    ApplySettings(saved);
}

TEST_F(NotepadFilesTest, TheOtherArraysWriteTheirElectrodePositions) {
    setArray(1);  // half-Schlumberger: A at 0, the spacing to the MN centre
    typeRow(1, "10", "2", "", "");
    typeRow(2, "20", "", "", "");
    // Half-Schlumberger traced: A is at 0 and M, N at spacing ∓ MN/2, so spacing 10 and MN 2 give
    // 9 and 11.
    type(6, 1, "100");
    type(6, 2, "120");
    f->SpeedButton1->click();
    f->ClearData();
    setArray(3);  // dipole-dipole
    typeRow(1, "10", "2", "", "");
    typeRow(2, "20", "2", "", "");
    // Dipole-dipole traced: dipoles of length MN are centred at ∓ spacing/2, so spacing 10 and MN
    // 2 give A −6, B −4, M 4, N 6.
    type(6, 1, "50");
    type(6, 2, "60.5");
    f->SpeedButton1->click();
    f->ClearData();
    setArray(4);  // pole-pole: no decimals beyond the leading digit
    typeRow(1, "5", "", "", "");
    typeRow(2, "10", "", "", "");
    type(6, 1, "33.3");
    type(6, 2, "40");
    type(7, 1, "1.75");
    ASSERT_TRUE(f->SaveInterpretationFile(path("arrays.ves")));
    const std::string text = fileBytes(path("arrays.ves"));
    const char* lines[] = {
        "a sp m n ro_a eta_a\n"
        "0  1.00000000000000E+0001  9.00000000000000E+0000  1.10000000000000E+0001 100 *\n"
        "0  2.00000000000000E+0001  1.99500000000000E+0001  2.00500000000000E+0001 120 *\n",
        "a b m n ro_a eta_a\n"
        "-6.00000000000000E+0000 -4.00000000000000E+0000  4.00000000000000E+0000  6.00000000000000E+0000 50 *\n"
        "-1.10000000000000E+0001 -9.00000000000000E+0000  9.00000000000000E+0000  1.10000000000000E+0001 60.50 *\n",
        "a m ro_a eta_a\n"
        "0  5.00000000000000E+0000 33.3 1.8\n"
        "0  1.00000000000000E+0001 40 *\n",
    };
    // Each expected block is searched for as a substring, and the whole file is printed when one
    // is missing.
    for (const char* l : lines) EXPECT_NE(text.find(l), std::string::npos) << l << "\n---\n" << text;
}

TEST_F(NotepadFilesTest, GotoInterpretationWritesIntoTheUsersDataFolderAndCloses) {
    // XDG_DATA_HOME points at the temporary folder so the interpretation file lands there; the old
    // value is put back at the end.
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    typeRow(1, "10", "2", "1", "1");
    typeRow(2, "20", "2", "1", "1");
    // SpeedButton9 writes the station file, ends the dialog with result 1 and hides it.
    f->SpeedButton9->click();
    EXPECT_EQ(f->result(), 1);
    EXPECT_FALSE(f->isVisible());
    const QString file = Tfrmeditor::InterpretationFilePath();
    EXPECT_EQ(file, dir.path() + "/QuorIP1D/tempd.ves");
    // The data folder must not be readable by group or others.
    EXPECT_EQ(QFileInfo(dir.path() + "/QuorIP1D").permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    const std::string text = fileBytes(file);
    EXPECT_EQ(text.substr(0, 12), "frequency: 0");
    EXPECT_NE(text.find("name: name\n"), std::string::npos);
    if (old.isNull()) qunsetenv("XDG_DATA_HOME");
    else qputenv("XDG_DATA_HOME", old);
}

}  // namespace quor::test

namespace quor::test {

// Nothing to interpret: the window says so and stays open with the typing; a dead reading
// (resistivity 0) is left out of the station file.
TEST_F(NotepadFilesTest, GotoInterpretationNeedsTwoLivePointsAndKeepsTheWindowOtherwise) {
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    typeRow(1, "10", "2", "1", "1");
    typeRow(2, "20", "2", "0", "1");  // no signal: the resistivity is 0
    ASSERT_EQ(cell(6, 2), "0");
    const QString file = Tfrmeditor::InterpretationFilePath();
    // Removing any earlier file lets the checks below prove that nothing was written.
    QFile::remove(file);
    const size_t calls = dialogs.calls.size();
    f->SpeedButton9->click();
    ASSERT_EQ(dialogs.calls.size(), calls + 1);
    EXPECT_EQ(dialogs.calls.back().kind, "message");
    EXPECT_TRUE(f->isVisible());
    EXPECT_NE(f->result(), 1);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(cell(1, 2), "20");

    typeRow(3, "30", "2", "1", "1");
    // With the third row there are two live points, so the file is written and the window closes.
    f->SpeedButton9->click();
    EXPECT_EQ(f->result(), 1);
    const std::string text = fileBytes(file);
    // Spacings are written as exponent numbers with fourteen decimals after a leading space, and
    // the dead spacing 20 is absent.
    EXPECT_NE(text.find("\n 1.00000000000000E+0001 "), std::string::npos) << text;
    EXPECT_NE(text.find("\n 3.00000000000000E+0001 "), std::string::npos) << text;
    EXPECT_EQ(text.find("\n 2.00000000000000E+0001 "), std::string::npos) << text;
    if (old.isNull()) qunsetenv("XDG_DATA_HOME");
    else qputenv("XDG_DATA_HOME", old);
}

// Coordinates typed to the millimetre survive stepping through the sheets and reach the files.
TEST_F(NotepadFilesTest, CoordinatesKeepEveryDigitThroughTheSheets) {
    setEdits("5432109.876", "0.0123", "-1.005", "P7");
    f->SpeedButton1->click();
    // A real mouse press on SpeedButton5 goes back to the first sheet and stores the second one on
    // the way.
    QTest::mousePress(f->SpeedButton5, Qt::LeftButton);
    EXPECT_EQ(f->Label2->text(), "1/2");
    EXPECT_EQ(f->Edit1->text(), "5432109.876");
    EXPECT_EQ(f->Edit2->text(), "0.0123");
    EXPECT_EQ(f->Edit3->text(), "-1.005");
    const QString db = path("coords.txt");
    ASSERT_TRUE(f->SaveDatabase(db));
    // The sheet line holds the array type, then X, Y and Z to fifteen significant digits, then
    // binf 500.
    EXPECT_NE(fileBytes(db).find("0  5.43210987600000E+0006  1.23000000000000E-0002 -1.00500000000000E+0000  5.00000000000000E+0002\n"),
              std::string::npos)
        << fileBytes(db);
}

}  // namespace quor::test
