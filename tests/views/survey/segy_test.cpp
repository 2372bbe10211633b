// SEG-Y files: the writer's samples and layout (read back by segyio), its refusals and the export
// window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <bit>
#include <cmath>
#include <limits>

#include "core/project/project.h"
#include "views/survey/segyexport.h"
#include "core/survey/segyfile.h"
#include "survey_support.h"

namespace quor {
namespace {

using test::LayeredStation;

// The writer takes plain strings; the tests name files and read messages as Qt strings.
bool WriteSegY(const QString& name, const std::vector<StationData>& stations, const SegyExportOptions& options,
               QString& error) {
    // Converts between the Qt strings used by the tests and the plain strings used by the writer;
    // the message is copied back even on success.
    std::string message;
    const bool ok = quor::WriteSegY(name.toStdString(), stations, options, message);
    error = QString::fromStdString(message);
    return ok;
}

// Empty on an open failure, so a missing file fails the size and content checks instead of the
// read.
QByteArray readAll(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds the value from the highest byte down. For example, bytes e8 03 00 00 give 0x000003e8 =
// 1000.
int32_t le32(const QByteArray& b, int at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return static_cast<int32_t>(v);
}
// The cast back to int16_t keeps negative header values negative.
int16_t le16(const QByteArray& b, int at) {
    return static_cast<int16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}
// Reinterprets the four bytes as an IEEE float. For example, 00 00 20 41 read little-endian is
// 10.0f.
float leFloat(const QByteArray& b, int at) { return std::bit_cast<float>(le32(b, at)); }

// Prefers the system interpreter when it exists and otherwise relies on the search path.
QString python() { return QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3"); }

// Runs a segyio script on the file; empty when segyio is not there.
QString segyio(const QString& file, const QString& body) {
    // The body is appended inside the with block, so each of its lines must start with four
    // spaces. A missing segyio module returns empty so the caller can skip. Any other failure
    // fails the test and returns "error", which no expected text matches.
    QProcess p;
    const QString script = QStringLiteral(
                               "import sys, segyio\n"
                               "with segyio.open(sys.argv[1], 'r', endian='little', ignore_geometry=True) as f:\n") +
                           body;
    p.start(python(), {QStringLiteral("-c"), script, file});
    p.waitForFinished(60000);
    if (p.exitCode() != 0) {
        const QString err = QString::fromUtf8(p.readAllStandardError());
        if (err.contains(QStringLiteral("No module named"))) return {};
        ADD_FAILURE() << err.toStdString();
        return QStringLiteral("error");
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The arguments are the station, the parameter, the sample index and the step. At 0.1 m, sample 50
// is 5.0 m, on the first boundary, and still takes the upper value 100; sample 51 is the second
// layer. Sample 121 lies below 12 m and takes the half-space value 300.
TEST(SegyWrite, SamplesFollowTheLayersAndTheElevation) {
    const StationData a = LayeredStation({0, 5, 12}, {100, 20, 300});
    for (int s = 0; s <= 50; ++s) EXPECT_EQ(TraceSample(a, 0, s, 0.1), 100.0) << s;
    for (int s = 51; s <= 120; ++s) EXPECT_EQ(TraceSample(a, 0, s, 0.1), 20.0) << s;
    for (int s = 121; s <= 200; ++s) EXPECT_EQ(TraceSample(a, 0, s, 0.1), 300.0) << s;
    EXPECT_EQ(SampleCount(a, 0.1), 120);  // a 12 m model at 0.1 m: 121 samples

    // The third argument moves the model's top 2 m below the datum. The first 20 samples at 0.1 m
    // are above the ground and give 0. Sample 71 is 5.1 m under the top, in the second layer.
    const StationData b = LayeredStation({0, 5}, {100, 20}, 2.0);
    for (int s = 0; s < 20; ++s) EXPECT_EQ(TraceSample(b, 0, s, 0.1), 0.0) << s;
    EXPECT_EQ(TraceSample(b, 0, 20, 0.1), 100.0);
    EXPECT_EQ(TraceSample(b, 0, 71, 0.1), 20.0);

    // A parameter list shorter than the layers gives 0 for the missing layers.
    StationData c = LayeredStation({0, 5, 12}, {100, 20, 300});
    // Only the first layer keeps a value.
    c.params[0].resize(1);
    EXPECT_EQ(TraceSample(c, 0, 10, 0.1), 100.0);
    EXPECT_EQ(TraceSample(c, 0, 60, 0.1), 0.0);
    EXPECT_EQ(TraceSample(c, 0, 200, 0.1), 0.0);

    // One layer: the half-space from the top on.
    const StationData d = LayeredStation({0}, {55}, 1.0);
    // The top lies at 1 m. Sample 9 (0.9 m) is above it; sample 10 lies exactly on the top and
    // already takes 55.
    EXPECT_EQ(TraceSample(d, 0, 9, 0.1), 0.0);
    EXPECT_EQ(TraceSample(d, 0, 10, 0.1), 55.0);
    EXPECT_EQ(TraceSample(d, 0, 11, 0.1), 55.0);
}

// Compares every byte with a file built by hand. Binary header: 3212 traces per ensemble, 3216
// interval in micrometres of depth (1000 for 1 m), 3220 samples, 3224 format 5 (IEEE float). Trace
// headers: 8 record number, 68 elevation and coordinate scalars, 80 X, 114 samples and interval.
TEST(SegyWrite, HandCheckedTwoStationFile) {
    QTemporaryDir dir;
    StationData a = LayeredStation({0, 1}, {10, 20});
    a.linePos = 2.5;
    StationData b = LayeredStation({0}, {7}, 1.0);
    b.linePos = 3.5;
    const QString name = dir.filePath("two.sgy");
    QString error;
    // Options in the order step, logarithms, XY coordinates, parameter index, as the tests below
    // use them.
    ASSERT_TRUE(WriteSegY(name, {a, b}, SegyExportOptions{1.0, false, false, 0}, error)) << error.toStdString();

    // N = 2 samples (both models end 1 m below the datum), traces of 248 bytes.
    QByteArray expected(3600 + 2 * 248, '\0');
    auto put = [&](int at, std::initializer_list<int> bytes) {
        for (int v : bytes) expected[at++] = static_cast<char>(v);
    };
    put(3212, {2, 0});
    put(3216, {0xe8, 0x03, 0, 0});  // 1000 mm
    put(3220, {2, 0});
    put(3224, {5, 0});
    for (int t = 0; t < 2; ++t) {
        const int o = 3600 + t * 248;
        put(o + 8, {t + 1, 0, 0, 0});
        put(o + 68, {1, 0, 1, 0});
        put(o + 80, {t == 0 ? 2 : 4, 0, 0, 0});  // 2.5 and 3.5 rounded to even
        put(o + 114, {2, 0, 0xe8, 0x03, 0, 0});
    }
    put(3600 + 240, {0, 0, 0x20, 0x41, 0, 0, 0x20, 0x41});  // 10, 10 (1 m is in the upper layer)
    put(3848 + 240, {0, 0, 0, 0, 0, 0, 0xe0, 0x40});        // 0 above the ground, then 7
    EXPECT_EQ(readAll(name), expected);
}

// A station whose model does not use the written kind has no value to give: its trace is a dead
// trace (identification code 2) of zeros, with and without logarithms; the others are live.
TEST(SegyWrite, AStationWithoutTheKindGivesADeadTrace) {
    QTemporaryDir dir;
    StationData a = LayeredStation({0, 1}, {10, 20});
    // b has no value for the first parameter kind, only for the second.
    StationData b = LayeredStation({0, 1}, {0, 0});
    b.hasParamKind = {false, true};
    for (const bool logarithms : {false, true}) {
        SCOPED_TRACE(logarithms);
        for (const int parameter : {0, 1}) {
            const QString name = dir.filePath("dead.sgy");
            QString error;
            ASSERT_TRUE(WriteSegY(name, {a, b}, SegyExportOptions{0.5, logarithms, false, parameter}, error)) << error.toStdString();
            const QByteArray bytes = readAll(name);
            // A step of 0.5 m over a 1 m model gives 3 samples.
            const int traceBytes = 240 + 4 * 3;
            ASSERT_EQ(bytes.size(), 3600 + 2 * traceBytes);
            const bool dead = parameter == 0;
            // Bytes 28 and 29 hold the trace identification: 0 for the live trace.
            EXPECT_EQ(le16(bytes, 3600 + 28), 0);
            EXPECT_EQ(le16(bytes, 3600 + traceBytes + 28), dead ? 2 : 0);
            if (!dead) continue;
            for (int k = 0; k < 3; ++k) EXPECT_EQ(leFloat(bytes, 3600 + traceBytes + 240 + 4 * k), 0.0f) << k;
            // a's first sample is nonzero, so b's zeros mark a dead trace rather than an all-zero
            // file.
            EXPECT_NE(leFloat(bytes, 3600 + 240), 0.0f);
        }
    }
}

TEST(SegyWrite, SegyioReadsTheLittleEndianFile) {
    QTemporaryDir dir;
    StationData a = LayeredStation({0, 5, 12}, {100, 20, 300});
    // Positions and coordinates are written rounded half to even. 10.4 gives 10, 30.5 gives 30,
    // 5000.6 gives 5001, -700.5 gives -700 and 7000.5 gives 7000.
    a.linePos = 10.4;
    a.x = 5000.6;
    a.y = -700.5;
    StationData b = LayeredStation({0, 20}, {50, 60}, 2.0);
    b.linePos = 30.5;
    b.x = 5100.2;
    b.y = 7000.5;
    const QString plain = dir.filePath("a.sgy"), xy = dir.filePath("b.sgy");
    QString error;
    ASSERT_TRUE(WriteSegY(plain, {a, b}, SegyExportOptions{0.1, false, false, 0}, error));
    ASSERT_TRUE(WriteSegY(xy, {a, b}, SegyExportOptions{0.1, false, true, 0}, error));
    const int N = 221;  // 2 + 20 m at 0.1 m, plus one
    const QByteArray bytes = readAll(plain);
    ASSERT_EQ(bytes.size(), 3600 + 2 * (240 + 4 * N));
    // The text header is left all zeros.
    EXPECT_EQ(bytes.left(3200), QByteArray(3200, '\0'));

    const QString header = QStringLiteral(
        "    b = f.bin\n"
        "    print(f.tracecount, b[segyio.BinField.Interval], b[segyio.BinField.Samples], b[segyio.BinField.Format])\n"
        "    for h in f.header:\n"
        "        print(h[segyio.TraceField.FieldRecord], h[segyio.TraceField.ElevationScalar], "
        "h[segyio.TraceField.SourceGroupScalar], h[segyio.TraceField.GroupX], h[segyio.TraceField.GroupY], "
        "h[segyio.TraceField.TRACE_SAMPLE_COUNT], h[segyio.TraceField.TRACE_SAMPLE_INTERVAL])\n"
        "    t = f.trace[0]\n"
        "    print(t[0], t[50], t[51], t[120], t[121], t[220])\n"
        "    u = f.trace[1]\n"
        "    print(u[19], u[20], u[220])\n");
    const QString out = segyio(plain, header);
    // Skips rather than fails where segyio cannot be loaded.
    if (out.isEmpty()) GTEST_SKIP() << "python3-segyio is not installed";
    // The last sample of b lies on its last boundary (22 m): the upper layer.
    EXPECT_EQ(out.toStdString(), "2 100 221 5\n1 1 1 10 0 221 100\n2 1 1 30 0 221 100\n"
                                 "100.0 100.0 20.0 20.0 300.0 300.0\n0.0 50.0 50.0");
    const QString xyOut = segyio(xy, QStringLiteral("    for h in f.header:\n"
                                                    "        print(h[segyio.TraceField.GroupX], h[segyio.TraceField.GroupY])\n"));
    EXPECT_EQ(xyOut.toStdString(), "5001 -700\n5100 7000");
}

// b reaches 2 + 27.95 m, which sets 300 samples for all three traces: 240 + 4 * 300 = 1440 bytes
// each. With logarithms, 100 becomes 2 and 1000 becomes 3; a's zero half-space and b's samples
// above the ground stay 0.
TEST(SegyWrite, DeepestModelSetsTheSampleCountAndLogarithms) {
    QTemporaryDir dir;
    const StationData a = LayeredStation({0, 10}, {100, 0});
    const StationData b = LayeredStation({0, 27.95}, {1000, 10}, 2.0);
    const StationData c = LayeredStation({0, 5}, {5, 6}, 1.0);
    const QString name = dir.filePath("log.sgy");
    QString error;
    ASSERT_TRUE(WriteSegY(name, {a, b, c}, SegyExportOptions{0.1, true, false, 0}, error));
    const QByteArray bytes = readAll(name);
    EXPECT_EQ(le16(bytes, 3220), 300);
    ASSERT_EQ(bytes.size(), 3600 + 3 * 1440);
    EXPECT_EQ(leFloat(bytes, 3600 + 240), 2.0f);                // log10 100
    EXPECT_EQ(leFloat(bytes, 3600 + 240 + 4 * 200), 0.0f);      // 0 stays 0
    EXPECT_EQ(leFloat(bytes, 3600 + 1440 + 240), 0.0f);         // above the ground
    EXPECT_EQ(leFloat(bytes, 3600 + 1440 + 240 + 4 * 20), 3.0f);
}

// Each refusal must leave an error message and no file. NoValueMarker, zero, negative and NaN
// steps are refused, as are 40001 samples (4000 m at 0.1 m), 32768 stations and an empty station
// list.
TEST(SegyWrite, RefusalsWriteNothing) {
    QTemporaryDir dir;
    const StationData a = LayeredStation({0, 5}, {100, 20});
    struct Case {
        const char* what;
        double step;
        std::vector<StationData> stations;
    };
    const std::vector<Case> cases = {
        {"not a number", NoValueMarker, {a}},
        {"zero", 0.0, {a}},
        {"negative", -0.1, {a}},
        {"NaN", std::nan(""), {a}},
        {"too many samples", 0.1, {LayeredStation({0, 4000}, {1, 2})}},
        {"too many stations", 1.0, std::vector<StationData>(32768, a)},
        {"no stations", 1.0, {}},
    };
    for (const Case& c : cases) {
        const QString name = dir.filePath(QStringLiteral("x.sgy"));
        QString error;
        EXPECT_FALSE(WriteSegY(name, c.stations, SegyExportOptions{c.step, false, false, 0}, error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
        EXPECT_FALSE(QFile::exists(name)) << c.what;
    }
    // Exactly 32767 samples are still written, 32768 are not.
    QString error;
    // A bottom boundary at 32767 m with a 1 m step gives 32768 samples and is refused; 32766 m
    // gives 32767 samples and is written.
    EXPECT_FALSE(WriteSegY(dir.filePath("over.sgy"), {LayeredStation({0, 32767}, {1, 2})},
                           SegyExportOptions{1.0, false, false, 0}, error));
    EXPECT_TRUE(WriteSegY(dir.filePath("max.sgy"), {LayeredStation({0, 32766}, {1, 2})},
                          SegyExportOptions{1.0, false, false, 0}, error))
        << error.toStdString();
}

// The window reads the global project, reset here and again at the end so that other tests start
// empty. The second parameter is given its own values, so the chosen parameter can be seen in the
// file.
TEST(SegyExportWindow, OkAsksForTheNameAndForcesTheExtension) {
    test::ScopedPlanDialogs scripted;
    QTemporaryDir dir;
    project = po();
    project.profile.lineStations.items() = {LayeredStation({0, 5}, {100, 20}), LayeredStation({0, 3}, {10, 30})};
    project.profile.lineStations[0].params[1] = {0.5, 0.25};
    project.profile.lineStations[1].params[1] = {0.125, 0.0625};

    Tsgyfrm form;
    EXPECT_EQ(form.windowTitle(), "SegY export");
    EXPECT_EQ(form.Edit1->text(), "0.1");
    EXPECT_EQ(form.ComboBox1->count(), 2);
    EXPECT_EQ(form.ComboBox1->currentIndex(), 0);
    form.show();

    // The file-name queue is empty here, so the save dialog counts as cancelled: no file is
    // written and the window stays open.
    QTest::mouseClick(form.Button1, Qt::LeftButton);  // cancelled save dialog
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    form.Edit1->setText("1");
    form.ComboBox1->setCurrentIndex(1);
    // The name ends in ".dat"; the file must appear as "line.sgy".
    scripted.dialogs.fileNames.push_back(dir.filePath("line.dat"));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    // The chosen parameter index is kept in the global segyParameter.
    EXPECT_EQ(segyParameter, 1);
    const QByteArray bytes = readAll(dir.filePath("line.sgy"));
    // A 1 m step over the deeper 5 m model gives 6 samples, so each trace takes 240 + 24 = 264
    // bytes. The second trace's last sample lies below its 3 m boundary and takes 0.0625.
    ASSERT_EQ(bytes.size(), 3600 + 2 * (240 + 4 * 6));
    EXPECT_EQ(leFloat(bytes, 3600 + 240), 0.5f);
    EXPECT_EQ(leFloat(bytes, 3600 + 264 + 240 + 4 * 5), 0.0625f);

    // A bad step is refused with a message and no file.
    form.show();
    // A step that is not a number is refused with one message; the window stays and no file is
    // written.
    form.Edit1->setText("abc");
    scripted.dialogs.fileNames.push_back(dir.filePath("bad.sgy"));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(scripted.dialogs.messages.size(), 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("bad.sgy")));
    project = po();
}

// The window may stay open while the line loses its stations (another project comes): "Ok" then
// says so before it asks for a file name, and the window stays for the next try.
TEST(SegyExportWindow, OkOnALineWithoutStationsSaysSoBeforeTheName) {
    test::ScopedPlanDialogs scripted;
    QTemporaryDir dir;
    project = po();
    Tsgyfrm form;
    form.show();
    scripted.dialogs.fileNames.push_back(dir.filePath("line.sgy"));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    EXPECT_EQ(scripted.dialogs.messages, QStringList{"The line has no stations."});
    // The queued name is still there, so no name was asked for.
    EXPECT_EQ(scripted.dialogs.fileNames.size(), 1u);  // no name asked
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// "XY coordinates" ticked on a line with stations without a location (none, or an X alone):
// their traces carry 0, 0, the coordinates of a trace whose place is unknown, never the no-value
// marker; the located station keeps its coordinates.
TEST(SegyExportWindow, AStationWithoutALocationGetsNoCoordinates) {
    test::ScopedPlanDialogs scripted;
    QTemporaryDir dir;
    project = po();
    StationData located = LayeredStation({0, 5}, {100, 20});
    // Comma expressions: each line sets all three fields.
    located.x = 5000.6, located.y = -700.5, located.linePos = 0;
    StationData unlocated = LayeredStation({0, 5}, {100, 20});
    unlocated.x = NoValueMarker, unlocated.y = NoValueMarker, unlocated.linePos = 50;
    StationData onlyX = LayeredStation({0, 5}, {100, 20});
    onlyX.x = 5100, onlyX.y = std::nan(""), onlyX.linePos = 100;
    project.profile.lineStations.items() = {located, unlocated, onlyX};

    Tsgyfrm form;
    form.show();
    form.CheckBox2->setChecked(true);
    scripted.dialogs.fileNames.push_back(dir.filePath("xy.sgy"));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    ASSERT_FALSE(form.isVisible());
    const QString out = segyio(dir.filePath("xy.sgy"),
                               QStringLiteral("    for h in f.header:\n"
                                              "        print(h[segyio.TraceField.GroupX], h[segyio.TraceField.GroupY])\n"));
    // Resets the project before the possible skip, so that a skip does not leave these stations
    // behind for other tests.
    project = po();
    if (out.isEmpty()) GTEST_SKIP() << "python3-segyio is not installed";
    // The located station is rounded half to even to 5001, -700. The other two stations carry 0,
    // 0.
    EXPECT_EQ(out.toStdString(), "5001 -700\n0 0\n0 0");
}

}  // namespace
}  // namespace quor
