// The vectorised building blocks of the forward responses give exactly the numbers of the plain
// one-value-at-a-time formulas, at either vector width, and so do the responses built on them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cfenv>
#include <cstring>
#include <limits>

#include "forward_fixtures.h"
#include "modelling/layerkernel.h"
#include "modelling/vesforward.h"
#include "modelling/vessensitivity.h"

namespace quor {
namespace {

using namespace detail;

// The same bits (a NaN equals the same NaN).
::testing::AssertionResult SameBits(double a, double b) {
    if (std::memcmp(&a, &b, sizeof a) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " differs from " << b;
}

// Runs body once with the narrow loops and once with the wide ones (when the processor has
// them), restoring the setting afterwards.
template <class Body>
void AtBothWidths(Body body) {
    const bool previous = UseWideVectors(false);
    body("narrow");
    UseWideVectors(true);
    body(WideVectorsAvailable() ? "wide" : "narrow again");
    UseWideVectors(previous);
}

class LayerKernel : public ::testing::Test {
protected:
    void SetUp() override {
        waterResistivity = 0.0;
        waterThickness = 0.0;
        arofdoubleM mn;
        for (double s : spacings) mn.push_back(s / 5);
        test::UseProfile({0, 0}, spacings, mn);
    }
    void TearDown() override {
        waterResistivity = 0.0;
        waterThickness = 0.0;
        project.profile = ProfileData();
    }
    const arofdoubleM spacings = test::LogSpacings(1.5, 1000.0, 13);
};

// Filter sums of any number of separations and kernels: every sum in wavenumber order, as the
// plain dot product accumulates it (all block sizes and single-value rests are met).
TEST_F(LayerKernel, FilterSumsAreThePlainDotProducts) {
    const size_t count = 23;
    AtBothWidths([&](const char* width) {
        for (size_t m = 1; m <= 37; ++m)
            for (size_t rows = 1; rows <= 3; ++rows) {
                arofdoubleM w(count * m), kernels(rows * count), out(rows * m, -1.0);
                for (size_t i = 0; i < w.size(); ++i) w[i] = std::sin(0.37 * double(i) + 0.1) * std::exp(0.01 * double(i % 29));
                for (size_t i = 0; i < kernels.size(); ++i) kernels[i] = std::cos(1.3 * double(i)) / (1.0 + double(i));
                FilterSumsRows(w.data(), m, kernels.data(), rows, count, out.data());
                for (size_t p = 0; p < rows; ++p)
                    for (size_t i = 0; i < m; ++i) {
                        double a = 0.0;
                        for (size_t k = 0; k < count; ++k) a += w[k * m + i] * kernels[p * count + k];
                        ASSERT_EQ(out[p * m + i], a) << width << " m " << m << " rows " << rows << " p " << p << " i " << i;
                    }
            }
    });
}

// The division by 2 pi at extended precision, value by value: the quotients next to a midpoint
// between two doubles (rounded to the midpoint at 64 bits, then to the even neighbour), values
// the side-by-side loop leaves to the long double division, and a sweep over many magnitudes.
TEST_F(LayerKernel, DivisionByTwoPiRoundsAsTheExtendedDivision) {
    arofdoubleM values = {0.0, -0.0, 1.0, -2.0, 0x1p-1000, 0x1p1000, 5e-324, 1e308, -1e-310,
                          std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN(), static_cast<double>(TwoPi), 0.5 * static_cast<double>(TwoPi),
                          // quotients that the two roundings take away from the nearest double
                          0x1.9ca8c1503e6e4p-5, 0x1.1ba5c556287cbp+1, 0x1.199259d420091p-2, 0x1.467d15e79aa8bp+4,
                          0x1.657ac648a34a9p-10, 0x1.14371af32178p-8};
    uint64_t state = 12345;
    for (int i = 0; i < 200000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double mantissa = 1.0 + static_cast<double>(state >> 12) * 0x1p-52;
        const int exponent = static_cast<int>((state >> 4) % 80) - 40;
        values.push_back((state & 1 ? -1.0 : 1.0) * std::ldexp(mantissa, exponent));
    }
    auto check = [&](const char* setting) {
        AtBothWidths([&](const char* width) {
            // Every offset, so that each value passes through the vector loop and the rest alike.
            for (size_t offset = 0; offset < 4; ++offset) {
                arofdoubleM v(values.begin() + static_cast<std::ptrdiff_t>(offset), values.end());
                DivideByTwoPi(v.data(), v.size());
                for (size_t i = 0; i < v.size(); ++i)
                    ASSERT_TRUE(SameBits(v[i], static_cast<double>(values[offset + i] / TwoPi)))
                        << setting << " " << width << " " << std::hexfloat << values[offset + i];
            }
        });
    };
    check("to nearest");
    // Other rounding of the process: the division follows it as the long double division does.
    for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        std::fesetround(mode);
        check("directed rounding");
        std::fesetround(FE_TONEAREST);
    }
#if defined(__x86_64__) || defined(__i386__)
    // The x87 unit set to double precision.
    unsigned short control = 0;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    const unsigned short doublePrecision = static_cast<unsigned short>((control & ~0x0300) | 0x0200);
    __asm__ volatile("fldcw %0" : : "m"(doublePrecision));
    check("double precision");
    __asm__ volatile("fldcw %0" : : "m"(control));
#endif
}

// The tanh table holds TanhClamp of every product, negative and clamped ones included; the
// layer recursion and its derivatives give the one-wavenumber formulas at every wavenumber,
// also over the run of wavenumbers where every tanh is 1 and only one column is computed.
TEST_F(LayerKernel, TablesAndRecursionsAreTheOneWavenumberFormulas) {
    struct Case {
        arofdoubleM rho, h;
        double water;
    };
    const Case cases[] = {
        {{120, 35, 400, 15, 800}, {3, 12, 25, 60}, 0.0},
        {{120, 35, 400, 15, 800}, {3, 12, 25, 60}, 4.0},
        {{10, 1000}, {0.3}, 0.0},
        {{50}, {}, 2.0},
        {{100, 5, 100, 1e3, 20, 500}, {0.5, 1, 2, 200, 1500}, 0.0},
        {{30, 300, 30}, {-2, 5}, 0.0},  // a negative thickness: tanh down to -1
    };
    AtBothWidths([&](const char* width) {
        for (const Case& c : cases) {
            waterResistivity = c.water == 0.0 ? 0.0 : 0.4;
            waterThickness = c.water;
            const size_t n = c.rho.size();
            arofdoubleM lambdas = designedAbscissae;
            lambdas.push_back(3000.0);
            lambdas.push_back(25.0 / 3.0);  // 3 lambda between 19 and 40: exactly 1 without exp
            TanhTable table;
            Tanhs(table, 40, c.h, n, lambdas.data(), lambdas.size());
            const size_t count = lambdas.size();
            for (size_t i = 0; i + 1 < n; ++i)
                for (size_t k = 0; k < count; ++k)
                    ASSERT_TRUE(SameBits(table.row(i)[k], TanhClamp40(lambdas[k] * c.h[i]))) << width << " " << i << " " << k;
            arofdoubleM out(count);
            LayerTransforms(c.rho.data(), n, table, out.data());
            ararofdoubleM scalarRows(2 * n - 1, arofdoubleM(count));
            for (size_t k = 0; k < count; ++k) {
                ASSERT_TRUE(SameBits(out[k], ResistivityTransform(c.rho, c.h, lambdas[k]))) << width << " " << k;
                TransformDerivatives(c.rho, c.h, scalarRows, k, 1.0, lambdas[k]);
            }
            arofdoubleM rows((2 * n - 1) * count), transform(count);
            DerivativeRows(c.rho.data(), n, table, lambdas.data(), rows.data(), transform.data());
            for (size_t k = 0; k < count; ++k) ASSERT_TRUE(SameBits(transform[k], out[k])) << width << " " << k;
            for (size_t p = 0; p < 2 * n - 1; ++p)
                for (size_t k = 0; k < count; ++k)
                    ASSERT_TRUE(SameBits(rows[p * count + k], scalarRows[p][k])) << width << " row " << p << " k " << k;
        }
    });
    // One table made again and again for thicknesses of which some stay (their rows are kept),
    // with the water coming and going: every row is the tanh of its own thickness.
    {
        TanhTable table;
        const arofdoubleM lambdas = designedAbscissae;
        struct Step {
            arofdoubleM h;
            double water;
        };
        for (const Step& step : {Step{{3, 12, 25, 60}, 0.0}, Step{{3, 12, 26, 60}, 0.0}, Step{{3, 12, 26, 60}, 4.0},
                                 Step{{-0.0, 12, 26}, 4.0}, Step{{0.0, 12, 26, 60, 9}, 2.0}, Step{{3, 12, 25, 60}, 0.0}}) {
            waterResistivity = step.water == 0.0 ? 0.0 : 0.4;
            waterThickness = step.water;
            const size_t n = step.h.size() + 1;
            Tanhs(table, 40, step.h, n, lambdas.data(), lambdas.size());
            for (size_t i = 0; i + 1 < n; ++i)
                for (size_t k = 0; k < lambdas.size(); ++k)
                    ASSERT_TRUE(SameBits(table.row(i)[k], TanhClamp40(lambdas[k] * step.h[i]))) << i << " " << k;
            for (size_t k = 0; k < lambdas.size(); ++k)
                ASSERT_TRUE(SameBits(table.row(n - 1)[k],
                                     step.water == 0.0 ? 0.0 : TanhClamp40(std::fabs(lambdas[k] * step.water))));
        }
    }
    // The thick model clamps the upper wavenumbers: the recursion skips them.
    waterResistivity = 0.0;
    TanhTable table;
    Tanhs(table, 40, {3, 12, 25, 60}, 5, designedAbscissae.data(), designedAbscissae.size());
    EXPECT_LT(table.distinct, designedAbscissae.size());
}

// The responses, the chargeability and the Jacobian are the same bit for bit at both widths, and
// the Jacobian's one pass over the designed filter gives what the separate routines give.
TEST_F(LayerKernel, ResponsesAndJacobianAreTheSameAtBothWidths) {
    struct Case {
        arofdoubleM rho, eta, h;
        double water;
    };
    const Case cases[] = {
        {{120, 35, 400, 15, 800}, {2, 8, 1, 12, 3}, {3, 12, 25, 60}, 0.0},
        {{120, 35, 400, 15, 800}, {2, 8, 1, 12, 3}, {3, 12, 25, 60}, 3.0},
        {{10, 1000}, {1, 20}, {0.3}, 0.0},
        {{10, 200000}, {3, 3}, {7}, 0.0},  // above the contrast of the fixed filter
    };
    for (const Case& c : cases) {
        waterResistivity = c.water == 0.0 ? 0.0 : 0.4;
        waterThickness = c.water;
        ararofdoubleM response[2], jacobian[2];
        int i = 0;
        AtBothWidths([&](const char*) {
            ComputeVesResponse(c.rho, c.eta, c.h, response[i], true);
            ComputeVesResponseJacobian(c.rho, c.eta, c.h, true, 0.1, jacobian[i]);
            ++i;
        });
        EXPECT_EQ(response[0], response[1]);
        EXPECT_EQ(jacobian[0], jacobian[1]);

        arofdoubleM apparent;
        ararofdoubleM d;
        ApparentResistivityDesignedFilter(c.rho, c.h, apparent);
        ApparentResistivityDerivatives(c.rho, c.h, d);
        const size_t n = c.rho.size(), m = apparent.size();
        for (size_t j = 0; j < m; ++j) {
            for (size_t p = 0; p < n; ++p) ASSERT_EQ(jacobian[0][p][j], d[p][j] / apparent[j]) << p << " " << j;
            for (size_t p = 0; p + 1 < n; ++p) ASSERT_EQ(jacobian[0][2 * n + p][j], d[n + p][j] / apparent[j]) << p;
        }
    }
}

}  // namespace
}  // namespace quor
