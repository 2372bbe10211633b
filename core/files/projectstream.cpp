#include "core/files/projectstream.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>

#include "core/project/engine.h"
#include "core/project/forwardstate.h"
#include "core/settings/host.h"
#include "core/project/linegeometry.h"
#include "core/numerics/parallel.h"
#include "core/project/lines.h"
#include "core/files/nativefile.h"
#include "core/project/prepare.h"
#include "core/numerics/numtext.h"
#include "core/project/startmodel.h"
#include "core/settings/settings.h"
#include "core/files/textfile.h"

namespace quor {

static_assert(std::endian::native == std::endian::little, "the stream is written in the machine's byte order");

namespace {

// ---------------------------------------------------------------- writing

class StreamWriter {
public:
    std::string bytes;
    // The arrays written are left as they are (their NaN elements written as the marker).
    bool keepArrays = false;

    void d(double v) { raw(&v, 8); }
    void zeros(int n) {
        for (int k = 0; k < n; ++k) d(0.0);
    }
    void i(int32_t v) { raw(&v, 4); }
    void b(bool v) { i(v ? 1 : 0); }
    void s(const std::string& v) {
        i(static_cast<int32_t>(v.size()));
        bytes.append(v);
    }
    // NaN elements are written as the marker, and (unless keepArrays) replaced by it in the array
    // itself.
    void da(arofdoubleM& a) {
        if (!keepArrays)
            for (double& v : a)
                if (std::isnan(v)) v = NoValueMarker;
        i(static_cast<int32_t>(a.size()));
        for (double v : a) d(std::isnan(v) ? NoValueMarker : v);
    }
    void ia(const arofintM& a) {
        i(static_cast<int32_t>(a.size()));
        for (int32_t v : a) i(v);
    }
    void ba(const arofboolM& a) {
        i(static_cast<int32_t>(a.size()));
        for (bool v : a) b(v);
    }
    void ca(const arofcomplexM& a) {
        i(static_cast<int32_t>(a.size()));
        for (const complex& c : a) d(c.re), d(c.im);
    }
    void sa(const arofstrM& a) {
        i(static_cast<int32_t>(a.size()));
        for (const auto& v : a) s(v);
    }
    void m(ararofdoubleM& a) {
        i(static_cast<int32_t>(a.size()));
        for (auto& row : a) da(row);
    }

private:
    void raw(const void* p, size_t n) { bytes.append(static_cast<const char*>(p), n); }
};

// NaN elements of the depth arrays become the marker in memory as well (as every double array).
void writeBorehole(StreamWriter& w, carotagedata& c) {
    w.s(c.fileName);
    w.i(c.kind);
    w.b(c.logScale);
    w.d(c.x);
    w.d(c.columnLeft), w.d(c.columnRight);
    w.d(c.widthPercent);
    w.ca(c.curve);
    w.ia(c.patterns);
    w.ia(c.colors);
    w.d(c.valueRange[0]), w.d(c.valueRange[1]);
    w.s(c.title);
    w.i(c.normMode);
    w.i(c.dataIndex);
    w.i(c.color);
    w.d(c.median);
    w.sa(c.captions);
    w.da(c.thicknesses);
    w.da(c.depths);
    w.b(c.hasMapXY);
    w.d(c.topOffset);
    w.d(c.elevation);
    w.d(c.mapX);
    w.d(c.mapY);
    w.i(c.lineIndex);
    w.i(c.stationIndex);
    w.i(0);  // an always empty double array
}

void writeSettings(StreamWriter& w, const SettingsSnapshot& s) {
    w.d(s.distanceUnitFactor);
    w.i(s.lateralLayerCount);
    w.i(s.lateralWindow);
    w.b(s.lateralEnabled);
    w.b(s.lateralInvertThickness);
    w.d(s.lateralWeighPower);
    w.b(s.lateralShiftReduce);
    w.i(s.focusParameter);
    w.i(s.ProgramStyle);
    w.i(s.InversionMode);
    w.i(s.time_autosaving);
    w.b(s.isautosaving);
    w.d(s.alpha);
    w.d(s.MinRelerr);
    w.i(s.maxiter);
    w.d(s.eps_Alarm);
    w.i(s.profinversionstyle);
    w.d(s.depthresolution);
    w.b(s.L2eps);
    w.b(s.RobustWeights);
    w.d(s.redlevel);
    w.i(s.inversionstyle);
    w.d(s.es);
    w.i(s.ForwardModelDefaultFieldCurveIndex);
    w.i(s.ForwardModelDefaultDivideType);
    w.i(s.ForwardModelDefaultParamType);
    w.i(s.ForwardModelDefaultDimensionType);
    w.i(s.ForwardModelDefaultDimensionIndex);
    w.i(s.ForwardModelDefaultLayer_numb);
    w.d(s.ForwardModelDefaultThicknessKoeff);
    w.d(s.ForwardModelDefaultParamKoeff);
    w.d(s.thicknessMinAllowed);
    w.d(s.thicknessMaxAllowed);
    w.d(s.MinThicknessDefault);
    w.d(s.MaxThicknessDefault);
    w.b(s.thicknessMode);
    w.ca(topographyPoints);
    w.ca(topographyPointsOriginal);
    w.d(s.LinearAxisDivideStep);
    w.s(s.DefaultFontName);
    w.i(s.LegendFontsize);
    w.i(s.DefaultFontSize);
    w.d(s.thicknessinitialValue);
}

// With derived false the values computed from the model (the misfit, the computed curves and
// MT values) are left out.
// Without its line place, the station is written as one not on a line shows it: position,
// elevation and index 0, and no depths where it has thicknesses (they follow from those).
void writeStation(StreamWriter& w, StationData& st, bool observedAsObserved, bool derived = true, bool withLinePlace = true) {
    w.i(st.auxNumber);
    w.da(st.auxValues);
    w.s(st.name);
    w.d(withLinePlace ? st.linePos : 0.0);
    w.d(withLinePlace ? st.elevation : 0.0);
    w.d(st.x);
    w.d(st.y);
    w.i(withLinePlace ? st.lineIndex : 0);
    if (derived) w.d(st.misfit);
    w.ia(st.auxIndices);
    w.da(st.spacings);
    w.da(st.thickness);
    if (withLinePlace || st.thickness.empty()) {
        w.da(st.depth);
    } else {
        arofdoubleM none;
        w.da(none);
    }
    w.ca(st.thicknessRanges);
    w.ca(st.depthRanges);
    w.ca(st.thicknessLimits);
    w.ca(st.depthLimits);
    w.ba(st.thicknessFixed);
    w.ba(st.depthFixed);
    w.d(st.z);
    w.i(withLinePlace ? st.lineIndex : 0);
    w.zeros(6);
    for (modrec& mr : st.models) {
        for (int k = 0; k < 2; ++k) {
            w.da(mr.params[k]);
            w.b(st.hasParamKind[k]);
            w.ca(mr.paramLimits[k]);
            w.ba(mr.paramFixed[k]);
            w.ca(mr.paramRanges[k]);
        }
        w.d(mr.x), w.d(mr.y), w.d(mr.extra[0]), w.d(mr.extra[1]);
        w.s(mr.name);
        w.da(mr.thickness), w.ca(mr.thicknessLimits), w.ba(mr.thicknessFixed), w.ca(mr.thicknessRanges);
        w.da(mr.depth), w.ca(mr.depthLimits), w.ba(mr.depthFixed), w.ca(mr.depthRanges);
    }
    for (int k = 0; k < 2; ++k) {
        w.da(st.params[k]);
        w.b(st.hasParamKind[k]);
        w.ca(st.paramLimits[k]);
        w.ba(st.paramFixed[k]);
        w.ca(st.paramRanges[k]);
        for (int e = 0; e < 4; ++e) w.i(0);  // four empty double arrays
        w.zeros(3);
    }
    for (int k = 0; k < 2; ++k) {
        if (observedAsObserved) {
            w.m(st.observed[k]);
        } else {
            ararofdoubleM computedCopy = st.computed[k];
            w.m(computedCopy);
        }
        if (derived) w.m(st.computed[k]);
        w.m(st.weights[k]);
        w.b(st.hasDataKind[k]);
        w.d(0.0);
    }
    w.i(static_cast<int32_t>(st.mtSamples.size()));
    for (const MtSample& s : st.mtSamples) {
        w.d(s.period);
        w.d(observedAsObserved ? s.rhoObserved : s.rhoComputed);
        if (derived) w.d(s.rhoComputed);
        w.d(s.weight);
        w.d(observedAsObserved ? s.phaseObserved : s.phaseComputed);
        if (derived) w.d(s.phaseComputed);
    }
    w.zeros(3);
}

// ---------------------------------------------------------------- reading

struct StreamError {
    const char* what;
};

class StreamReader {
public:
    explicit StreamReader(std::string_view bytes) : bytes_(bytes) {}

    size_t remaining() const { return bytes_.size() - pos_; }

    double d() {
        double v;
        take(&v, 8);
        return v;
    }
    void skip(int doubles) {
        need(static_cast<size_t>(doubles) * 8);
        pos_ += static_cast<size_t>(doubles) * 8;
    }
    int32_t i() {
        int32_t v;
        take(&v, 4);
        return v;
    }
    bool b() {
        need(4);
        const bool v = bytes_[pos_] != 0;  // the lowest byte decides
        pos_ += 4;
        return v;
    }
    std::string s() {
        const size_t n = count(1);
        std::string v(bytes_.substr(pos_, n));
        pos_ += n;
        return v;
    }
    arofdoubleM da() {
        const size_t n = count(8);
        arofdoubleM a(n);
        for (double& v : a) v = d();
        return a;
    }
    arofintM ia() {
        const size_t n = count(4);
        arofintM a(n);
        for (int32_t& v : a) v = i();
        return a;
    }
    arofboolM ba() {
        const size_t n = count(4);
        arofboolM a(n);
        for (size_t k = 0; k < n; ++k) a[k] = b();
        return a;
    }
    arofcomplexM ca() {
        const size_t n = count(16);
        arofcomplexM a(n);
        for (complex& c : a) c.re = d(), c.im = d();
        return a;
    }
    arofstrM sa() {
        const size_t n = count(4);
        arofstrM a(n);
        for (auto& v : a) v = s();
        return a;
    }
    ararofdoubleM m() {
        const size_t n = count(4);
        ararofdoubleM a(n);
        for (auto& row : a) row = da();
        return a;
    }
    // A count of elements of at least minBytes each: negative counts and counts that cannot
    // fit in the bytes that remain are a damaged file.
    size_t count(size_t minBytes) {
        const int32_t n = i();
        if (n < 0) throw StreamError{"negative count"};
        if (static_cast<size_t>(n) > remaining() / minBytes) throw StreamError{"count beyond the end of the file"};
        return static_cast<size_t>(n);
    }

private:
    void need(size_t n) const {
        if (remaining() < n) throw StreamError{"the file ends early"};
    }
    void take(void* p, size_t n) {
        need(n);
        std::memcpy(p, bytes_.data() + pos_, n);
        pos_ += n;
    }

    std::string_view bytes_;
    size_t pos_ = 0;
};

// Everything a stream replaces, read aside first.
struct StreamScratch {
    ProfileData profile;
    SettingsSnapshot settings;
    arcar boreholes;
    arofcomplexM topography, topographyCopy;
    int32_t utmZone = 0;
    bool utmKmUnits = false;
    double waterResistivity = 0.0, waterThickness = 0.0;
    bool inversionRunning = false;
    std::string boreholeFilePath, boreholeProjectFile;
};

carotagedata readBorehole(StreamReader& r) {
    carotagedata c;
    c.fileName = r.s();
    c.kind = r.i();
    c.logScale = r.b();
    c.x = r.d();
    c.columnLeft = r.d(), c.columnRight = r.d();
    c.widthPercent = r.d();
    c.curve = r.ca();
    c.patterns = r.ia();
    c.colors = r.ia();
    c.valueRange[0] = r.d(), c.valueRange[1] = r.d();
    c.title = r.s();
    c.normMode = r.i();
    c.dataIndex = r.i();
    c.color = r.i();
    c.median = r.d();
    c.captions = r.sa();
    c.thicknesses = r.da();
    c.depths = r.da();
    c.hasMapXY = r.b();
    c.topOffset = r.d();
    c.elevation = r.d();
    c.mapX = r.d();
    c.mapY = r.d();
    c.lineIndex = r.i();
    c.stationIndex = r.i();
    (void)r.da();
    return c;
}

void readSettings(StreamReader& r, StreamScratch& x) {
    SettingsSnapshot& s = x.settings;
    s.distanceUnitFactor = r.d();
    s.lateralLayerCount = r.i();
    s.lateralWindow = r.i();
    s.lateralEnabled = r.b();
    s.lateralInvertThickness = r.b();
    s.lateralWeighPower = r.d();
    s.lateralShiftReduce = r.b();
    s.focusParameter = r.i();
    s.ProgramStyle = r.i();
    s.InversionMode = r.i();
    s.time_autosaving = r.i();
    s.isautosaving = r.b();
    s.alpha = r.d();
    s.MinRelerr = r.d();
    s.maxiter = r.i();
    s.eps_Alarm = r.d();
    s.profinversionstyle = r.i();
    s.depthresolution = r.d();
    s.L2eps = r.b();
    s.RobustWeights = r.b();
    s.redlevel = r.d();
    s.inversionstyle = r.i();
    s.es = r.d();
    s.ForwardModelDefaultFieldCurveIndex = r.i();
    s.ForwardModelDefaultDivideType = r.i();
    s.ForwardModelDefaultParamType = r.i();
    s.ForwardModelDefaultDimensionType = r.i();
    s.ForwardModelDefaultDimensionIndex = r.i();
    s.ForwardModelDefaultLayer_numb = r.i();
    s.ForwardModelDefaultThicknessKoeff = r.d();
    s.ForwardModelDefaultParamKoeff = r.d();
    s.thicknessMinAllowed = r.d();
    s.thicknessMaxAllowed = r.d();
    s.MinThicknessDefault = r.d();
    s.MaxThicknessDefault = r.d();
    s.thicknessMode = r.b();
    x.topography = r.ca();
    x.topographyCopy = r.ca();
    s.LinearAxisDivideStep = r.d();
    s.DefaultFontName = r.s();
    s.LegendFontsize = r.i();
    s.DefaultFontSize = r.i();
    s.thicknessinitialValue = r.d();
}

StationData readStation(StreamReader& r) {
    StationData st;
    st.auxNumber = r.i();
    st.auxValues = r.da();
    st.name = r.s();
    st.linePos = r.d();
    st.elevation = r.d();
    st.x = r.d();
    st.y = r.d();
    st.lineIndex = r.i();
    st.misfit = r.d();
    st.auxIndices = r.ia();
    st.spacings = r.da();
    st.thickness = r.da();
    st.depth = r.da();
    st.thicknessRanges = r.ca();
    st.depthRanges = r.ca();
    st.thicknessLimits = r.ca();
    st.depthLimits = r.ca();
    st.thicknessFixed = r.ba();
    st.depthFixed = r.ba();
    st.z = r.d();
    st.lineIndex = r.i();
    r.skip(6);
    for (modrec& mr : st.models) {
        for (int k = 0; k < 2; ++k) {
            mr.params[k] = r.da();
            st.hasParamKind[k] = r.b();
            mr.paramLimits[k] = r.ca();
            mr.paramFixed[k] = r.ba();
            mr.paramRanges[k] = r.ca();
        }
        mr.x = r.d(), mr.y = r.d(), mr.extra[0] = r.d(), mr.extra[1] = r.d();
        mr.name = r.s();
        mr.thickness = r.da(), mr.thicknessLimits = r.ca(), mr.thicknessFixed = r.ba(), mr.thicknessRanges = r.ca();
        mr.depth = r.da(), mr.depthLimits = r.ca(), mr.depthFixed = r.ba(), mr.depthRanges = r.ca();
    }
    for (int k = 0; k < 2; ++k) {
        st.params[k] = r.da();
        st.hasParamKind[k] = r.b();
        st.paramLimits[k] = r.ca();
        st.paramFixed[k] = r.ba();
        st.paramRanges[k] = r.ca();
        for (int e = 0; e < 4; ++e) (void)r.da();
        r.skip(3);
    }
    for (int k = 0; k < 2; ++k) {
        st.observed[k] = r.m();
        st.computed[k] = r.m();
        st.weights[k] = r.m();
        st.hasDataKind[k] = r.b();
        r.skip(1);
    }
    const size_t n = r.count(48);
    st.mtSamples.resize(n);
    for (MtSample& s : st.mtSamples) {
        s.period = r.d();
        s.rhoObserved = r.d();
        s.rhoComputed = r.d();
        s.weight = r.d();
        s.phaseObserved = r.d();
        s.phaseComputed = r.d();
    }
    r.skip(3);
    return st;
}

void readStream(StreamReader& r, StreamScratch& x) {
    ProfileData& p = x.profile;
    r.skip(1);  // the stream marker
    p.frequencies = r.da();
    x.settings.distanceUnitFactor = r.d();
    x.inversionRunning = r.b();
    x.settings.jointInversion = r.b();
    x.settings.biLogScale = r.b();
    x.settings.referenceModelMode = r.i();
    (void)r.i();
    r.skip(2);
    if (r.d() == UtmBlockMarker) {
        x.utmZone = r.i();
        x.utmKmUnits = r.b();
    }
    if (r.d() == WaterBlockMarker) {
        x.waterResistivity = r.d();
        x.waterThickness = r.d();
        r.skip(3);
    }
    x.boreholes.resize(r.count(4));
    for (carotagedata& c : x.boreholes) c = readBorehole(r);
    readSettings(r, x);
    for (auto* a : {&p.ax, &p.bx, &p.mx, &p.nx, &p.ay, &p.by, &p.my, &p.ny}) *a = r.da();
    p.frequencies = r.da();
    p.fileName = r.s();
    p.extraText = r.s();
    p.sp = r.da();
    p.secondSpacings = r.da();
    p.mn = r.da();
    p.hasMn = r.b();
    p.extraValues[0] = r.d(), p.extraValues[1] = r.d();
    p.minZ = r.d();
    p.maxZ = r.d();
    p.currentLine = r.i();
    r.skip(5);
    for (int k = 0; k < 2; ++k) {
        x.settings.parametersInitialValues[k] = r.d();
        x.settings.defaultFixed[k] = r.b();
        x.settings.invertFlags[k] = r.b();
        x.settings.parametersDefaultMin[k] = r.d();
        x.settings.ParametersDefaultMax[k] = r.d();
        p.hasParamKind[k] = r.b();
        r.skip(5);
    }
    for (int k = 0; k < 2; ++k) {
        for (int c = 0; c < 5; ++c) p.hasDataKind[k] = r.b();
        r.skip(5);
    }
    p.lines.resize(r.count(4 * 3 + 40));
    for (linedata& l : p.lines) {
        l.stations = r.ia();
        l.points = r.ca();
        l.values = r.da();
        r.skip(5);
    }
    const size_t stationCount = r.count(4);
    for (size_t k = 0; k < stationCount; ++k) p.stations.push_back(readStation(r));
    x.boreholeFilePath = r.s();
    x.boreholeProjectFile = r.s();
    p.notes = r.sa();
    (void)r.d();  // end marker, not checked
}

}  // namespace

namespace {

// A derived place (a chainage or position that follows from the neighbours of its station) is no
// value of the station's: it is written as the no-value marker, which every reader of the stream
// places among its line's others, and which tells this reader that the place is derived. Given
// and located places are written as the numbers they are, line by line.
bool derivedEntry(const ProfileData& p, const linedata& l, size_t j) {
    const int32_t idx = j < l.stations.size() ? l.stations[j] : -1;
    const bool located = idx >= 0 && static_cast<size_t>(idx) < p.stations.size() &&
                         HasPlanLocation(p.stations[static_cast<size_t>(idx)].x, p.stations[static_cast<size_t>(idx)].y);
    return LineEntrySource(l, j, located) ==
           PositionSource::Derived;
}

arofdoubleM chainagesAsStored(const ProfileData& p, const linedata& l) {
    arofdoubleM values = l.values;
    for (size_t j = 0; j < values.size(); ++j)
        if (derivedEntry(p, l, j)) values[j] = NoValueMarker;
    return values;
}

}  // namespace

std::string ProjectStreamBytes(po& state, bool observedAsObserved) {
    ProfileData& p = state.profile;
    StoreLineStations(p);
    const SettingsSnapshot s = CaptureSettings();
    StreamWriter w;
    w.d(StreamMarker);
    w.da(p.frequencies);
    w.d(s.distanceUnitFactor);
    w.b(inversionRunning);
    w.b(s.jointInversion);
    w.b(s.biLogScale);
    w.i(s.referenceModelMode);
    w.i(2);
    w.zeros(2);
    w.d(UtmBlockMarker);
    w.i(utmZone);
    w.b(utmKmUnits);
    w.d(WaterBlockMarker);
    w.d(waterResistivity);
    w.d(waterThickness);
    w.zeros(3);
    w.i(static_cast<int32_t>(boreholes.size()));
    for (carotagedata& c : boreholes) writeBorehole(w, c);
    writeSettings(w, s);
    for (auto* a : {&p.ax, &p.bx, &p.mx, &p.nx, &p.ay, &p.by, &p.my, &p.ny}) w.da(*a);
    w.da(p.frequencies);
    w.s(p.fileName);
    w.s(p.extraText);
    w.da(p.sp);
    w.da(p.secondSpacings);
    w.da(p.mn);
    w.b(p.hasMn);
    w.d(p.extraValues[0]), w.d(p.extraValues[1]);
    w.d(p.minZ);
    w.d(p.maxZ);
    w.i(p.currentLine);
    w.zeros(5);
    for (int k = 0; k < 2; ++k) {
        w.d(s.parametersInitialValues[k]);
        w.b(s.defaultFixed[k]);
        w.b(s.invertFlags[k]);
        w.d(s.parametersDefaultMin[k]);
        w.d(s.ParametersDefaultMax[k]);
        w.b(p.hasParamKind[k]);
        w.zeros(5);
    }
    for (int k = 0; k < 2; ++k) {
        for (int c = 0; c < 5; ++c) w.b(p.hasDataKind[k]);
        w.zeros(5);
    }
    w.i(static_cast<int32_t>(p.lines.size()));
    for (linedata& l : p.lines) {
        w.ia(l.stations);
        w.ca(l.points);
        arofdoubleM values = chainagesAsStored(p, l);
        w.da(values);
        w.zeros(5);
    }
    w.i(static_cast<int32_t>(p.stations.size()));
    for (StationData& st : p.stations) {
        // A station's own position (the one its file gave it) is written as no value when it was
        // derived, so that reading tells the two apart.
        const double position = st.linePos;
        if (st.ownPositionDerived) st.linePos = NoValueMarker;
        writeStation(w, st, observedAsObserved);
        st.linePos = position;
    }
    w.s(boreholeFilePath);
    w.s(boreholeProjectFile);
    w.sa(p.notes);
    w.d(StreamEndMarker);
    return std::move(w.bytes);
}

namespace {

// The content's bytes: head, the stations' parts and tail, in that order. The parts, each of a
// fixed number of stations, are counted to sized(count) and then handed to part(index, bytes)
// on several threads.
void writeContent(po& state, std::string& head, std::string& tail, const std::function<void(size_t count)>& sized,
                  const std::function<void(size_t index, std::string& bytes)>& part) {
    ProfileData& p = state.profile;
    StoreLineStations(p);
    StreamWriter w;
    w.i(utmZone);
    w.b(utmKmUnits);
    w.d(waterResistivity);
    w.d(waterThickness);
    w.i(static_cast<int32_t>(boreholes.size()));
    for (carotagedata& c : boreholes) writeBorehole(w, c);
    for (auto* a : {&p.ax, &p.bx, &p.mx, &p.nx, &p.ay, &p.by, &p.my, &p.ny}) w.da(*a);
    w.da(p.frequencies);
    w.s(p.extraText);
    w.da(p.sp);
    w.da(p.secondSpacings);
    w.da(p.mn);
    w.b(p.hasMn);
    w.d(p.extraValues[0]), w.d(p.extraValues[1]);
    // With lines, showing a line sets anew what follows from it: the elevation range of the line,
    // and of each of its stations the position along it, the elevation below its top, the
    // depths (from the thicknesses and that elevation) and its index. Looking at another line is
    // no change of the work.
    const bool shownByLine = !p.lines.empty();
    w.d(shownByLine ? 0.0 : p.minZ);
    w.d(shownByLine ? 0.0 : p.maxZ);
    for (int k = 0; k < 2; ++k) w.b(p.hasParamKind[k]), w.b(p.hasDataKind[k]);
    w.i(static_cast<int32_t>(p.lines.size()));
    for (linedata& l : p.lines) {
        w.ia(l.stations);
        w.ca(l.points);
        arofdoubleM values = chainagesAsStored(p, l);
        w.da(values);
    }
    w.i(static_cast<int32_t>(p.stations.size()));
    head = std::move(w.bytes);
    // The stations, nearly all of the bytes: written in chunks on several threads, each station
    // by one.
    std::vector<StationData>& stations = p.stations.items();
    constexpr size_t kStationChunk = 256;
    const size_t count = (stations.size() + kStationChunk - 1) / kStationChunk;
    sized(count);
    ForEachChunk(static_cast<int>(count), [&](int c) {
        StreamWriter writer;
        // With lines, as a copy of each station without its line place would be written, without
        // the copy (and so without writing the NaN markers into the station's own arrays).
        writer.keepArrays = shownByLine;
        const size_t first = static_cast<size_t>(c) * kStationChunk;
        for (size_t i = first; i < std::min(stations.size(), first + kStationChunk); ++i)
            writeStation(writer, stations[i], true, false, !shownByLine);
        part(static_cast<size_t>(c), writer.bytes);
    });
    StreamWriter end;
    end.s(boreholeFilePath);
    end.s(boreholeProjectFile);
    end.sa(p.notes);
    tail = std::move(end.bytes);
}

}  // namespace

std::string ProjectContentBytes(po& state) {
    std::string head, tail;
    std::vector<std::string> parts;
    writeContent(
        state, head, tail, [&](size_t count) { parts.resize(count); },
        [&](size_t c, std::string& bytes) { parts[c] = std::move(bytes); });
    size_t total = head.size() + tail.size();
    for (const std::string& part : parts) total += part.size();
    std::string bytes = std::move(head);
    bytes.reserve(total);
    for (std::string& part : parts) {
        bytes += part;
        std::string().swap(part);
    }
    bytes += tail;
    return bytes;
}

std::pair<size_t, uint64_t> ProjectContentFingerprint(po& state) {
    // Each part hashed where it is written: the content is never joined into one string.
    std::string head, tail;
    std::vector<std::pair<size_t, uint64_t>> parts;
    const auto hashOf = [](const std::string& bytes) { return static_cast<uint64_t>(std::hash<std::string>{}(bytes)); };
    writeContent(
        state, head, tail, [&](size_t count) { parts.resize(count); },
        [&](size_t c, std::string& bytes) { parts[c] = {bytes.size(), hashOf(bytes)}; });
    parts.insert(parts.begin(), {head.size(), hashOf(head)});
    parts.push_back({tail.size(), hashOf(tail)});
    // The pieces' lengths and hashes folded in order.
    size_t total = 0;
    uint64_t hash = 0x9E3779B97F4A7C15ull;
    for (const auto& [size, h] : parts) {
        total += size;
        for (const uint64_t v : {static_cast<uint64_t>(size), h}) {
            hash ^= v + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
            hash *= 0xFF51AFD7ED558CCDull;
        }
    }
    return {total, hash};
}

bool WriteProjectStream(po& state, const std::string& fileName, bool observedAsObserved, std::string& error) {
    if (!WriteFileAtomic(fileName, ProjectStreamBytes(state, observedAsObserved))) {
        error = "Cannot write " + fileName;
        return false;
    }
    return true;
}

bool WriteProjectStream(const std::string& fileName, bool observedAsObserved, std::string& error) {
    return WriteProjectStream(project, fileName, observedAsObserved, error);
}

// Gives the forward engine the geometry of profile again after a failed open prepared another
// one (when there was one: a profile without spacings has none).
static void restoreGeometry(const ProfileData& profile, bool hadGeometry) {
    if (!hadGeometry || profile.sp.empty()) return;
    try {
        EnginePrepareElectrodeGeometry(profile);
    } catch (const std::exception&) {
    }
}

namespace {

// The numbers of the head and the header row that the forward computation takes as they stand:
// a header row of a frequency the frequency-domain responses compute (0 for direct current, never
// negative, at most 1e9 Hz), an array code the computation knows (0 to 5, or 100 for EM
// soundings) and finite layout parameters; a positive distance unit; a water layer of finite
// resistivity and thickness; a UTM zone the maps know. A project without spacings computes
// nothing and needs no header row. Returns what is wrong, or "".
std::string checkHeadNumbers(const StreamScratch& x) {
    const double unit = x.settings.distanceUnitFactor;
    if (!std::isfinite(unit) || unit <= 0.0) return "distance unit that is not a positive number";
    for (double v : {x.waterResistivity, x.waterThickness})
        if (!std::isfinite(v)) return "water layer with a value that is not finite";
    // The maps place the survey by its UTM zone: 1 to 60, south negative, 0 none.
    if (x.utmZone < -60 || x.utmZone > 60) return "UTM zone beyond 60";
    const ProfileData& p = x.profile;
    if (p.sp.empty()) return {};
    const arofdoubleM& h = p.frequencies;
    for (double v : h)
        if (!std::isfinite(v)) return "header row with a number that is not finite";
    if (h.size() < 2) return {};  // the electrode geometry refuses it
    if (h[0] < 0.0) return "header row with a negative frequency";
    if (!ComputableFrequency(h[0])) return "header row with a frequency above 1e9 Hz";
    const double code = h[1];
    if (code != 100.0 && !(code >= 0.0 && code <= 5.0 && code == std::trunc(code)))
        return "header row with an unknown array code";
    return {};
}

// Positions that are not finite numbers place nothing (a file may hold one: a station placed
// beyond the largest double was saved as infinite). A plan coordinate of that kind is no
// location, and a chainage of that kind is placed among the line's others by the station's
// place in the line's order. A station's own position along the line is placed likewise when
// its line, or the station array of a project without lines, is shown.
void keepOutNonFinitePositions(ProfileData& p) {
    for (StationData& s : p.stations)
        for (double* v : {&s.x, &s.y})
            if (!std::isfinite(*v)) *v = NoValueMarker;
    // The sources of the places, as written: a place stored without a position (or chainage) is
    // derived, one with a number located where its station has a location and given otherwise.
    for (StationData& s : p.stations) s.ownPositionDerived = !HasLinePosition(s.linePos);
    for (linedata& line : p.lines) {
        line.sources.assign(line.stations.size(), PositionSource::Derived);
        for (size_t j = 0; j < line.values.size(); ++j) {
            const int32_t idx = j < line.stations.size() ? line.stations[j] : -1;
            if (!HasLinePosition(line.values[j]) || idx < 0 || static_cast<size_t>(idx) >= p.stations.size()) continue;
            const StationData& s = p.stations[static_cast<size_t>(idx)];
            line.sources[j] = HasPlanLocation(s.x, s.y) ? PositionSource::Located : PositionSource::Given;
        }
    }
    // The derived places are worked out when a line is shown (every line at once, SelectLine).
}

}  // namespace

StreamReadResult ReadProjectStreamBytes(std::string_view bytes, po& state, std::string& error) {
    double first = 0.0;
    if (bytes.size() < 8) return StreamReadResult::NotAStream;
    std::memcpy(&first, bytes.data(), 8);
    if (first != StreamMarker) return StreamReadResult::NotAStream;
    StreamScratch x;
    const SettingsSnapshot current = CaptureSettings();
    x.settings = current;
    x.utmZone = utmZone;
    x.utmKmUnits = utmKmUnits;
    x.waterResistivity = waterResistivity;
    x.waterThickness = waterThickness;
    try {
        StreamReader r(bytes);
        readStream(r, x);
    } catch (const StreamError& e) {
        error = std::string("Error in project file: ") + e.what;
        return StreamReadResult::Failed;
    }
    // Indexes stored in the file must fit the arrays they point into.
    if (const std::string bad = CheckProfileInvariants(x.profile); !bad.empty()) {
        error = "Error in project file: " + bad;
        return StreamReadResult::Failed;
    }
    keepOutNonFinitePositions(x.profile);
    // A project that opens computes: numbers the computation cannot take fail the read.
    if (const std::string bad = checkHeadNumbers(x); !bad.empty()) {
        error = "Error in project file: " + bad;
        return StreamReadResult::Failed;
    }
    // The project's copy of the settings holds the values of the settings file: one out of the
    // range the program lets a user set (or the computation and the views take) keeps the
    // program's current value, and the rest of the project is read.
    KeepSettingsInRange(x.settings, current);
    // The ranges the file does not hold are derived from the data of every station before a
    // line takes its copies.
    x.profile.lineStations.shareWith(x.profile.stations);
    DeriveDisplayRanges(x.profile);
    if (!x.profile.lines.empty()) x.profile.lineStations = x.profile.stations;
    // Without lines the stations are shown as stored: one without a position (saved so by an
    // earlier version) keeps its place among them. A line places its stations when selected.
    else PlaceStationsWithoutPosition(x.profile.stations);
    // The electrode geometry of the new profile is prepared before anything is replaced (a
    // profile without spacings needs none). When it cannot be prepared, the engine gets the
    // geometry of the loaded profile back and nothing else has changed.
    if (!x.profile.sp.empty()) {
        const bool hadGeometry = geometryPrepared;
        try {
            EnginePrepareElectrodeGeometry(x.profile);
        } catch (const std::exception& e) {
            restoreGeometry(state.profile, hadGeometry);
            error = std::string("Error in project file: ") + e.what();
            return StreamReadResult::Failed;
        }
        // The engine's geometry (when it prepared one) must let the stations compute: a layout
        // whose electrodes all stand on one place (M on N at every spacing) computes nothing.
        if (!PreparedLayoutComputes(x.profile)) {
            restoreGeometry(state.profile, hadGeometry);
            error = std::string("Error in project file: ") + UnusableLayoutReason;
            return StreamReadResult::Failed;
        }
    }
    state.profile = std::move(x.profile);
    // A line shown sets it anew; a project without lines is measured from its highest station.
    lineTopElevation = state.profile.maxZ;
    ApplySettings(x.settings);
    boreholes = std::move(x.boreholes);
    topographyPoints = std::move(x.topography);
    topographyPointsOriginal = std::move(x.topographyCopy);
    utmZone = x.utmZone;
    utmKmUnits = x.utmKmUnits;
    waterResistivity = x.waterResistivity;
    waterThickness = x.waterThickness;
    inversionRunning = x.inversionRunning;
    boreholeFilePath = std::move(x.boreholeFilePath);
    boreholeProjectFile = std::move(x.boreholeProjectFile);
    return StreamReadResult::Ok;
}

StreamReadResult ReadProjectStream(const std::string& fileName, po& state, std::string& error) {
    std::string bytes;
    if (!ReadFileBytes(fileName, bytes)) {
        error = "Cannot open " + fileName;
        return StreamReadResult::Failed;
    }
    return ReadProjectStreamBytes(bytes, state, error);
}

bool SaveProject(const std::string& fileName, std::string& error) { return WriteProjectStream(project, fileName, true, error); }

bool SaveComputedAsProject(const std::string& fileName, std::string& error) {
    return WriteProjectStream(project, fileName, false, error);
}

namespace {

// Makes the arrays of one text block fit a model of thickness + 1 layers: an empty limit, flag
// or range array gets its default entries; a non-empty array of another length does not fit.
// The depths are recomputed from the thicknesses afterwards, so only their side arrays count.
bool fitModel(LayerModel& m) {
    const size_t n = m.thickness.size() + 1;
    auto fit = [](auto& a, size_t len) {
        if (a.empty()) a.resize(len);
        return a.size() == len;
    };
    for (int k = 0; k < 2; ++k) {
        if (m.params[k].empty()) {
            if (!m.paramLimits[k].empty() || !m.paramFixed[k].empty() || !m.paramRanges[k].empty()) return false;
            continue;
        }
        if (m.params[k].size() != n || !fit(m.paramLimits[k], n) || !fit(m.paramFixed[k], n) || !fit(m.paramRanges[k], n))
            return false;
    }
    return fit(m.thicknessLimits, n - 1) && fit(m.thicknessFixed, n - 1) && fit(m.thicknessRanges, n - 1) &&
           fit(m.depthLimits, n) && fit(m.depthFixed, n) && fit(m.depthRanges, n);
}

}  // namespace

bool ReadTextProjectModels(const std::vector<std::string>& lines, size_t first, ProfileData& profile) {
    if (first >= lines.size()) return false;
    const arofintM count = ParseIntList(lines[first]);
    if (count.empty() || count[0] < 0 || static_cast<size_t>(count[0]) < profile.lineStations.size()) return false;
    std::vector<LayerModel> models;
    size_t i = first + 1;
    auto contains = [&](size_t line, char c) { return lines[line].find(c) != std::string::npos; };
    for (size_t s = 0; s < profile.lineStations.size(); ++s) {
        while (i < lines.size() && !contains(i, '{')) ++i;
        if (i >= lines.size()) break;
        i += 2;  // the "{" line and the name line
        if (i + 16 > lines.size()) break;  // the file ends inside the block
        LayerModel m;
        for (int k = 0; k < 2; ++k) {
            m.params[k] = ParseDoubleList(lines[i++]);
            m.paramRanges[k] = ParseFloatList(lines[i++]);
            m.paramLimits[k] = ParseFloatList(lines[i++]);
            m.paramFixed[k] = ParseBoolList(lines[i++]);
        }
        m.thickness = ParseDoubleList(lines[i++]);
        m.thicknessRanges = ParseFloatList(lines[i++]);
        m.thicknessLimits = ParseFloatList(lines[i++]);
        m.thicknessFixed = ParseBoolList(lines[i++]);
        m.depth = ParseDoubleList(lines[i++]);
        m.depthRanges = ParseFloatList(lines[i++]);
        m.depthLimits = ParseFloatList(lines[i++]);
        m.depthFixed = ParseBoolList(lines[i++]);
        if (!fitModel(m)) return false;
        models.push_back(std::move(m));
        while (i < lines.size() && !contains(i, '}')) ++i;
        if (i < lines.size()) ++i;
    }
    for (size_t s = 0; s < models.size(); ++s) {
        StationData& st = profile.lineStations[s];
        static_cast<LayerModel&>(st) = std::move(models[s]);
        DepthsFromThicknesses(st);
    }
    return true;
}

namespace {

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The data file named by an older text project: the name as written, else the project's folder
// with the name's file part (split on '/' and '\\', whichever system wrote it).
std::string locateDataFile(const std::string& named, const std::string& projectFile) {
    if (isRegularFile(named)) return named;
    const size_t cut = named.find_last_of("/\\");
    const std::string filePart = cut == std::string::npos ? named : named.substr(cut + 1);
    if (filePart.empty()) return {};
    const std::filesystem::path folder = std::filesystem::path(projectFile).parent_path();
    const std::string candidate = (folder / filePart).string();
    return isRegularFile(candidate) ? candidate : std::string();
}

std::string trimmed(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return s.substr(a, b - a);
}

}  // namespace

bool OpenProject(const std::string& fileName, po& state, bool modelsOnly, std::string& error) {
    std::string bytes;
    if (!ReadFileBytes(fileName, bytes)) {
        error = "Cannot open " + fileName;
        return false;
    }
    switch (ReadProjectStreamBytes(bytes, state, error)) {
    case StreamReadResult::Ok:
        // A project saved while an inversion ran stores the flag; nothing runs after an open.
        inversionRunning = false;
        host().setSaveCommandsEnabled(true);
        return true;
    case StreamReadResult::Failed:
        return false;
    case StreamReadResult::NotAStream:
        break;
    }
    // The older text form, read aside and taken over only when it was read completely.
    const std::vector<std::string> lines = SplitTextLines(DecodeTextBytes(bytes));
    if (lines.empty()) {
        error = "Error in data file";
        return false;
    }
    ProfileData scratch = state.profile;
    if (scratch.lineStations.empty()) modelsOnly = false;
    const bool hadGeometry = geometryPrepared;
    // The data file's read and preparation write the relief, the plan and the other globals of
    // a data read: a project refused after them gives the loaded project's back.
    const DataReadGlobals outside;
    auto refused = [&](std::string why) {
        restoreGeometry(state.profile, hadGeometry);
        outside.restore();
        error = std::move(why);
        return false;
    };
    if (!modelsOnly) {
        const std::string dataFile = locateDataFile(trimmed(lines[0]), fileName);
        ProfileData fresh;
        TakeDataAddRefusal();  // a refusal of an earlier read is not this one's
        if (dataFile.empty() || !ReadNativeDataFile(dataFile, fresh)) {
            // A data file refused for a reason of its own says why.
            error = TakeDataAddRefusal();
            if (error.empty()) error = "Error in data file";
            return false;
        }
        fresh.fileName = dataFile;
        try {
            PrepareProject(fresh);
        } catch (const std::exception& e) {
            return refused(std::string("Error in data file: ") + e.what());
        }
        if (!MeasuredSpacingsCompute(fresh)) return refused(std::string("Error in data file: ") + UnusableLayoutReason);
        scratch = std::move(fresh);
    }
    if (!ReadTextProjectModels(lines, 1, scratch)) {
        if (!modelsOnly) return refused("Error in data file");  // its data file was read and prepared
        error = "Error in data file";
        return false;
    }
    state.profile = std::move(scratch);
    return true;
}

}  // namespace quor
