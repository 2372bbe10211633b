// The frequency-domain responses reached through the station's forward response.
#include <cmath>
#include <complex>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/files/nativefile.h"
#include "forward_fixtures.h"
#include "modelling/acresponse.h"
#include "modelling/emresponse.h"
#include "modelling/frequencydispatch.h"

namespace quor {
namespace {

using test::LogSpacings;
using test::UseLayout;
using test::UseProfile;

class FrequencyDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        waterResistivity = 0.0;
        waterThickness = 0.0;
    }
    void TearDown() override { project.profile = ProfileData(); }
};

TEST_F(FrequencyDispatch, EmSoundingGivesTheEmResponseOfTheSpacings) {
    const arofdoubleM sp = {25, 50, 100, 200};
    const arofdoubleM rho = {40, 400}, eta = {5, 1}, thick = {30};
    for (const arofdoubleM& header : {arofdoubleM{1000, 100}, arofdoubleM{1000, 100, 0}, arofdoubleM{500, 100, 15}}) {
        UseProfile(header, sp);
        ararofdoubleM r;
        ComputeVesResponse(rho, eta, thick, r, true);
        const double h = header.size() > 2 ? header[2] : 0.0;
        arofdoubleM em, emStar;
        LayeredEmResponse(sp, rho, thick, header[0], h, em);
        EXPECT_EQ(r[0], em);
        LayeredEmResponse(sp, {rho[0] / 0.95, rho[1] / 0.99}, thick, header[0], h, emStar);
        ASSERT_EQ(r[1].size(), sp.size());
        for (size_t j = 0; j < sp.size(); ++j) EXPECT_DOUBLE_EQ(r[1][j], 100 * (emStar[j] - em[j]) / emStar[j]);
    }
}

// At a low frequency the AC response of a grounded array tends to its direct-current response
// (for code 0 the whole symmetric array against its half array A-MN, equal over a layered earth).
TEST_F(FrequencyDispatch, LowFrequencyTendsToTheDirectCurrentResponse) {
    const arofdoubleM rho = {120, 35, 400, 15}, thick = {3, 12, 40};
    struct Case {
        const char* name;
        arofdoubleM header, sp;
    };
    // The smaller dipole-dipole spacings put the receiving wire over B (a = 10).
    const Case cases[] = {{"symmetric", {0, 0}, LogSpacings(2, 500, 12)},
                          {"dipole-dipole", {0, 1, 10}, LogSpacings(1.5, 500, 10)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        arofdoubleM header = c.header;
        UseProfile(header, c.sp);
        ararofdoubleM dc, ac;
        ComputeVesResponse(rho, {}, thick, dc, false);
        header[0] = 0.001;
        UseProfile(header, c.sp);
        ASSERT_EQ(AcRecords().size(), c.sp.size());
        ComputeVesResponse(rho, {}, thick, ac, false);
        ASSERT_EQ(ac[0].size(), dc[0].size());
        for (size_t j = 0; j < c.sp.size(); ++j)
            EXPECT_NEAR(ac[0][j], dc[0][j], 0.005 * dc[0][j]) << "spacing " << c.sp[j];
    }
}

// A native data file of one station: the header row "frequency code [parameters]", the spacing
// row, then the MN row or electrode rows as given (table, whole lines).
std::string OneStationFile(double frequency, const std::string& codeAndParameters, const std::string& spacings,
                           const std::string& table) {
    std::istringstream in(spacings);
    std::string values, item;
    while (in >> item) values += " 10";
    std::ostringstream out;
    out << frequency << " " << codeAndParameters << "\n" << spacings << "\n" << table << "{\nst\n0\nro_a" << values << "\n}\n";
    return out.str();
}

// The apparent resistivities of the model for the layout of a file, read as the program reads it.
arofdoubleM ResponseOfFile(const std::string& text, const arofdoubleM& rho, const arofdoubleM& thick) {
    project.profile = ProfileData();
    EXPECT_TRUE(ReadNativeDataText(text, project.profile)) << text;
    PrepareElectrodeGeometry(project.profile);
    ararofdoubleM r;
    ComputeVesResponse(rho, {}, thick, r, false);
    return r[0];
}

// Every array code read from a file (the reader keeps the layout electrode by electrode) gives at
// a low frequency the direct-current response of the same file, and a half-space its resistivity.
TEST_F(FrequencyDispatch, EveryArrayReadFromAFileTendsToDirectCurrentAtLowFrequency) {
    struct Case {
        const char* name;
        std::string code, spacings, table;
    };
    const Case cases[] = {
        {"symmetric", "0", "1.5 10 45 90 120 200", ""},
        {"symmetric, MN row, receiver off the line", "0 4", "3 10 45 90 200", "1 2 5 5 10\n"},
        {"dipole-dipole, receivers over B", "1 10", "1.5 3 6 20 50 120", ""},
        {"pole-pole", "2", "5 20 80 300", ""},
        {"pole-dipole, receiver off the line at an angle", "3 10 0.6 0.8", "10 30 100 250", ""},
        {"free B, receiver off the line", "4 -30 5 8 1 0", "20 40 100 250", ""},
        {"general, B at infinity in one spacing", "5", "1 2 3",
         "ax 0 0 -50\nbx 40 * 50\nmx 10 60 -5\nnx 20 70 15\nay 0 0 0\nby 0 0 0\nmy 0 5 30\nny 0 5 30\n"},
    };
    struct Model {
        arofdoubleM rho, thick;
    };
    const Model models[] = {{{100}, {}}, {{100, 10}, {10}}, {{120, 35, 400}, {3, 40}}};
    for (const Case& c : cases) {
        for (const Model& m : models) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(m.rho.size()) + " layers");
            const arofdoubleM dc = ResponseOfFile(OneStationFile(0, c.code, c.spacings, c.table), m.rho, m.thick);
            const arofdoubleM ac = ResponseOfFile(OneStationFile(0.01, c.code, c.spacings, c.table), m.rho, m.thick);
            ASSERT_EQ(ac.size(), dc.size());
            for (size_t j = 0; j < dc.size(); ++j) {
                EXPECT_NEAR(ac[j], dc[j], 0.005 * dc[j]) << "spacing " << j;
                if (m.rho.size() == 1) {
                    EXPECT_NEAR(dc[j], 100.0, 0.5) << "spacing " << j;
                }
            }
        }
    }
}

// A symmetric array read from a file (code 0) is computed as the whole array A-M-N-B, the same as
// that array written electrode by electrode (code 5), at every frequency.
TEST_F(FrequencyDispatch, SymmetricArrayFromAFileIsTheWholeArray) {
    const arofdoubleM sp = {45, 90, 120, 200};
    const double mn = sp[0] / 5;  // no MN row
    std::string ax = "ax", bx = "bx", mx = "mx", nx = "nx", y = "0 0 0 0";
    for (double s : sp) {
        ax += " 0";
        bx += " " + std::to_string(2 * s);
        mx += " " + std::to_string(s - mn / 2);
        nx += " " + std::to_string(s + mn / 2);
    }
    const std::string whole = ax + "\n" + bx + "\n" + mx + "\n" + nx + "\nay " + y + "\nby " + y + "\nmy " + y + "\nny " + y + "\n";
    const std::string spacings = "45 90 120 200";
    const arofdoubleM rho = {100, 10}, thick = {10};
    for (double f : {0.01, 100.0, 1000.0}) {
        SCOPED_TRACE(f);
        const arofdoubleM half = ResponseOfFile(OneStationFile(f, "0", spacings, ""), rho, thick);
        const arofdoubleM full = ResponseOfFile(OneStationFile(f, "5", spacings, whole), rho, thick);
        ASSERT_EQ(half.size(), full.size());
        for (size_t j = 0; j < sp.size(); ++j) EXPECT_NEAR(half[j], full[j], 1e-9 * full[j]) << "AB/2 " << sp[j];
    }
}

// Apparent resistivity of grounded wires AB and MN on a uniform half-space at frequency f from
// the closed form of the half-space's mutual impedance: the end-point potentials rho/(2 pi r)
// and the induction P(r) cos(angle between the wires), P(r) = rho/(2 pi r^3) (1 - (1 + g r)
// e^(-g r)) with g^2 = i omega mu0/rho, integrated over both wires (40 pieces of a 7-point Gauss
// rule each).
double HalfSpaceWires(double rho, double f, std::complex<double> a, std::complex<double> b, std::complex<double> m,
                      std::complex<double> n) {
    constexpr double pi = std::numbers::pi;
    const std::complex<double> g = std::sqrt(std::complex<double>(0.0, 2 * pi * f * 4e-7 * pi / rho));
    const auto q = [&](std::complex<double> u, std::complex<double> v) { return rho / (2 * pi * std::abs(u - v)); };
    const auto p = [&](double r) { return rho / (2 * pi * r * r * r) * (1.0 - (1.0 + g * r) * std::exp(-g * r)); };
    const double x7[] = {-0.9491079123427585, -0.7415311855993945, -0.4058451513773972, 0.0,
                         0.4058451513773972,  0.7415311855993945,  0.9491079123427585};
    const double w7[] = {0.1294849661688697, 0.2797053914892767, 0.3818300505051189, 0.4179591836734694,
                         0.3818300505051189, 0.2797053914892767, 0.1294849661688697};
    const auto points = [&](std::complex<double> u, std::complex<double> v) {
        std::vector<std::pair<std::complex<double>, double>> pts;
        const int pieces = 40;
        for (int k = 0; k < pieces; ++k)
            for (int i = 0; i < 7; ++i) {
                const double t = (k + 0.5 + 0.5 * x7[i]) / pieces;
                pts.push_back({u + (v - u) * t, w7[i] * 0.5 / pieces * std::abs(v - u)});
            }
        return pts;
    };
    const std::complex<double> ab = (b - a) / std::abs(b - a), mn = (n - m) / std::abs(n - m);
    const double cosine = ab.real() * mn.real() + ab.imag() * mn.imag();
    std::complex<double> induction = 0.0;
    for (const auto& [s, ws] : points(a, b))
        for (const auto& [t, wt] : points(m, n)) induction += ws * wt * p(std::abs(t - s));
    const std::complex<double> z = q(a, m) - q(a, n) - q(b, m) + q(b, n) + cosine * induction;
    const double k = 2 * pi / (1 / std::abs(a - m) - 1 / std::abs(a - n) - 1 / std::abs(b - m) + 1 / std::abs(b - n));
    return std::abs(k * z);
}

// Over a uniform half-space the response of grounded wires in any position is that of the
// closed form, with the induction between the wires; also where the receiving wire runs over B
// (at 100 Hz, where the induction integral, coarse there, is a small part of the voltage).
TEST_F(FrequencyDispatch, WiresOnAHalfSpaceMatchTheClosedForm) {
    struct Wires {
        const char* name;
        std::complex<double> a, b, m, n;
        double tolerance;
        double highestFrequency = 1000.0;
    };
    const Wires layouts[] = {
        {"dipole-dipole on a line", {0, 0}, {20, 0}, {60, 0}, {80, 0}, 1e-3},
        {"long dipoles on a line", {0, 0}, {100, 0}, {150, 0}, {200, 0}, 1e-3},
        {"parallel, off the line", {0, 0}, {50, 0}, {80, 30}, {120, 30}, 1e-3},
        {"at an angle", {0, 0}, {50, 0}, {80, 30}, {100, 60}, 1e-3},
        {"across the profile", {0, 0}, {0, 100}, {40, 120}, {40, 140}, 1e-3},
        {"receiver across B", {0, 0}, {50, 0}, {40, -10}, {60, 10}, 2e-2, 100.0},
    };
    ProfileData& pr = project.profile;
    for (double f : {100.0, 1000.0}) {
        for (double rho : {10.0, 100.0}) {
            pr = ProfileData();
            pr.frequencies = {f, 5};
            for (const Wires& w : layouts) {
                pr.sp.push_back(static_cast<double>(pr.sp.size() + 1));
                pr.mn.push_back(0.0);
                pr.ax.push_back(w.a.real()), pr.ay.push_back(w.a.imag()), pr.bx.push_back(w.b.real()), pr.by.push_back(w.b.imag());
                pr.mx.push_back(w.m.real()), pr.my.push_back(w.m.imag()), pr.nx.push_back(w.n.real()), pr.ny.push_back(w.n.imag());
            }
            PrepareElectrodeGeometry(pr);
            ararofdoubleM r;
            ComputeVesResponse({rho}, {}, {}, r, false);
            for (size_t j = 0; j < std::size(layouts); ++j) {
                const Wires& w = layouts[j];
                if (f > w.highestFrequency) continue;
                const double expected = HalfSpaceWires(rho, f, w.a, w.b, w.m, w.n);
                EXPECT_NEAR(r[0][j], expected, w.tolerance * expected) << w.name << ", " << f << " Hz, " << rho << " ohm m";
            }
        }
    }
}

TEST_F(FrequencyDispatch, GeneralLayoutAtLowFrequencyMatchesDirectCurrent) {
    const arofdoubleM sp = {10, 20, 40, 80};
    arofdoubleM ax(4, 0.0), bx(4), mx(4), nx(4);
    for (size_t i = 0; i < 4; ++i) bx[i] = 3 * sp[i], mx[i] = sp[i], nx[i] = 2 * sp[i];
    const arofdoubleM rho = {50, 500}, thick = {15};
    UseLayout(sp, ax, bx, mx, nx, 0.0, 5);
    ararofdoubleM dc, ac;
    ComputeVesResponse(rho, {}, thick, dc, false);
    UseLayout(sp, ax, bx, mx, nx, 0.001, 5);
    ComputeVesResponse(rho, {}, thick, ac, false);
    for (size_t j = 0; j < sp.size(); ++j) EXPECT_NEAR(ac[0][j], dc[0][j], 0.005 * dc[0][j]) << "spacing " << sp[j];
}

TEST_F(FrequencyDispatch, DerivativesFollowTheDispatchedResponse) {
    const arofdoubleM sp = {20, 60, 150};
    const arofdoubleM rho = {60, 600}, thick = {25};
    for (const arofdoubleM& header : {arofdoubleM{800, 100, 5}, arofdoubleM{300, 0}}) {
        SCOPED_TRACE(header[1]);
        UseProfile(header, sp);
        arofdoubleM base;
        ASSERT_TRUE(FrequencyDomainApparentResistivity(header, sp, rho, thick, base));
        ararofdoubleM D;
        ASSERT_TRUE(FrequencyDomainDerivatives(header, sp, rho, thick, D));
        ASSERT_EQ(D.size(), 3u);
        for (size_t row = 0; row < 3; ++row) {
            arofdoubleM r = rho, t = thick;
            double& p = row < 2 ? r[row] : t[0];
            const double p0 = p, step = 1e-5 * p0;
            arofdoubleM plus, minus;
            p = p0 + step;
            FrequencyDomainApparentResistivity(header, sp, r, t, plus);
            p = p0 - step;
            FrequencyDomainApparentResistivity(header, sp, r, t, minus);
            for (size_t j = 0; j < sp.size(); ++j) {
                const double numeric = (plus[j] - minus[j]) / (2 * step);
                EXPECT_NEAR(D[row][j], numeric, 1e-4 * std::abs(numeric) + 1e-8 * base[j] / p0) << row << " " << j;
            }
        }
    }
}

TEST_F(FrequencyDispatch, AcArraysNotPreparedForTheSpacingsGiveMarkers) {
    UseProfile({100, 0}, {5, 10, 20});
    arofdoubleM out;
    EXPECT_FALSE(FrequencyDomainApparentResistivity({100, 0}, {5, 10}, {10}, {}, out));
    EXPECT_EQ(out, arofdoubleM(2, NoValueMarker));
    ararofdoubleM D;
    EXPECT_FALSE(FrequencyDomainDerivatives({100, 0}, {5, 10}, {10, 20}, {3}, D));
    EXPECT_EQ(D, ararofdoubleM(3, arofdoubleM(2, NoValueMarker)));
}

}  // namespace
}  // namespace quor
