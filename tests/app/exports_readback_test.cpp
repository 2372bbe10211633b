// Every export of the main window's menus and of its windows' popups, written from a day's
// survey (two lines, resistivity and chargeability, the first line inverted) through the command
// itself, and read back by a reader that is not the program's: python's openpyxl, ezdxf and
// segyio, Qt's image, SVG and PDF readers, and small parsers of the text tables written here.
// Files meant to be opened again (the project, ".mod1d", the station text, the model table, the
// pseudo boreholes) also go back through the program's own command.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPdfDocument>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "app/boundarytool.h"
#include "app/mainform.h"
#include "app/views/layout.h"
#include "app/views/modelcommands.h"
#include "app/views/viewrefresh.h"
#include "app/views/viewregistry.h"
#include "exported_text.h"
#include "core/project/boundarylines.h"
#include "core/project/lines.h"
#include "core/project/project.h"
#include "core/settings/settings.h"
#include "dxf_reader.h"
#include "ui/chart/chart.h"
#include "ui/chart/chartaxis.h"
#include "ui/chart/chartseries.h"
#include "mainform_fixture.h"
#include "modelling/engine_registration.h"
#include "test_support.h"
#include "views/geology/geologicaleditor.h"
#include "views/geology/polygonchart.h"
#include "views/section/modelsection.h"
#include "views/section/pseudosection.h"
#include "xlsx_reader.h"

namespace quor {
namespace {

constexpr size_t LineA = 12, LineB = 10;

// ---- small independent readers ----

using test::fileLines;
using test::number;
using test::words;

// The value as printed with `digits` decimals: within half a unit of the last digit.
::testing::AssertionResult printedAs(double printed, double value, int digits) {
    const double tol = 0.5 * std::pow(10.0, -digits) + 1e-9 * std::fabs(value);
    if (std::fabs(printed - value) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << printed << " is not " << value << " to " << digits << " decimals";
}

QString python() { return QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3"); }

// Runs a python snippet with the file as its argument; its standard output, or "error: ..." .
QString runPython(const QString& script, const QString& file) {
    QProcess p;
    p.start(python(), {QStringLiteral("-c"), script, file});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("error: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// How many pixels differ from the picture's corner colour (its background).
int inkPixels(const QImage& image) {
    if (image.isNull()) return 0;
    const QRgb background = image.pixel(0, 0);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background) ++n;
    return n;
}

struct Picture {
    QByteArray format;
    QSize size;
    int ink = 0;
};

Picture readPicture(const QString& name) {
    QImageReader reader(name);
    Picture p;
    p.format = reader.format();
    p.size = reader.size();
    p.ink = inkPixels(reader.read());
    return p;
}

// One sounding of a ".mod1d" file: its position, resistivities and thicknesses.
struct Sounding {
    double position = 0;
    std::vector<double> rho, thick;
};

// ---- the loaded day ----

class ExportsReadback : public test::MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        RegisterModellingEngine();
        TMainForm& f = makeForm();
        f.resize(1280, 900);
        f.show();
        const QString data = file("day.qlf");
        ASSERT_TRUE(QFile::copy(QString::fromStdString(test::dataPath("walkthrough/day.qlf")), data));
        dialogs.fileAnswers.push_back({data, 1});
        trigger("Opendatafile1");
        ASSERT_EQ(project.profile.fileName, data.toStdString());
        ASSERT_EQ(line().size(), LineA);
        ASSERT_EQ(project.profile.stations.size(), LineA + LineB);
        // A short inversion of the first line, so that its models are fitted ones.
        maxiter = 3;
        eps_Alarm = 1e9;
        trigger("ostart1");
        InversionButtonDown(&f, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_FALSE(f.busy());
        ASSERT_NE(line()[0].misfit, 0.0);
        dialogs.calls.clear();
    }
    void TearDown() override {
        viewRegistry().clearLayout();
        MainFormTest::TearDown();
        boundaryMode = false;
        boundaryLines.clear();
        boreholes.clear();
    }

    QString file(const QString& name) const { return dir.filePath(name); }
    const StationArray& line() const { return project.profile.lineStations; }
    // Runs a menu item as the user does: it must be there and enabled.
    void trigger(const QString& name) {
        QAction* a = form->action(name);
        ASSERT_NE(a, nullptr) << name.toStdString();
        ASSERT_TRUE(a->isEnabled()) << name.toStdString();
        a->trigger();
        QApplication::processEvents();
    }
    // The menu item with a save dialog answered by the file name under the filter (1-based).
    void exportTo(const QString& item, const QString& name, int filter = 1) {
        dialogs.fileAnswers.push_back({name, filter});
        trigger(item);
    }
    // Double click at a point of a view outside its picture, and the item chosen in its popup.
    void popupItem(QWidget* view, QPoint at, const QString& item) {
        const qsizetype popups = dialogs.kinds().count(QStringLiteral("popup"));
        dialogs.popupAnswers.push_back(item);
        QTest::mouseDClick(view, Qt::LeftButton, {}, at);
        QApplication::processEvents();
        ASSERT_EQ(dialogs.kinds().count(QStringLiteral("popup")), popups + 1) << item.toStdString();
    }
    QStringList messages() const {
        QStringList out;
        for (const auto& c : dialogs.calls)
            if (c.kind == QLatin1String("message")) out << c.text;
        return out;
    }
    TModelSection* modelSection() const { return dynamic_cast<TModelSection*>(viewRegistry().modelSections[0]); }
    // "CAD section" at 1:1000 with both exaggerations 1, read back by ezdxf.
    test::DxfReadFile cadSection() {
        dialogs.onExec = [](QDialog* d) {
            d->findChild<QLineEdit*>("Edit1")->setText("1");
            d->findChild<QLineEdit*>("Edit2")->setText("1");
            d->findChild<QLineEdit*>("Edit3")->setText("1000");
            return 0;
        };
        exportTo("CADsection1", file("section.txt"));
        EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
        return test::ReadDxfFile(file("section.dxf").toStdString());
    }
    // "SEG-Y file" through its window at a depth step of 0.5 m, saved as line.sgy.
    void segyExport() {
        trigger("SEGYfile1");
        auto* window = form->findChild<QDialog*>(QStringLiteral("sgyfrm"));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isVisible());
        window->findChild<QLineEdit*>("Edit1")->setText("0.5");
        dialogs.fileAnswers.push_back({file("line.txt"), 1});
        window->findChild<QPushButton*>("Button1")->click();
        EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    }
    TPseudoSection* pseudoSection() const {
        for (PseudoSectionView* v : viewRegistry().pseudoSections)
            if (auto* p = dynamic_cast<TPseudoSection*>(v)) return p;
        return nullptr;
    }
    // Per station of the current line: name -> the station.
    std::map<QString, const StationData*> byName() const {
        std::map<QString, const StationData*> out;
        for (size_t i = 0; i < line().size(); ++i) out[QString::fromStdString(line()[i].name)] = &line()[i];
        return out;
    }
};

// ---- the project file ----

TEST_F(ExportsReadback, ProjectFileHoldsTheDayAndOpensToTheSameModels) {
    exportTo("Savefile1", file("saved.txt"), 1);
    ASSERT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    // What was saved: both lines, the first with its inverted models.
    const std::vector<StationData> before = project.profile.stations.items();
    for (size_t i = 0; i < LineA; ++i) ASSERT_EQ(before[i].params, line()[i].params) << line()[i].name;
    QFile saved(file("saved.qlp"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    for (const StationData& s : before) EXPECT_TRUE(bytes.contains(QByteArray::fromStdString(s.name))) << s.name;

    // Opened again under "Project data files" it gives back both lines with their models.
    dialogs.fileAnswers.push_back({file("saved.qlp"), 2});
    trigger("Opendatafile1");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("QuorIP1D [%1]").arg(file("saved.qlp")));
    const auto& after = project.profile.stations.items();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(before[i].name);
        EXPECT_EQ(after[i].name, before[i].name);
        EXPECT_EQ(after[i].x, before[i].x);
        EXPECT_EQ(after[i].y, before[i].y);
        EXPECT_EQ(after[i].linePos, before[i].linePos);
        EXPECT_EQ(after[i].params, before[i].params);
        EXPECT_EQ(after[i].thickness, before[i].thickness);
        EXPECT_EQ(after[i].observed, before[i].observed);
    }
    EXPECT_EQ(project.profile.lines.size(), 2u);

    // "Project with calculated": the computed curves stand where the observed ones were.
    exportTo("Savefile1", file("computed.txt"), 5);
    dialogs.fileAnswers.push_back({file("computed.qlp"), 2});
    trigger("Opendatafile1");
    const auto& swapped = project.profile.stations.items();
    ASSERT_EQ(swapped.size(), before.size());
    for (size_t i = 0; i < LineA; ++i)
        for (int kind = 0; kind < 2; ++kind)
            EXPECT_EQ(swapped[i].observed[kind], before[i].computed[kind]) << before[i].name << " kind " << kind;
}

// ---- station texts and model tables ----

// "<filter>": the station text of the calculated or observed curves: per station its name, its
// XYZ, a header and one row per spacing with a value.
TEST_F(ExportsReadback, StationTextsListEveryStationWithItsCurves) {
    const auto& all = project.profile.stations;
    for (int filter : {2, 7}) {
        SCOPED_TRACE(filter);
        const bool observed = filter == 7;
        const QString name = file(observed ? "observed.ves" : "calculated.ves");
        exportTo("Savefile1", file(observed ? "observed.x" : "calculated.x"), filter);
        const QStringList lines = fileLines(name);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("freq ")));
        size_t station = 0;
        int row = -1;
        size_t rows = 0;
        for (int i = 1; i < lines.size(); ++i) {
            const QStringList w = words(lines[i]);
            if (w[0] == QLatin1String("name")) {
                if (row >= 0) ++station;
                ASSERT_LT(station, all.size());
                EXPECT_EQ(w.value(1).toStdString(), all[station].name);
                row = 0;
            } else if (w[0] == QLatin1String("XYZ")) {
                ASSERT_EQ(w.size(), 4);
                EXPECT_TRUE(printedAs(number(w[1]), all[station].x, 6));
                EXPECT_TRUE(printedAs(number(w[2]), all[station].y, 6));
                EXPECT_TRUE(printedAs(number(w[3]), all[station].z, 6));
            } else if (w[0] == QLatin1String("sp")) {
                EXPECT_EQ(w.mid(0, 4), (QStringList{"sp", "mn", "ro_a", "eta_a"}));
            } else {
                ASSERT_GE(w.size(), 4) << lines[i].toStdString();
                const size_t k = static_cast<size_t>(row++);
                ASSERT_LT(k, project.profile.sp.size());
                EXPECT_TRUE(printedAs(number(w[0]), project.profile.sp[k], 1));
                const auto& curves = observed ? all[station].observed : all[station].computed;
                EXPECT_TRUE(printedAs(number(w[2]), curves[0][0][k], 2)) << lines[i].toStdString();
                EXPECT_TRUE(printedAs(number(w[3]), curves[1][0][k], 2)) << lines[i].toStdString();
                ++rows;
            }
        }
        EXPECT_EQ(station + 1, all.size());
        EXPECT_EQ(rows, all.size() * project.profile.sp.size());
    }
    // The observed curves are the day's readings as the file has them: A01's first one.
    const QStringList obs = fileLines(file("observed.ves"));
    const QStringList first = words(obs[4]);
    EXPECT_EQ(number(first[2]), 119.42);
    EXPECT_EQ(number(first[3]), 1.01);

    // The observed export opens again as data: every station with its name and readings.
    const std::vector<StationData> before = all.items();
    const arofdoubleM spacings = project.profile.sp;
    dialogs.calls.clear();
    dialogs.yesNoCancelAnswers.push_back(YesNoCancel::No);  // the inverted models are not saved
    dialogs.fileAnswers.push_back({file("observed.ves"), 1});
    trigger("Opendatafile1");
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    ASSERT_EQ(project.profile.fileName, file("observed.ves").toStdString());
    const auto& opened = project.profile.stations;
    ASSERT_EQ(opened.size(), before.size());
    // The spacings in their order (the MN lengths, computed from the electrodes, are one length).
    ASSERT_EQ(project.profile.sp, spacings);
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(before[i].name);
        EXPECT_EQ(opened[i].name, before[i].name);
        EXPECT_TRUE(printedAs(opened[i].x, before[i].x, 1));
        for (int kind = 0; kind < 2; ++kind)
            for (size_t k = 0; k < 16; ++k)
                EXPECT_TRUE(printedAs(opened[i].observed[kind][0][k], before[i].observed[kind][0][k], 2)) << kind << " " << k;
    }
}

TEST_F(ExportsReadback, ModelColumnsAndTheJointInversionFileFollowTheLine) {
    exportTo("Savefile1", file("columns.txt"), 6);
    const QStringList cols = fileLines(file("columns.dat"));
    ASSERT_EQ(cols.size(), static_cast<int>(LineA) + 1);
    const QStringList head = words(cols[0]);
    ASSERT_GE(head.size(), 4);
    EXPECT_EQ(head.mid(0, 4), (QStringList{"x", "z", "eps", "rho1"}));
    const int layers = static_cast<int>(head.filter(QRegularExpression("^rho\\d+$")).size());
    for (size_t i = 0; i < LineA; ++i) {
        SCOPED_TRACE(line()[i].name);
        const QStringList w = words(cols[static_cast<int>(i) + 1]);
        ASSERT_EQ(w.size(), 3 + 2 * layers - 1);
        EXPECT_TRUE(printedAs(number(w[0]), line()[i].linePos, 6));
        EXPECT_TRUE(printedAs(number(w[2]), line()[i].misfit, 6));
        const auto& rho = line()[i].params[0];
        for (size_t k = 0; k < rho.size(); ++k) EXPECT_TRUE(printedAs(number(w[3 + static_cast<int>(k)]), rho[k], 6));
        const auto& h = line()[i].thickness;
        for (size_t k = 0; k < h.size(); ++k) EXPECT_TRUE(printedAs(number(w[3 + layers + static_cast<int>(k)]), h[k], 6));
    }

    exportTo("Jointinvfile1", file("joint.txt"));
    const QStringList joint = fileLines(file("joint.txt"));
    ASSERT_EQ(joint.size(), static_cast<int>(LineA) * 3);
    for (size_t i = 0; i < LineA; ++i) {
        SCOPED_TRACE(line()[i].name);
        const int at = static_cast<int>(i) * 3;
        const QStringList head = words(joint[at]);
        ASSERT_EQ(head.size(), 6);
        EXPECT_TRUE(printedAs(number(head[0]), line()[i].linePos, 6));
        EXPECT_EQ(head.mid(1), (QStringList{"pos", "of", QString::fromStdString(line()[i].name), "in", "m"}));
        const QStringList ab = words(joint[at + 1]), res = words(joint[at + 2]);
        ASSERT_EQ(ab.size(), 17);
        ASSERT_EQ(res.size(), 17);
        EXPECT_EQ(ab[0], QStringLiteral("AB/2"));
        EXPECT_EQ(res[0], QStringLiteral("app.res"));
        for (int k = 0; k < 16; ++k) {
            EXPECT_TRUE(printedAs(number(ab[k + 1]), project.profile.sp[static_cast<size_t>(k)], 6));
            EXPECT_TRUE(printedAs(number(res[k + 1]), line()[i].observed[0][0][static_cast<size_t>(k)], 3));
        }
    }
}

// ---- ".mod1d" ----

TEST_F(ExportsReadback, Mod1dListsTheLineModelsAndLoadsBackOntoThem) {
    exportTo("MOD1Dfile1", file("models.txt"));
    const QStringList lines = fileLines(file("models.mod1d"));
    ASSERT_GT(lines.size(), 5);
    std::map<QString, QString> head;
    int block = 0;
    const auto names = byName();
    size_t seen = 0;
    QString title;
    std::vector<Sounding> soundings;
    for (const QString& l : lines) {
        const int colon = l.indexOf(QLatin1Char(':'));
        ASSERT_GT(colon, 0) << l.toStdString();
        const QString key = l.left(colon), value = l.mid(colon + 1).trimmed();
        if (key.startsWith(QLatin1String("sounding_")) && key.endsWith(QLatin1String("_title"))) {
            ++block;
            EXPECT_EQ(key, QStringLiteral("sounding_%1_title").arg(block));
            title = value;
            ASSERT_TRUE(names.count(title)) << title.toStdString();
            soundings.emplace_back();
            ++seen;
            continue;
        }
        if (block == 0) {
            head[key] = value;
            continue;
        }
        const StationData& s = *names.at(title);
        SCOPED_TRACE(title.toStdString() + " " + key.toStdString());
        const QStringList w = words(value);
        if (key.endsWith(QLatin1String("_line_pos"))) {
            EXPECT_TRUE(printedAs(number(value), s.linePos, 6));
            soundings.back().position = number(value);
        } else if (key.endsWith(QLatin1String("_XYZ"))) {
            ASSERT_EQ(w.size(), 3);
            EXPECT_TRUE(printedAs(number(w[0]), s.x, 6));
            EXPECT_TRUE(printedAs(number(w[1]), s.y, 6));
        } else if (key == QLatin1String("numb_of_layers")) {
            EXPECT_EQ(value.toInt(), static_cast<int>(s.params[0].size()));
        } else if (key == QLatin1String("par_rho") || key == QLatin1String("par_etha") ||
                   key == QLatin1String("par_thick")) {
            const arofdoubleM& v = key == QLatin1String("par_rho")    ? s.params[0]
                                   : key == QLatin1String("par_etha") ? s.params[1]
                                                                      : s.thickness;
            ASSERT_EQ(static_cast<size_t>(w.size()), v.size());
            for (size_t k = 0; k < v.size(); ++k) EXPECT_TRUE(printedAs(number(w[static_cast<int>(k)]), v[k], 2));
            for (const QString& n : w) {
                if (key == QLatin1String("par_rho")) soundings.back().rho.push_back(number(n));
                if (key == QLatin1String("par_thick")) soundings.back().thick.push_back(number(n));
            }
        }
    }
    EXPECT_EQ(head["format"], QStringLiteral("quor1d_models"));
    EXPECT_EQ(head["sounding_number"].toInt(), static_cast<int>(LineA));
    EXPECT_EQ(seen, LineA);

    // Loaded back as it is, five times over, the file changes no model: every station finds the
    // sounding at its own position (positions printed to 15 digits) with its own layers as
    // printed, and a value printed to fewer digits than the station holds leaves the station's.
    std::vector<arofdoubleM> before(LineA);
    for (size_t i = 0; i < LineA; ++i) before[i] = line()[i].params[0];
    for (int load = 1; load <= 5; ++load) {
        dialogs.fileAnswers.push_back({file("models.mod1d"), 1});
        trigger("LoadMOD1D2D1");
        EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
        for (size_t i = 0; i < LineA; ++i) EXPECT_EQ(line()[i].params[0], before[i]) << line()[i].name << ", load " << load;
    }

    // With every model changed since the export, each station takes the printed values of its
    // own sounding layer by layer.
    std::vector<const Sounding*> own(LineA, nullptr);
    for (size_t i = 0; i < LineA; ++i) {
        const StationData& s = line()[i];
        for (const Sounding& d : soundings)
            if (!own[i] && std::fabs(d.position - s.linePos) <= 1e-13 * std::fabs(s.linePos)) own[i] = &d;
        ASSERT_NE(own[i], nullptr) << s.name;
        ASSERT_EQ(own[i]->rho.size(), s.params[0].size()) << s.name;
        for (double& v : project.profile.lineStations[i].params[0]) v *= 3;
    }
    dialogs.fileAnswers.push_back({file("models.mod1d"), 1});
    trigger("LoadMOD1D2D1");
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    for (size_t i = 0; i < LineA; ++i) {
        for (size_t k = 0; k < own[i]->rho.size(); ++k) {
            EXPECT_NEAR(line()[i].params[0][k], own[i]->rho[k], 1e-12 * own[i]->rho[k]) << line()[i].name << " layer " << k;
            EXPECT_NEAR(line()[i].params[0][k], before[i][k], 1e-3 * before[i][k]) << line()[i].name << " layer " << k;
        }
    }
}

// The ".mod1d" text with every value of a list line changed: f gets the key ("par_rho", ...), the
// index of the value in its list and its text, and gives the text to write.
QString editedLists(const QString& text, const std::function<QString(const QString&, int, const QString&)>& f) {
    QStringList out;
    for (const QString& l : text.split(QStringLiteral("\r\n"))) {
        const int colon = l.indexOf(QLatin1Char(':'));
        if (colon < 0) {
            out << l;
            continue;
        }
        const QString key = l.left(colon);
        QStringList w = words(l.mid(colon + 1));
        for (int k = 0; k < w.size(); ++k) w[k] = f(key, k, w[k]);
        out << key + QStringLiteral(": ") + w.join(QLatin1Char(' '));
    }
    return out.join(QStringLiteral("\r\n"));
}

void writeText(const QString& name, const QString& text) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

QString readText(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST_F(ExportsReadback, DamagedModelFilesLeaveEveryModelAsItWas) {
    exportTo("MOD1Dfile1", file("models.txt"));
    const QString exported = readText(file("models.mod1d"));
    ASSERT_FALSE(exported.isEmpty());
    for (const StationData& s : line()) ASSERT_GE(s.params[0].size(), 3u) << s.name;
    // The line's models changed since the export, so any sounding read would change them.
    for (StationData& s : project.profile.lineStations)
        for (double& v : s.params[0]) v *= 3;
    for (int i = 0; i < static_cast<int>(LineA); ++i) UpdateStationViews(project, form->displayState(), i, {});
    std::vector<arofdoubleM> before;
    std::vector<double> misfits;
    for (const StationData& s : line()) before.push_back(s.params[0]), misfits.push_back(s.misfit);
    const int32_t cursor = project.undoRecord.cursor;

    struct Case {
        const char* what;
        QString name, text;
    };
    const Case cases[] = {
        {"the third resistivity of each sounding 1e308", "big.mod1d",
         editedLists(exported, [](const QString& key, int k, const QString& v) {
             return key == QLatin1String("par_rho") && k == 2 ? QStringLiteral("1e308") : v;
         })},
        {"nan among resistivities and thicknesses", "nan.mod1d",
         editedLists(exported, [](const QString& key, int k, const QString& v) {
             return (key == QLatin1String("par_rho") || key == QLatin1String("par_thick")) && k == 1 ? QStringLiteral("nan") : v;
         })},
        {"a grid whose every column holds a resistivity of 1e308", "big.mod2d",
         QStringLiteral("paramname 1 rho\nx_grid\n0 100 200 300\nz_grid\n0 10 30 60\nparamvalues 1\n"
                        "20 40 1e308\n1e308 40 80\n20 1e308 80\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeText(file(c.name), c.text);
        dialogs.fileAnswers.push_back({file(c.name), 1});
        trigger("LoadMOD1D2D1");
        EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
        for (size_t i = 0; i < LineA; ++i) {
            EXPECT_EQ(line()[i].params[0], before[i]) << line()[i].name;
            EXPECT_EQ(line()[i].misfit, misfits[i]) << line()[i].name;
        }
        EXPECT_EQ(project.undoRecord.cursor, cursor);
    }
}

TEST_F(ExportsReadback, AModelLoadIsUndoneByOneUnDoAndRedoneByReDo) {
    exportTo("MOD1Dfile1", file("models.txt"));
    // Every resistivity of the file doubled: each station takes its sounding's doubled values.
    const QString doubled = editedLists(readText(file("models.mod1d")), [](const QString& key, int, const QString& v) {
        return key == QLatin1String("par_rho") ? QString::number(number(v) * 2, 'g', 12) : v;
    });
    writeText(file("doubled.mod1d"), doubled);
    std::vector<arofdoubleM> before;
    std::vector<double> misfits;
    for (const StationData& s : line()) before.push_back(s.params[0]), misfits.push_back(s.misfit);

    dialogs.fileAnswers.push_back({file("doubled.mod1d"), 1});
    trigger("LoadMOD1D2D1");
    ASSERT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    std::vector<arofdoubleM> loaded;
    std::vector<double> loadedMisfits;
    for (size_t i = 0; i < LineA; ++i) {
        ASSERT_NEAR(line()[i].params[0][0], 2 * before[i][0], 0.05 * before[i][0]) << line()[i].name;
        loaded.push_back(line()[i].params[0]);
        loadedMisfits.push_back(line()[i].misfit);
    }

    QTest::mouseClick(form->button("SpeedButton10"), Qt::LeftButton);  // UnDo
    QApplication::processEvents();
    for (size_t i = 0; i < LineA; ++i) {
        EXPECT_EQ(line()[i].params[0], before[i]) << "UnDo, " << line()[i].name;
        EXPECT_NEAR(line()[i].misfit, misfits[i], 1e-6 * std::fabs(misfits[i]) + 1e-9) << "UnDo, " << line()[i].name;
    }
    QTest::mouseClick(form->button("SpeedButton10"), Qt::RightButton);  // ReDo
    QApplication::processEvents();
    for (size_t i = 0; i < LineA; ++i) {
        EXPECT_EQ(line()[i].params[0], loaded[i]) << "ReDo, " << line()[i].name;
        EXPECT_NEAR(line()[i].misfit, loadedMisfits[i], 1e-6 * std::fabs(loadedMisfits[i]) + 1e-9) << "ReDo, " << line()[i].name;
    }
}

// ---- data added to the day ----

// After a station is added, every station keeps its position along its line: the report and the
// saved project give the positions of the other line's stations as before, and the added station,
// on no line, keeps the position its file gives.
TEST_F(ExportsReadback, AddedDataLeaveEveryStationItsPositionAlongItsLine) {
    StoreLineStations();
    std::map<std::string, double> positions;
    for (const StationData& s : project.profile.stations) positions[s.name] = s.linePos;
    ASSERT_EQ(positions.size(), LineA + LineB);
    ASSERT_EQ(positions["B03"], 50.0);
    ASSERT_EQ(positions["B10"], 225.0);

    // The day's header without its lines, and one station off both lines.
    const QStringList day = readText(QString::fromStdString(test::dataPath("walkthrough/day.qlf")))
                                .split(QRegularExpression(QStringLiteral("\r?\n")));
    ASSERT_TRUE(day[0].startsWith(QLatin1String("lines 2")));
    QStringList added = day.mid(7, 2);
    const int a01 = static_cast<int>(day.indexOf(QStringLiteral("A01")));
    ASSERT_GT(a01, 0);
    added << "{" << "C01" << "300 101.0 300 100" << day[a01 + 2] << day[a01 + 3] << "}";
    writeText(file("added.qlf"), added.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    positions["C01"] = 300;

    dialogs.yesNoCancelAnswers.push_back(YesNoCancel::No);  // "Save changes?" of the inverted line
    dialogs.yesNoAnswers.push_back(true);                    // "Add data in existing project"
    dialogs.fileAnswers.push_back({file("added.qlf"), 1});
    trigger("Opendatafile1");
    ASSERT_EQ(project.profile.stations.size(), LineA + LineB + 1);

    exportTo("Report1", file("report.txt"), 2);
    const QStringList report = fileLines(file("report.txt"));
    size_t seen = 0;
    for (int r = 0; r + 1 < report.size(); ++r) {
        if (!report[r].startsWith(QLatin1String("Station #"))) continue;
        const std::string name = words(report[r]).last().toStdString();
        ASSERT_TRUE(positions.count(name)) << name;
        ASSERT_TRUE(report[r + 1].startsWith(QLatin1String("Distance :"))) << report[r + 1].toStdString();
        EXPECT_TRUE(printedAs(number(words(report[r + 1]).last()), positions[name], 2)) << name;
        ++seen;
    }
    EXPECT_EQ(seen, positions.size());

    exportTo("Savefile1", file("added_saved.txt"), 1);
    ASSERT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    dialogs.fileAnswers.push_back({file("added_saved.qlp"), 2});
    trigger("Opendatafile1");
    ASSERT_EQ(form->windowTitle(), QStringLiteral("QuorIP1D [%1]").arg(file("added_saved.qlp")));
    ASSERT_EQ(project.profile.stations.size(), positions.size());
    for (const StationData& s : project.profile.stations) EXPECT_EQ(s.linePos, positions[s.name]) << s.name;
}

// ---- Surfer tables ----

TEST_F(ExportsReadback, SurferPointTableAndBlankingFollowTheLine) {
    exportTo("Savefile1", file("section.sec"), 3);
    const QStringList table = fileLines(file("section.dat"));
    ASSERT_FALSE(table.isEmpty());
    EXPECT_EQ(words(table[0]).mid(0, 4), (QStringList{"Xpr", "Z", "X", "Y"}));
    // Rows per station: its top, the middle third of each layer above the half-space and the
    // top of the half-space.
    size_t expectedRows = 0;
    for (size_t i = 0; i < line().size(); ++i) expectedRows += 1 + line()[i].params[0].size();
    ASSERT_EQ(static_cast<size_t>(table.size()) - 1, expectedRows);
    int at = 1;
    double minZ = 1e30;
    for (size_t i = 0; i < line().size(); ++i) {
        const StationData& s = line()[i];
        SCOPED_TRACE(s.name);
        for (size_t r = 0; r <= s.params[0].size(); ++r, ++at) {
            const QStringList w = words(table[at]);
            ASSERT_EQ(w.size(), 6) << table[at].toStdString();
            EXPECT_TRUE(printedAs(number(w[0]), s.linePos, 1));
            EXPECT_TRUE(printedAs(number(w[2]), s.x, 0));
            EXPECT_TRUE(printedAs(number(w[3]), s.y, 0));
            const size_t layer = r == 0 ? 0 : r - 1;
            EXPECT_TRUE(printedAs(number(w[4]), std::log10(s.params[0][layer]), 2)) << table[at].toStdString();
            EXPECT_LE(number(w[1]), s.z + 0.005);
            minZ = std::min(minZ, number(w[1]));
        }
    }
    // The blanking polygon: the station tops, then down, across and back up, closed.
    const QStringList bln = fileLines(file("section.bln"));
    ASSERT_EQ(bln.size(), static_cast<int>(LineA) + 5);
    EXPECT_EQ(bln[0].trimmed(), QStringLiteral("%1,1").arg(LineA + 4));
    for (size_t i = 0; i < LineA; ++i) {
        const QStringList w = words(bln[static_cast<int>(i) + 1]);
        ASSERT_EQ(w.size(), 2);
        EXPECT_TRUE(printedAs(number(w[0]), line()[i].linePos, 6));
        EXPECT_TRUE(printedAs(number(w[1]), line()[i].z, 6));
    }
    EXPECT_TRUE(printedAs(number(words(bln[static_cast<int>(LineA) + 1])[1]), minZ, 2));
    EXPECT_EQ(words(bln.last()), words(bln[1]));
}

TEST_F(ExportsReadback, PseudoSectionXyzHasEveryReadingOfTheLine) {
    TPseudoSection* pseudo = pseudoSection();
    ASSERT_NE(pseudo, nullptr);
    dialogs.fileAnswers.push_back({file("pseudo.txt"), 1});
    const QRect r = pseudo->plotRect();
    popupItem(pseudo, QPoint(r.right() + 30, r.center().y()), QStringLiteral("Save XYZ file"));
    const QStringList xyz = fileLines(file("pseudo.dat"));
    ASSERT_FALSE(xyz.isEmpty());
    const QStringList head = words(xyz[0]);
    ASSERT_GE(head.size(), 4);
    EXPECT_EQ(head.mid(0, 4), (QStringList{"X", "-Z", "-lg(Z)", "P"}));
    // One row per reading of the line's stations: position, spacing and value.
    std::set<std::pair<double, double>> expected, got;
    const int kind = pseudo->dataKind;
    ASSERT_TRUE(kind == 0 || kind == 1);
    std::map<std::pair<double, double>, double> value;
    for (size_t i = 0; i < LineA; ++i)
        for (size_t k = 0; k < project.profile.sp.size(); ++k) {
            expected.insert({line()[i].linePos, project.profile.sp[k]});
            value[{line()[i].linePos, project.profile.sp[k]}] = line()[i].observed[static_cast<size_t>(kind)][0][k];
        }
    for (int r = 1; r < xyz.size(); ++r) {
        const QStringList w = words(xyz[r]);
        ASSERT_GE(w.size(), 4);
        const std::pair<double, double> key{number(w[0]), -number(w[1])};
        got.insert(key);
        ASSERT_TRUE(value.count(key)) << xyz[r].toStdString();
        EXPECT_TRUE(printedAs(number(w[3]), value[key], 6)) << xyz[r].toStdString();
        EXPECT_TRUE(printedAs(number(w[2]), -std::log10(key.second), 6));
    }
    EXPECT_EQ(xyz.size() - 1, static_cast<int>(expected.size()));
    EXPECT_EQ(got, expected);
}

// ---- failures ----

// Every export of the menus into a folder that is not there says so and writes nothing.
TEST_F(ExportsReadback, AnExportThatCannotBeWrittenSaysSo) {
    dialogs.onExec = [](QDialog* d) {  // the "Output scales" of the CAD section
        for (const char* name : {"Edit1", "Edit2", "Edit3"})
            if (auto* e = d->findChild<QLineEdit*>(name)) e->setText(name[4] == '3' ? "1000" : "1");
        return 0;
    };
    const QString missing = file("missing/folder/out.txt");
    struct Case {
        const char* item;
        int filter;
    };
    const Case cases[] = {{"Savefile1", 1}, {"Savefile1", 2}, {"Savefile1", 3}, {"Savefile1", 4}, {"Savefile1", 5},
                          {"Savefile1", 6}, {"Savefile1", 7}, {"MOD1Dfile1", 1}, {"Jointinvfile1", 1},
                          {"Map1", 1},      {"Map1", 2},      {"Report1", 1},   {"CADsection1", 1}, {"PseudoBHdata1", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + std::to_string(c.filter));
        dialogs.calls.clear();
        exportTo(QString::fromLatin1(c.item), missing, c.filter);
        // The section pictures are one file per model section of the layout, each reported.
        const bool pictures = QLatin1String(c.item) == QLatin1String("Savefile1") && c.filter == 4;
        if (pictures) EXPECT_GE(messages().size(), 1);
        else EXPECT_EQ(messages().size(), 1) << dialogs.kinds().join(',').toStdString();
    }
    // The SEG-Y window says so and stays open.
    dialogs.calls.clear();
    trigger("SEGYfile1");
    auto* window = form->findChild<QDialog*>(QStringLiteral("sgyfrm"));
    ASSERT_NE(window, nullptr);
    dialogs.fileAnswers.push_back({missing, 1});
    window->findChild<QPushButton*>("Button1")->click();
    EXPECT_EQ(messages().size(), 1);
    EXPECT_TRUE(window->isVisible());
    window->close();

    // The sections' own pictures and tables.
    TPseudoSection* pseudo = pseudoSection();
    TModelSection* section = modelSection();
    ASSERT_NE(pseudo, nullptr);
    ASSERT_NE(section, nullptr);
    const QRect r = pseudo->plotRect();
    for (const char* item : {"Save XYZ file", "Save picture"}) {
        SCOPED_TRACE(item);
        dialogs.calls.clear();
        dialogs.fileAnswers.push_back({missing, 1});
        popupItem(pseudo, QPoint(r.right() + 30, r.center().y()), QString::fromLatin1(item));
        EXPECT_EQ(messages().size(), 1);
    }
    dialogs.calls.clear();
    dialogs.fileAnswers.push_back({missing, 1});
    popupItem(section, QPoint(5, section->height() / 2), QStringLiteral("Save picture"));
    EXPECT_EQ(messages().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(file("missing")));
}

// ---- the second line ----

// After switching to the second line the line exports carry its stations, and the project
// exports keep the first line's inverted models.
TEST_F(ExportsReadback, AfterSwitchingLinesTheExportsFollowTheNewLine) {
    std::vector<arofdoubleM> inverted;
    for (size_t i = 0; i < LineA; ++i) inverted.push_back(line()[i].params[0]);
    form->lineSelector()->setCurrentIndex(1);
    QApplication::processEvents();
    ASSERT_EQ(line().size(), LineB);
    ASSERT_EQ(line()[0].name, "B01");

    exportTo("MOD1Dfile1", file("second"));
    const QStringList mod = fileLines(file("second.mod1d"));
    EXPECT_TRUE(mod.contains(QStringLiteral("line_index: 2")));
    EXPECT_TRUE(mod.contains(QStringLiteral("sounding_number: %1").arg(LineB)));
    QStringList titles;
    for (const QString& l : mod)
        if (l.contains(QLatin1String("_title:"))) titles << l.section(':', 1).trimmed();
    QStringList names;
    for (size_t i = 0; i < LineB; ++i) names << QString::fromStdString(line()[i].name);
    EXPECT_EQ(titles, names);

    exportTo("Savefile1", file("second.sec"), 3);
    const QStringList table = fileLines(file("second.dat"));
    ASSERT_GT(table.size(), static_cast<int>(LineB));
    for (int r = 1; r < table.size(); ++r) EXPECT_EQ(number(words(table[r])[3]), 200.0) << table[r].toStdString();

    exportTo("Map1", file("both.xlsx"));
    QString error;
    const QJsonObject cells = test::ReadXlsxCells(file("both.xlsx"), &error)["cells"].toObject();
    ASSERT_FALSE(cells.isEmpty()) << error.toStdString();
    for (size_t i = 0; i < LineA; ++i) {
        const QString row = QString::number(i + 2);
        EXPECT_TRUE(printedAs(cells["F" + row].toArray()[1].toDouble(), inverted[i][0], 2)) << i;
        EXPECT_TRUE(printedAs(cells["H" + row].toArray()[1].toDouble(), inverted[i][2], 2)) << i;
    }
    EXPECT_EQ(cells[QStringLiteral("B%1").arg(LineA + 2)].toArray()[1].toString(), QStringLiteral("B01"));
}

// ---- workbooks ----

TEST_F(ExportsReadback, WorkbooksHaveARowPerStationWithItsNameAndModel) {
    // Both workbooks hold every station of both lines, the first line with its inverted models.
    exportTo("Map1", file("map.xls"));
    const auto& all = project.profile.stations;
    ASSERT_EQ(all.size(), LineA + LineB);
    for (size_t i = 0; i < LineA; ++i) ASSERT_EQ(all[i].params, line()[i].params);
    QString error;
    const QJsonObject map = test::ReadXlsxCells(file("map.xlsx"), &error);
    ASSERT_FALSE(map.isEmpty()) << error.toStdString();
    const QJsonObject cells = map["cells"].toObject();
    EXPECT_EQ(cells["B1"].toArray()[1].toString(), QStringLiteral("station"));
    // Column B the names, C..E the coordinates, then the resistivities layer by layer.
    for (size_t i = 0; i < all.size(); ++i) {
        const StationData& s = all[i];
        SCOPED_TRACE(s.name);
        const QString row = QString::number(i + 2);
        EXPECT_EQ(cells["A" + row].toArray()[1].toDouble(), double(i + 1));
        EXPECT_EQ(cells["B" + row].toArray()[1].toString().toStdString(), s.name);
        EXPECT_EQ(cells["C" + row].toArray()[0].toString(), QStringLiteral("n"));
        EXPECT_TRUE(printedAs(cells["C" + row].toArray()[1].toDouble(), s.x, 2));
        EXPECT_TRUE(printedAs(cells["D" + row].toArray()[1].toDouble(), s.y, 2));
        EXPECT_TRUE(printedAs(cells["E" + row].toArray()[1].toDouble(), s.z, 2));
        EXPECT_TRUE(printedAs(cells["F" + row].toArray()[1].toDouble(), s.params[0][0], 2));
    }
    EXPECT_FALSE(cells.contains(QStringLiteral("B%1").arg(all.size() + 2)));

    exportTo("Report1", file("report.xlsx"));
    const QJsonObject report = test::ReadXlsxCells(file("report.xlsx"), &error);
    ASSERT_FALSE(report.isEmpty()) << error.toStdString();
    const QJsonObject rc = report["cells"].toObject();
    // "Station #n :" in column A, the station's name beside it, "Distance :" below.
    std::map<int, std::pair<QString, QString>> heads;  // row -> (number text, name)
    for (auto it = rc.begin(); it != rc.end(); ++it) {
        const QString a = it.value().toArray()[1].toString();
        if (it.key().startsWith('A') && a.startsWith(QLatin1String("Station #"))) {
            const QString row = it.key().mid(1);
            heads[row.toInt()] = {a, rc["B" + row].toArray()[1].toString()};
            const QString next = QString::number(row.toInt() + 1);
            EXPECT_EQ(rc["A" + next].toArray()[1].toString(), QStringLiteral("Distance :"));
        }
    }
    ASSERT_EQ(heads.size(), all.size());
    // The first station's readings: spacing, observed and computed values of both kinds.
    const int firstRow = heads.begin()->first + 5;
    for (size_t k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        auto cell = [&](char col) { return rc[QStringLiteral("%1%2").arg(col).arg(firstRow + static_cast<int>(k))].toArray()[1].toDouble(); };
        EXPECT_EQ(cell('A'), double(k + 1));
        EXPECT_TRUE(printedAs(cell('B'), project.profile.sp[k], 3));
        EXPECT_TRUE(printedAs(cell('C'), all[0].observed[0][0][k], 3));
        EXPECT_TRUE(printedAs(cell('D'), all[0].computed[0][0][k], 3));
        EXPECT_TRUE(printedAs(cell('E'), all[0].observed[1][0][k], 3));
        EXPECT_TRUE(printedAs(cell('F'), all[0].computed[1][0][k], 3));
    }
    size_t i = 0;
    for (const auto& [row, head] : heads) {
        EXPECT_EQ(head.first, QStringLiteral("Station #%1 :").arg(i + 1));
        EXPECT_EQ(head.second.toStdString(), all[i].name);
        EXPECT_TRUE(printedAs(rc[QStringLiteral("B%1").arg(row + 1)].toArray()[1].toDouble(), all[i].linePos, 2));
        ++i;
    }
}

// A text table chosen as "Text files" in a folder whose name has ".xls" in it is a text table,
// and a workbook in a folder named like a text file is a workbook.
TEST_F(ExportsReadback, TheChosenKindDecidesTheFileWhateverTheFolderIsCalled) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("old.xls.d")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("notes.txt.d")));
    exportTo("Map1", file("old.xls.d/map.txt"), 2);
    const QStringList text = fileLines(file("old.xls.d/map.txt"));
    ASSERT_EQ(text.size(), static_cast<int>(LineA + LineB) + 1);
    EXPECT_TRUE(text[1].contains(QString::fromStdString(line()[0].name)));

    exportTo("Map1", file("notes.txt.d/map.xlsx"), 1);
    QString error;
    const QJsonObject book = test::ReadXlsxCells(file("notes.txt.d/map.xlsx"), &error);
    ASSERT_FALSE(book.isEmpty()) << error.toStdString();
    EXPECT_EQ(book["cells"].toObject()["B2"].toArray()[1].toString().toStdString(), line()[0].name);
    EXPECT_FALSE(QFileInfo::exists(file("notes.txt.d/map.txt")));
}

// The joint inversion file is written under the name chosen, unchanged: without an extension,
// with another one or with the filter's.
TEST_F(ExportsReadback, TheJointInversionFileKeepsTheChosenName) {
    for (const char* name : {"joint", "joint.dat", "joint.txt"}) {
        SCOPED_TRACE(name);
        const QString others[] = {file("joint"), file("joint.dat"), file("joint.txt")};
        for (const QString& f : others) QFile::remove(f);
        exportTo("Jointinvfile1", file(name));
        EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
        for (const QString& f : others)
            EXPECT_EQ(QFileInfo::exists(f), f == file(name)) << f.toStdString();
        EXPECT_EQ(fileLines(file(name)).size(), static_cast<int>(LineA) * 3);
    }
}

// A name typed without the chosen kind's extension gets it.
TEST_F(ExportsReadback, ANameTypedWithoutExtensionGetsTheChosenKinds) {
    TPseudoSection* pseudo = pseudoSection();
    ASSERT_NE(pseudo, nullptr);
    const QRect r = pseudo->plotRect();
    dialogs.fileAnswers.push_back({file("points"), 1});
    popupItem(pseudo, QPoint(r.right() + 30, r.center().y()), QStringLiteral("Save XYZ file"));
    EXPECT_TRUE(QFileInfo::exists(file("points.dat")));
    EXPECT_FALSE(QFileInfo::exists(file("points")));
}

// ---- DXF ----

TEST_F(ExportsReadback, CadSectionHasACellPerLayerAndTheStationNames) {
    const test::DxfReadFile dxf = cadSection();
    ASSERT_TRUE(dxf.ok) << dxf.error;
    // At 1:1000 a metre is 1000 drawing units. Every layer of every station is a filled cell
    // of its colour column, from the layer's top down.
    const auto cells = dxf.of("SOLID", "0");
    size_t expected = 0;
    for (size_t i = 0; i < LineA; ++i) {
        const StationData& s = line()[i];
        SCOPED_TRACE(s.name);
        expected += s.params[0].size();
        for (size_t j = 0; j < s.params[0].size(); ++j) {
            const double x = s.linePos * 1000, top = (s.z - (s.depth[j] - s.depth[0])) * 1000;
            int found = 0;
            for (const test::DxfReadEntity* c : cells) {
                double x0 = 1e300, x1 = -1e300, y1 = -1e300;
                for (const auto& [px, py] : c->points) {
                    x0 = std::min(x0, px);
                    x1 = std::max(x1, px);
                    y1 = std::max(y1, py);
                }
                if (x0 < x && x < x1 && std::fabs(y1 - top) <= 1) ++found;
            }
            EXPECT_EQ(found, 1) << "layer " << j;
        }
    }
    EXPECT_EQ(cells.size(), expected);
    // The station names over their columns, once each, and the section's outline.
    std::multiset<std::string> names;
    for (const test::DxfReadEntity* t : dxf.of("TEXT", "mesh")) names.insert(t->text);
    for (size_t i = 0; i < LineA; ++i) EXPECT_EQ(names.count(line()[i].name), 1u) << line()[i].name;
    EXPECT_FALSE(dxf.of("LWPOLYLINE", "box").empty());
}

// ---- SEG-Y ----

TEST_F(ExportsReadback, SegyHasOneTracePerStationWithItsLayers) {
    ASSERT_NO_FATAL_FAILURE(segyExport());
    const QString out = runPython(QStringLiteral("import sys, segyio\n"
                                                 "with segyio.open(sys.argv[1], 'r', endian='little', ignore_geometry=True) as f:\n"
                                                 "    print(f.tracecount, len(f.samples))\n"
                                                 "    for t in f.trace:\n"
                                                 "        print(' '.join(repr(float(v)) for v in t))\n"),
                                  file("line.sgy"));
    const QStringList rows = out.split('\n');
    ASSERT_EQ(rows.size(), static_cast<int>(LineA) + 1) << out.toStdString();
    const QStringList head = words(rows[0]);
    ASSERT_EQ(head.size(), 2);
    EXPECT_EQ(head[0].toInt(), static_cast<int>(LineA));
    // The traces start at the line's datum and reach the deepest last boundary of the line;
    // a sample on a boundary belongs to the layer above it, above a station's top it is 0.
    const double step = 0.5;
    double deepest = 0;
    for (size_t i = 0; i < LineA; ++i)
        deepest = std::max(deepest, line()[i].depth.back() - line()[i].depth[0] + line()[i].elevation);
    const int samples = head[1].toInt();
    EXPECT_EQ(samples, static_cast<int>(std::floor(deepest / step)) + 1);
    for (size_t i = 0; i < LineA; ++i) {
        const StationData& s = line()[i];
        SCOPED_TRACE(s.name);
        const QStringList trace = words(rows[static_cast<int>(i) + 1]);
        ASSERT_EQ(trace.size(), samples);
        for (int k = 0; k < samples; ++k) {
            const double t = k * step;
            double want = 0;
            if (t >= s.elevation) {
                want = s.params[0].back();
                for (size_t l = 0; l + 1 < s.depth.size(); ++l)
                    if (t <= s.depth[l + 1] - s.depth[0] + s.elevation) {
                        want = s.params[0][l];
                        break;
                    }
            }
            ASSERT_NEAR(number(trace[k]), want, 1e-6 * want) << "sample " << k;
        }
    }
}

// ---- pseudo boreholes ----

TEST_F(ExportsReadback, PseudoBoreholesListEveryStationWithItsLayerFile) {
    exportTo("PseudoBHdata1", file("boreholes.txt"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    const QStringList list = fileLines(file("boreholes.crt"));
    ASSERT_EQ(list.size(), static_cast<int>(LineA) * 3);
    for (size_t i = 0; i < LineA; ++i) {
        const StationData& s = line()[i];
        SCOPED_TRACE(s.name);
        const int at = static_cast<int>(i) * 3;
        EXPECT_EQ(list[at + 1].toStdString(), s.name);
        EXPECT_TRUE(printedAs(number(words(list[at + 2])[0]), s.linePos, 6));
        const QStringList layers = fileLines(file(list[at].trimmed()));
        ASSERT_EQ(static_cast<size_t>(layers.size()), 2 * s.params[0].size());
        for (size_t k = 0; k < s.params[0].size(); ++k) {
            const QStringList top = words(layers[2 * static_cast<int>(k)]);
            EXPECT_TRUE(printedAs(number(top[0]), s.depth[k] - s.depth[0], 6));
            EXPECT_TRUE(printedAs(number(top[1]), s.params[0][k], 6));
        }
    }

    // Loaded back as borehole data: a pseudo borehole per station at its position, its points
    // the tops and bottoms of the layers (the values as logarithms).
    dialogs.fileAnswers.push_back({file("boreholes.crt"), 1});
    trigger("Loadboreholedata1");
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    ASSERT_EQ(boreholes.size(), LineA);
    for (size_t i = 0; i < LineA; ++i) {
        const StationData& s = line()[i];
        SCOPED_TRACE(s.name);
        const carotagedata& b = boreholes[i];
        EXPECT_EQ(b.title, s.name);
        EXPECT_EQ(b.kind, 3);
        EXPECT_EQ(b.x, s.linePos);
        ASSERT_EQ(b.curve.size(), 2 * s.params[0].size());
        for (size_t k = 0; k < s.params[0].size(); ++k) {
            EXPECT_NEAR(b.curve[2 * k].re, s.depth[k] - s.depth[0], 1e-9);
            EXPECT_NEAR(b.curve[2 * k].im, std::log(s.params[0][k]), 1e-9);
        }
    }
    // A text that names no borehole is no list: it is refused and the boreholes stay.
    QFile other(file("notes.crt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("field notes\r\nno boreholes here\r\n");
    other.close();
    dialogs.fileAnswers.push_back({file("notes.crt"), 1});
    trigger("Loadboreholedata1");
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(boreholes.size(), LineA);
}

// ---- a station of one parameter kind ----

// A station whose model has chargeabilities only (its resistivity row absent): every export
// leaves its resistivities out as the format says "no value" (an empty cell, "*", the marker, no
// DXF cell or label, a dead SEG-Y trace), never as 0, and the program's own ".mod1d" loads back
// without touching it.
TEST_F(ExportsReadback, AStationOfOneKindWritesNoValueForTheOtherKind) {
    const size_t C = 2;
    {
        StationData& s = project.profile.lineStations[C];
        s.hasParamKind[0] = false;
        std::fill(s.params[0].begin(), s.params[0].end(), 0.0);
        ASSERT_TRUE(s.hasParamKind[1]);
    }
    StoreLineStations(project.profile);
    const StationData& c = line()[C];
    const size_t n = c.params[1].size();
    ASSERT_GE(n, 2u);
    const QString name = QString::fromStdString(c.name);

    // The workbooks: no resistivity cell, the chargeabilities as numbers.
    exportTo("Map1", file("map.xls"));
    QString error;
    const QJsonObject map = test::ReadXlsxCells(file("map.xlsx"), &error);
    ASSERT_FALSE(map.isEmpty()) << error.toStdString();
    const QJsonObject cells = map["cells"].toObject();
    const QString row = QString::number(C + 2);
    ASSERT_EQ(cells["B" + row].toArray()[1].toString(), name);
    int layers = 0;  // the map's layer columns: the most layers of any station
    for (size_t i = 0; i < project.profile.stations.size(); ++i)
        layers = std::max(layers, static_cast<int>(project.profile.stations[i].params[0].size()));
    auto column = [](int index) {  // 1 -> "A"
        QString t;
        for (; index > 0; index = (index - 1) / 26) t.prepend(QChar('A' + (index - 1) % 26));
        return t;
    };
    for (int k = 0; k < layers; ++k) EXPECT_FALSE(cells.contains(column(6 + k) + row)) << "rho" << k + 1;
    for (size_t k = 0; k < n; ++k)
        EXPECT_TRUE(printedAs(cells[column(6 + layers + static_cast<int>(k)) + row].toArray()[1].toDouble(), c.params[1][k], 2));

    exportTo("Report1", file("report.xlsx"));
    const QJsonObject rc = test::ReadXlsxCells(file("report.xlsx"), &error)["cells"].toObject();
    ASSERT_FALSE(rc.isEmpty()) << error.toStdString();
    auto text = [&](const QString& at) { return rc[at].toArray()[1].toString(); };
    int head = 0;
    for (int r = 1; r < 7000 && head == 0; ++r)
        if (text(QStringLiteral("A%1").arg(r)) == QStringLiteral("Station #%1 :").arg(C + 1)) head = r;
    ASSERT_GT(head, 0);
    int layerHead = 0;
    for (int r = head + 1; r < head + 400 && layerHead == 0; ++r)
        if (text(QStringLiteral("A%1").arg(r)) == "#" && text(QStringLiteral("B%1").arg(r)) == QString::fromStdString(parameterCaptions[0]))
            layerHead = r;
    ASSERT_GT(layerHead, 0);
    for (size_t k = 0; k < n; ++k) {
        const int r = layerHead + 1 + static_cast<int>(k);
        EXPECT_EQ(rc[QStringLiteral("A%1").arg(r)].toArray()[1].toDouble(), double(k + 1));
        EXPECT_FALSE(rc.contains(QStringLiteral("B%1").arg(r))) << "layer " << k + 1;
        EXPECT_TRUE(printedAs(rc[QStringLiteral("C%1").arg(r)].toArray()[1].toDouble(), c.params[1][k], 2));
    }

    // ".mod1d": "*" for every resistivity; loaded back, nothing changes and nothing is blended in.
    exportTo("MOD1Dfile1", file("models.txt"));
    const QStringList mod = fileLines(file("models.mod1d"));
    const int title = static_cast<int>(mod.indexOf(QStringLiteral("sounding_%1_title: %2").arg(C + 1).arg(name)));
    ASSERT_GE(title, 0);
    QStringList rho;
    for (int i = title + 1; i < mod.size() && rho.isEmpty(); ++i)
        if (mod[i].startsWith(QLatin1String("par_rho:"))) rho = words(mod[i].mid(8));
    EXPECT_EQ(rho, QStringList(static_cast<int>(n), QStringLiteral("*")));
    std::vector<arofdoubleM> before;
    for (const StationData& s : line()) before.push_back(s.params[0]);
    dialogs.fileAnswers.push_back({file("models.mod1d"), 1});
    trigger("LoadMOD1D2D1");
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    for (size_t i = 0; i < LineA; ++i) EXPECT_EQ(line()[i].params[0], before[i]) << line()[i].name;

    // "Model in columns": "*" for every resistivity.
    exportTo("Savefile1", file("columns.txt"), 6);
    const QStringList cols = fileLines(file("columns.dat"));
    ASSERT_EQ(cols.size(), static_cast<int>(LineA) + 1);
    const QStringList w = words(cols[static_cast<int>(C) + 1]);
    ASSERT_GE(w.size(), 3 + static_cast<int>(n));
    for (size_t k = 0; k < n; ++k) EXPECT_EQ(w[3 + static_cast<int>(k)], QStringLiteral("*")) << "rho" << k + 1;

    // The pseudo boreholes: the marker for every value of its layer file.
    exportTo("PseudoBHdata1", file("boreholes.txt"));
    const QStringList list = fileLines(file("boreholes.crt"));
    ASSERT_EQ(list.size(), static_cast<int>(LineA) * 3);
    const QStringList layerLines = fileLines(file(list[static_cast<int>(C) * 3].trimmed()));
    ASSERT_EQ(static_cast<size_t>(layerLines.size()), 2 * n);
    for (const QString& l : layerLines) EXPECT_EQ(number(words(l)[1]), NoValueMarker) << l.toStdString();

    // The CAD section of the resistivity: no cell and no resistivity label for the station.
    const test::DxfReadFile dxf = cadSection();
    ASSERT_TRUE(dxf.ok) << dxf.error;
    const double x = c.linePos * 1000;
    auto near = [&](const test::DxfReadEntity* e) {
        double x0 = 1e300, x1 = -1e300;
        for (const auto& [px, py] : e->points) x0 = std::min(x0, px), x1 = std::max(x1, px);
        return x0 <= x + 1 && x - 1 <= x1;
    };
    int cellsHere = 0, otherCells = 0;
    for (const test::DxfReadEntity* e : dxf.of("SOLID", "0")) (near(e) ? cellsHere : otherCells)++;
    EXPECT_EQ(cellsHere, 0);
    EXPECT_GT(otherCells, 0);
    std::vector<std::string> labels;
    for (const test::DxfReadEntity* e : dxf.of("TEXT", "labels"))
        if (near(e)) labels.push_back(e->text);
    ASSERT_EQ(labels.size(), n);
    for (const std::string& l : labels) {
        EXPECT_EQ(l.find(','), std::string::npos) << l;  // the chargeability alone
        EXPECT_NE(l, "0") << l;
    }

    // SEG-Y of the resistivity: the station's trace is a dead trace of zeros.
    ASSERT_NO_FATAL_FAILURE(segyExport());
    const QString out = runPython(QStringLiteral("import sys, segyio\n"
                                                 "with segyio.open(sys.argv[1], 'r', endian='little', ignore_geometry=True) as f:\n"
                                                 "    for i in range(f.tracecount):\n"
                                                 "        t = f.trace[i]\n"
                                                 "        print(f.header[i][segyio.TraceField.TraceIdentificationCode],\n"
                                                 "              sum(1 for v in t if v != 0))\n"),
                                  file("line.sgy"));
    const QStringList rows = out.split('\n');
    ASSERT_EQ(rows.size(), static_cast<int>(LineA)) << out.toStdString();
    for (size_t i = 0; i < LineA; ++i) {
        const QStringList r = words(rows[static_cast<int>(i)]);
        ASSERT_EQ(r.size(), 2) << out.toStdString();
        if (i == C) {
            EXPECT_EQ(r[0].toInt(), 2) << "a dead trace";
            EXPECT_EQ(r[1].toInt(), 0) << "no sample";
        } else {
            EXPECT_NE(r[0].toInt(), 2) << line()[i].name;
            EXPECT_GT(r[1].toInt(), 0) << line()[i].name;
        }
    }
}

// A station without chargeability (its model has none, so no chargeability is computed for it,
// and no misfit yet) beside the chargeability readings of its file: both workbooks leave every
// cell without a value empty, its "eta_a_c" and "err%" cells among them; no cell holds "*".
TEST_F(ExportsReadback, WorkbookCellsWithoutAValueAreEmpty) {
    const size_t C = 3;
    {
        StationData& s = project.profile.lineStations[C];
        s.hasParamKind[1] = false;
        for (arofdoubleM& curve : s.computed[1]) std::fill(curve.begin(), curve.end(), NoValueMarker);
        s.misfit = NoValueMarker;
        ASSERT_FALSE(s.observed[1].empty());
        ASSERT_FALSE(IsMissing(s.observed[1][0][0]));
    }
    StoreLineStations(project.profile);
    const QString name = QString::fromStdString(line()[C].name);

    QString error;
    for (const char* item : {"Report1", "Map1"}) {
        SCOPED_TRACE(item);
        exportTo(item, file(QStringLiteral("%1.xlsx").arg(item)));
        const QJsonObject book = test::ReadXlsxCells(file(QStringLiteral("%1.xlsx").arg(item)), &error);
        ASSERT_FALSE(book.isEmpty()) << error.toStdString();
        const QJsonObject cells = book["cells"].toObject();
        for (auto it = cells.begin(); it != cells.end(); ++it)
            EXPECT_NE(it.value().toArray()[1].toString(), QStringLiteral("*")) << it.key().toStdString();
    }

    const QJsonObject rc = test::ReadXlsxCells(file("Report1.xlsx"), &error)["cells"].toObject();
    auto text = [&](const QString& col, int row) { return rc[col + QString::number(row)].toArray()[1].toString(); };
    int head = 0;
    for (int r = 1; r < 7000 && head == 0; ++r)
        if (text("A", r) == QStringLiteral("Station #%1 :").arg(C + 1)) head = r;
    ASSERT_GT(head, 0);
    ASSERT_EQ(text("B", head), name);
    ASSERT_EQ(text("A", head + 3), "err%");
    EXPECT_FALSE(rc.contains(QStringLiteral("B%1").arg(head + 3)));
    ASSERT_EQ(text("F", head + 4), "eta_a_c");
    // Every reading: the observed chargeability is there, its computed cell is empty.
    const StationData& c = line()[C];
    for (size_t k = 0; k < project.profile.sp.size(); ++k) {
        const int r = head + 5 + static_cast<int>(k);
        ASSERT_EQ(rc[QStringLiteral("A%1").arg(r)].toArray()[1].toDouble(), double(k + 1));
        EXPECT_TRUE(printedAs(rc[QStringLiteral("E%1").arg(r)].toArray()[1].toDouble(), c.observed[1][0][k], 3)) << k;
        EXPECT_FALSE(rc.contains(QStringLiteral("F%1").arg(r))) << k;
    }
}

// ---- the model table ----

// The model table window's "Save table" writes the current station's layers; "Open table" gives
// them back to the station after its model was changed.
TEST_F(ExportsReadback, ModelTableSavesTheStationLayersAndOpensThemBack) {
    QToolButton* options = nullptr;
    for (QToolButton* b : form->findChildren<QToolButton*>(QStringLiteral("CaptionButton0")))
        if (b->isVisible()) options = b;
    ASSERT_NE(options, nullptr);
    const int current = project.currentStation;
    const StationData before = line()[static_cast<size_t>(current)];
    dialogs.fileAnswers.push_back({file("table.txt"), 1});
    dialogs.popupAnswers.push_back(QStringLiteral("Save table"));
    options->click();
    const QStringList rows = fileLines(file("table.mdl"));
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows[0].trimmed(), QStringLiteral("units m"));
    // A row per layer: resistivity, chargeability, thickness (none for the half-space) and the
    // depth of the layer's top (the first with the station's elevation after a '/').
    const size_t layers = before.params[0].size();
    ASSERT_EQ(static_cast<size_t>(rows.size()), layers + 1);
    std::vector<QStringList> cells;
    for (size_t k = 0; k < layers; ++k) {
        SCOPED_TRACE(k);
        const QStringList w = words(rows[static_cast<int>(k) + 1].section('/', 0, 0));
        const bool last = k + 1 == layers;
        ASSERT_EQ(w.size(), last ? 3 : 4) << rows[static_cast<int>(k) + 1].toStdString();
        EXPECT_TRUE(printedAs(number(w[0]), before.params[0][k], 2));
        EXPECT_TRUE(printedAs(number(w[1]), before.params[1][k], 2));
        if (!last) { EXPECT_TRUE(printedAs(number(w[2]), before.thickness[k], 2)); }
        EXPECT_TRUE(printedAs(number(w.last()), before.depth[k] - before.depth[0], 2));
        cells.push_back(w);
    }

    // Opened again onto the station after its model was changed: the table's values come back.
    for (double& v : project.profile.lineStations[static_cast<size_t>(current)].params[0]) v *= 2;
    dialogs.fileAnswers.push_back({file("table.mdl"), 1});
    dialogs.popupAnswers.push_back(QStringLiteral("Open table"));
    options->click();
    const StationData& after = line()[static_cast<size_t>(current)];
    ASSERT_EQ(after.params[0].size(), layers);
    for (size_t k = 0; k < layers; ++k) {
        EXPECT_EQ(after.params[0][k], number(cells[k][0])) << k;
        EXPECT_EQ(after.params[1][k], number(cells[k][1])) << k;
        if (k + 1 < layers) { EXPECT_EQ(after.thickness[k], number(cells[k][2])) << k; }
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
}

// ---- boundaries ----

// Options > "Set boundaries": a boundary drawn with the mouse on the model section and saved; the
// file holds its nodes in the section's units, left to right, and a look line.
TEST_F(ExportsReadback, BoundariesDrawnOnTheSectionAreSavedWithTheirNodes) {
    trigger("Setboundaries1");
    BoundaryTool* tool = boundaryToolOf(*form);
    ASSERT_NE(tool, nullptr);
    auto button = [&](const char* name) {
        auto* b = tool->strip()->findChild<QToolButton*>(name);
        EXPECT_NE(b, nullptr) << name;
        if (b) b->click();
    };
    TModelSection* section = modelSection();
    ASSERT_NE(section, nullptr);
    button("abcToolbarButton6");  // boundary mode
    button("abcToolbarButton7");  // a new boundary
    const QRectF r = section->imageTool->plotRect().normalized();
    std::vector<QPointF> values;
    for (int k = 0; k < 3; ++k) {
        const QPoint at(qRound(r.left() + (0.2 + 0.3 * k) * r.width()), qRound(r.top() + (0.3 + 0.1 * (k % 2)) * r.height()));
        const Qt::MouseButton b = k == 2 ? Qt::RightButton : Qt::LeftButton;
        QTest::mousePress(section, b, {}, at);
        QTest::mouseRelease(section, b, {}, at);
        values.emplace_back(section->bottomAxis()->pixelToValue(at.x()), section->leftAxis()->pixelToValue(at.y()));
    }
    dialogs.fileAnswers.push_back({file("boundaries.txt"), 1});
    button("abcToolbarButton13");  // save
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    const QStringList bnd = fileLines(file("boundaries.bnd"));
    ASSERT_EQ(bnd.size(), 2);
    const QStringList nodes = words(bnd[0]);
    ASSERT_EQ(nodes.size(), 6);
    const double xTolerance = std::fabs(section->bottomAxis()->pixelToValue(1) - section->bottomAxis()->pixelToValue(0));
    const double yTolerance = std::fabs(section->leftAxis()->pixelToValue(1) - section->leftAxis()->pixelToValue(0));
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(number(nodes[2 * k]), values[static_cast<size_t>(k)].x(), xTolerance) << k;
        EXPECT_NEAR(number(nodes[2 * k + 1]), values[static_cast<size_t>(k)].y(), yTolerance) << k;
        EXPECT_GE(number(nodes[2 * k]), line()[0].linePos);
        EXPECT_LE(number(nodes[2 * k]), line()[LineA - 1].linePos);
    }
    EXPECT_FALSE(bnd[1].trimmed().isEmpty());
}

// ---- a chart's series ----

// Shift and the right button on a point of a model chart's sounding curve, then "Save": the
// curve's points as an X/Y table.
TEST_F(ExportsReadback, ChartSeriesSavesItsPoints) {
    ModelChartView* view = nullptr;
    Chart* chart = nullptr;
    for (ModelChartView* v : viewRegistry().modelCharts) {
        auto* c = dynamic_cast<Chart*>(v);
        if (!chart && c && c->isVisible() && v->station >= 0 && v->station < static_cast<int>(LineA)) {
            view = v;
            chart = c;
        }
    }
    ASSERT_NE(chart, nullptr);
    const StationData& s = line()[static_cast<size_t>(view->station)];
    // The observed resistivity curve: the series whose points are the station's readings.
    ChartSeries* curve = nullptr;
    for (int i = 0; i < chart->seriesCount() && !curve; ++i) {
        ChartSeries* c = chart->series(i);
        if (c->count() != 16) continue;
        bool same = true;
        for (int k = 0; k < 16; ++k) same = same && c->yValue(k) == s.observed[0][0][static_cast<size_t>(k)];
        if (same) curve = c;
    }
    ASSERT_NE(curve, nullptr);
    // The reading farthest (on the screen) from the points and lines of the other series.
    auto pixel = [](const ChartSeries* c, int k) {
        return QPointF(c->horizAxis()->valueToPixel(c->xValue(k)), c->vertAxis()->valueToPixel(c->yValue(k)));
    };
    auto segmentDistance = [](QPointF p, QPointF a, QPointF b) {
        const QPointF d = b - a;
        const double len = QPointF::dotProduct(d, d);
        const double t = len > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / len, 0.0, 1.0) : 0.0;
        const QPointF q = a + t * d - p;
        return std::hypot(q.x(), q.y());
    };
    int best = -1;
    double bestDistance = -1;
    for (int k = 0; k < 16; ++k) {
        const QPointF p = pixel(curve, k);
        if (!chart->plotRect().contains(p.toPoint())) continue;
        double nearest = 1e300;
        for (int i = 0; i < chart->seriesCount(); ++i) {
            const ChartSeries* other = chart->series(i);
            if (other == curve) continue;
            for (int j = 0; j < other->count(); ++j) {
                nearest = std::min(nearest, segmentDistance(p, pixel(other, j), pixel(other, j)));
                if (j + 1 < other->count()) {
                    // A step line goes across, then down.
                    const QPointF corner(pixel(other, j + 1).x(), pixel(other, j).y());
                    nearest = std::min({nearest, segmentDistance(p, pixel(other, j), pixel(other, j + 1)),
                                        segmentDistance(p, pixel(other, j), corner),
                                        segmentDistance(p, corner, pixel(other, j + 1))});
                }
            }
        }
        if (nearest > bestDistance) {
            bestDistance = nearest;
            best = k;
        }
    }
    ASSERT_GE(best, 0);
    const QPoint at = pixel(curve, best).toPoint();
    dialogs.popupAnswers.push_back(QStringLiteral("Save"));
    dialogs.fileAnswers.push_back({file("curve.dat"), 1});
    QTest::mouseClick(chart, Qt::RightButton, Qt::ShiftModifier, at);
    QApplication::processEvents();
    ASSERT_TRUE(dialogs.kinds().contains(QStringLiteral("popup"))) << dialogs.kinds().join(',').toStdString();
    const QStringList rows = fileLines(file("curve.txt"));
    ASSERT_EQ(rows.size(), 17);
    EXPECT_EQ(words(rows[0]), (QStringList{"X", "Y"}));
    // The computed curve lies close to the observed one after the inversion: the click may take
    // either. The table is the one it took, point by point.
    const QStringList middle = words(rows[best + 1]);
    ASSERT_EQ(middle.size(), 2);
    const bool observed = printedAs(number(middle[1]), s.observed[0][0][static_cast<size_t>(best)], 6);
    const arofdoubleM& values = observed ? s.observed[0][0] : s.computed[0][0];
    for (int k = 0; k < 16; ++k) {
        const QStringList w = words(rows[k + 1]);
        ASSERT_EQ(w.size(), 2);
        EXPECT_TRUE(printedAs(number(w[0]), project.profile.sp[static_cast<size_t>(k)], 6));
        EXPECT_TRUE(printedAs(number(w[1]), values[static_cast<size_t>(k)], 6)) << (observed ? "observed" : "computed");
    }
}

// ---- pictures ----

TEST_F(ExportsReadback, SectionPicturesAreReadableAndNotBlank) {
    // "Save data" as "Section file": the pictures of the layout's model sections and their
    // placement files.
    exportTo("Savefile1", file("pictures.x"), 4);
    const QStringList bitmaps = QDir(dir.path()).entryList({QStringLiteral("pictures*.bmp")});
    ASSERT_FALSE(bitmaps.isEmpty());
    for (const QString& b : bitmaps) {
        SCOPED_TRACE(b.toStdString());
        const Picture p = readPicture(file(b));
        EXPECT_EQ(p.format, QByteArray("bmp"));
        EXPECT_GT(p.size.width(), 10);
        EXPECT_GT(p.ink, 100);
        const QStringList sec = fileLines(file(QFileInfo(b).completeBaseName() + ".sec"));
        ASSERT_FALSE(sec.isEmpty());
        EXPECT_TRUE(sec.join(' ').contains(b));
    }

    // The model section's popup "Save picture".
    TModelSection* section = modelSection();
    ASSERT_NE(section, nullptr);
    dialogs.fileAnswers.push_back({file("model.png"), 1});
    popupItem(section, QPoint(5, section->height() / 2), QStringLiteral("Save picture"));
    const Picture model = readPicture(file("model.bmp"));
    EXPECT_EQ(model.format, QByteArray("bmp"));
    EXPECT_GT(model.ink, 1000);

    // The pseudo-section's popup "Save picture": an SVG drawing of the view's size.
    TPseudoSection* pseudo = pseudoSection();
    ASSERT_NE(pseudo, nullptr);
    dialogs.fileAnswers.push_back({file("pseudo"), 1});
    const QRect r = pseudo->plotRect();
    popupItem(pseudo, QPoint(r.right() + 30, r.center().y()), QStringLiteral("Save picture"));
    QSvgRenderer svg(file("pseudo.svg"));
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.viewBox().size(), pseudo->size());
    QImage drawn(svg.defaultSize(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QPainter p(&drawn);
        svg.render(&p);
    }
    EXPECT_GT(inkPixels(drawn), 1000);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
}

// The geological editor's "Save section": the section file names its background picture and
// holds the placement and the model; as "Picture" the editor's drawing is an SVG of its size.
TEST_F(ExportsReadback, GeologicalEditorSavesTheSectionAndItsDrawing) {
    trigger("Geologicaleditor1");
    Teditboundfrm* editor = form->geologicalEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    dialogs.fileAnswers.push_back({file("geology.txt"), 1});
    editor->Savesection1->trigger();
    const QStringList sec = fileLines(file("geology.sec"));
    ASSERT_GT(sec.size(), 2);
    EXPECT_EQ(QFileInfo(sec[0]).absoluteFilePath(), file("geology.bmp"));
    EXPECT_FALSE(readPicture(sec[0]).format.isEmpty());
    const QStringList placement = words(sec[1]);
    ASSERT_EQ(placement.size(), 4);
    for (const QString& v : placement) EXPECT_FALSE(std::isnan(number(v))) << v.toStdString();

    dialogs.fileAnswers.push_back({file("geology"), 2});
    editor->Savesection1->trigger();
    QSvgRenderer svg(file("geology.svg"));
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.viewBox().size(), editor->PolygonChart1->size());
    QImage drawn(svg.viewBox().size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QPainter p(&drawn);
        svg.render(&p);
    }
    EXPECT_GT(inkPixels(drawn), 1000);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    editor->hide();
}

// "Print preview" > "Station" and > "Section": the page saved as PNG and BMP and printed to a
// PDF file.
TEST_F(ExportsReadback, PrintPreviewPagesSavePicturesAndPdf) {
    for (const char* item : {"Station1", "Section1"}) {
        SCOPED_TRACE(item);
        const QString stem = file(QString::fromLatin1(item));
        int pages = 0;
        dialogs.onExec = [&](QDialog* d) {
            auto* save = d->findChild<QPushButton*>(QStringLiteral("Button1"));
            auto* pdf = d->findChild<QPushButton*>(QStringLiteral("BPdf"));
            if (!save || !pdf) return 0;  // another window (the page's information table)
            ++pages;
            dialogs.fileAnswers.push_back({stem + ".png", 2});
            save->click();
            dialogs.fileAnswers.push_back({stem, 1});
            save->click();
            dialogs.fileAnswers.push_back({stem, 1});
            pdf->click();
            return 0;
        };
        trigger(QString::fromLatin1(item));
        ASSERT_EQ(pages, 1);
        EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
        for (const char* format : {"png", "bmp"}) {
            SCOPED_TRACE(format);
            const Picture p = readPicture(stem + "." + format);
            EXPECT_EQ(p.format, QByteArray(format));
            EXPECT_GT(p.size.width(), 100);
            EXPECT_GT(p.ink, 1000);
        }
        QPdfDocument pdf;
        ASSERT_EQ(pdf.load(stem + ".pdf"), QPdfDocument::Error::None);
        EXPECT_EQ(pdf.pageCount(), 1);
        EXPECT_GT(inkPixels(pdf.render(0, QSize(400, 300))), 500);
    }
}

}  // namespace
}  // namespace quor
