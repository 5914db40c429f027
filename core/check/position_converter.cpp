/*
 * Turns WGS 84 positions into a chosen coordinate system and height datum through PROJ. The
 * constructor settles the wanted system's code, then prepares a horizontal and a vertical
 * operation; either stays null when there is nothing to move. convert checks that the system
 * covers the positions, then runs the vertical step and after it the horizontal one, because the
 * height grid is looked up by degrees. The PROJ context and the operations live together in one
 * Proj object, which has to release the operations before the context.
 */
#include "core/check/position_converter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "core/check/check_texts.h"
#include "core/check/proj_library.h"
#include "core/failures.h"
#include "core/platform/codec.h"

namespace morvane::check {
namespace {

constexpr std::string_view kWgs84 = "EPSG:4326";
// How far beyond a system's area of use a position may lie: a flight that crosses a UTM
// zone's border by a few kilometres stays in the zone it was planned in.
constexpr double kAreaMarginDeg = 1.0;
// Metres. Times pi / 180 it gives about 111319 m for one degree along the equator, which sets the
// decimals of degrees.
constexpr double kEquatorialRadius = 6378137.0;

struct PjFree {
    void operator()(PJ* p) const { projLibrary().proj_destroy(p); }
};
using Pj = std::unique_ptr<PJ, PjFree>;

// "EPSG:" in any letter case and then 1 to 10 digits, nothing else: "epsg:4326" passes, "EPSG:"
// and "EPSG:4326 " do not.
bool isCode(std::string_view s) {
    // Must come first: the loop reads five characters, and the sixth guarantees at least one
    // digit, since all_of is true for an empty range.
    if (s.size() < 6) return false;
    for (size_t i = 0; i < 5; ++i)
        if (std::toupper(static_cast<unsigned char>(s[i])) != "EPSG:"[i]) return false;
    return std::all_of(s.begin() + 5, s.end(), [](char c) { return c >= '0' && c <= '9'; }) && s.size() <= 15;
}

// A text for a message as the code page of the error box can show it (UTF-8: what it cannot
// hold becomes "?").
std::string shown(const std::string& utf8) { return cp936ToUtf8(utf8ToCp936(utf8)); }

}  // namespace

struct PositionConverter::Proj {
    // Declared before ctx because members are initialised in declaration order and ctx is created
    // through pj.
    const ProjFunctions& pj = projLibrary();
    PJ_CONTEXT* ctx = nullptr;
    Pj crs, horizontal, vertical;
    PJ_DIRECTION verticalDirection = PJ_FWD;
    std::string code, name;
    bool projected = false;
    int decimals = 9;
    HeightDatum heightDatum = HeightDatum::Msl;
    // While this is false the four bounds are not consulted and every position counts as covered.
    bool hasArea = false;
    double west = -180, south = -90, east = 180, north = 90;
    std::string areaName;

    Proj() : ctx(pj.proj_context_create()) {
        if (!ctx) throw CheckFailure(Text::ProjCannotStart, {});
        pj.proj_log_level(ctx, PJ_LOG_NONE);
        pj.proj_context_set_enable_network(ctx, 0);
    }
    // The operations belong to ctx, so they go first. Left to the members' own destructors they
    // would be destroyed after this body, when the context is already gone.
    ~Proj() {
        crs.reset();
        horizontal.reset();
        vertical.reset();
        pj.proj_context_destroy(ctx);
    }
    std::string lastError() const {
        const char* e = pj.proj_context_errno_string(ctx, pj.proj_context_errno(ctx));
        return e ? e : "unknown error";
    }
    // Takes WGS 84 degrees. With an area from 96 to 102 east, 95.2 is still covered by the margin
    // and 94.9 is not.
    bool covers(double lat, double lng) const {
        if (!hasArea) return true;
        if (lat < south - kAreaMarginDeg || lat > north + kAreaMarginDeg) return false;
        // West greater than east marks an area across 180 degrees, where either side is enough:
        // from 177 to -177, both 179 and -176.5 are covered, while 0 fails both tests.
        if (west <= east) return lng >= west - kAreaMarginDeg && lng <= east + kAreaMarginDeg;
        // The area crosses the antimeridian.
        return lng >= west - kAreaMarginDeg || lng <= east + kAreaMarginDeg;
    }
    void takeTarget(const std::string& wanted) {
        code = wanted;
        crs.reset(pj.proj_create(ctx, code.c_str()));
        if (!crs) throw CheckFailure(Text::ProjUnknownSystem, {code, lastError()});
        name = pj.proj_get_name(crs.get()) ? pj.proj_get_name(crs.get()) : "";
        const PJ_TYPE type = pj.proj_get_type(crs.get());
        projected = type == PJ_TYPE_PROJECTED_CRS;
        if (!projected && type != PJ_TYPE_GEOGRAPHIC_2D_CRS && type != PJ_TYPE_GEOGRAPHIC_3D_CRS)
            throw CheckFailure(Text::NotGeographicNorProjected, {code, shown(name)});
        const char* area = nullptr;
        // PROJ gives -1000 for bounds it does not know; such a system is treated as having no area
        // instead of refusing every position.
        hasArea = pj.proj_get_area_of_use(ctx, crs.get(), &west, &south, &east, &north, &area) && west > -1000;
        areaName = area ? area : "";
        while (areaName.ends_with('.')) areaName.pop_back();

        // Millimetres in the system's unit: metres (or feet) of a projection, degrees of a
        // geographic system taken along the equator.
        const Pj cs(pj.proj_crs_get_coordinate_system(ctx, crs.get()));
        // The value used if the axis cannot be read: metres for a projection, radians per degree
        // otherwise. PROJ's own factor has the same meaning, so feet come out right too.
        double factor = projected ? 1.0 : std::numbers::pi / 180;
        if (cs) pj.proj_cs_get_axis_info(ctx, cs.get(), 0, nullptr, nullptr, nullptr, &factor, nullptr, nullptr, nullptr);
        const double metresPerUnit = projected ? factor : factor * kEquatorialRadius;
        // For metres, -log10(0.001) is 3, so 3 decimals; for degrees, 0.001 / 111319 gives about
        // 8.05, rounded up to 9. The 1e-9 keeps rounding noise just above 3 from turning into 4.
        decimals = std::max(0, static_cast<int>(std::ceil(-std::log10(0.001 / metresPerUnit) - 1e-9)));

        // Already in WGS 84 degrees: horizontal stays null, movesXY is false and convert returns x
        // and y exactly as they came.
        if (code == kWgs84) return;
        const Pj wgs84(pj.proj_create(ctx, std::string(kWgs84).c_str()));
        const Pj op(pj.proj_create_crs_to_crs_from_pj(ctx, wgs84.get(), crs.get(), nullptr, nullptr));
        if (!op) throw CheckFailure(Text::ProjNoWay, {code, lastError()});
        // Fixes the axis order to longitude or easting first, which is how convert fills x and y.
        // EPSG:4326 by itself puts latitude first, so without this the two would be swapped.
        horizontal.reset(pj.proj_normalize_for_visualization(ctx, op.get()));
        if (!horizontal) throw CheckFailure(Text::ProjNoWay, {code, lastError()});
    }
    // EGM96 heights against the WGS 84 ellipsoid, through the grid only: PROJ's fallback
    // without it would hand the heights back unchanged, wrong by tens of metres.
    void takeHeights(HeightDatum source, HeightDatum wanted) {
        heightDatum = heightWritten(source, wanted);
        // Leaves vertical null, so no grid is needed when the heights stay in their datum.
        if (heightDatum == source) return;
        const Pj msl(pj.proj_create(ctx, "EPSG:4326+5773")), ellipsoidal(pj.proj_create(ctx, "EPSG:4979"));
        PJ_OPERATION_FACTORY_CONTEXT* factory = pj.proj_create_operation_factory_context(ctx, nullptr);
        if (!msl || !ellipsoidal || !factory) throw CheckFailure(Text::ProjNoHeights, {lastError()});
        pj.proj_operation_factory_context_set_grid_availability_use(ctx, factory,
                                                                    PROJ_GRID_AVAILABILITY_DISCARD_OPERATION_IF_MISSING_GRID);
        pj.proj_operation_factory_context_set_spatial_criterion(ctx, factory, PROJ_SPATIAL_CRITERION_PARTIAL_INTERSECTION);
        PJ_OBJ_LIST* ops = pj.proj_create_operations(ctx, msl.get(), ellipsoidal.get(), factory);
        pj.proj_operation_factory_context_destroy(factory);
        // Takes the first operation that is no ballpark one. A null or empty list falls through to
        // the missing grid failure.
        for (int i = 0; ops && i < pj.proj_list_get_count(ops) && !vertical; ++i) {
            const Pj op(pj.proj_list_get(ctx, ops, i));
            if (op && !pj.proj_coordoperation_has_ballpark_transformation(ctx, op.get()))
                vertical.reset(pj.proj_normalize_for_visualization(ctx, op.get()));
        }
        pj.proj_list_destroy(ops);
        if (!vertical)
            throw CheckFailure(Text::NoEgm96Grid, {});
        // The operation was built from mean sea level to the ellipsoid, so ellipsoidal heights
        // going to sea level run it backwards.
        verticalDirection = source == HeightDatum::Msl ? PJ_FWD : PJ_INV;
    }
};

// "utm" is resolved once, from the first position, so a flight that crosses a zone border is still
// written in a single zone.
PositionConverter::PositionConverter(const PositionTarget& target, const GeoPosition& first) : p_(std::make_unique<Proj>()) {
    const std::string wanted = canonicalCrs(target.crs);
    if (wanted.empty()) throw CheckFailure(Text::UnknownSystem, {shown(target.crs)});
    p_->takeTarget(wanted == "utm" ? utmCode(first.lat, first.lng) : wanted);
    p_->takeHeights(target.source, target.wanted);
}

PositionConverter::~PositionConverter() = default;

const std::string& PositionConverter::code() const { return p_->code; }
const std::string& PositionConverter::name() const { return p_->name; }
bool PositionConverter::projected() const { return p_->projected; }
bool PositionConverter::movesXY() const { return p_->horizontal != nullptr; }
bool PositionConverter::movesHeight() const { return p_->vertical != nullptr; }
int PositionConverter::decimals() const { return p_->decimals; }
HeightDatum PositionConverter::heightDatum() const { return p_->heightDatum; }

std::vector<MappedPosition> PositionConverter::convert(const std::vector<GeoPosition>& positions) const {
    const Proj& p = *p_;
    // Counts them all before anything is transformed, so the message can say how many of the
    // positions lie outside.
    size_t outside = 0;
    for (const GeoPosition& g : positions) outside += p.covers(g.lat, g.lng) ? 0 : 1;
    if (outside > 0)
        throw CheckFailure(Text::OutsideArea, {p.code, shown(p.name), std::to_string(outside), std::to_string(positions.size()),
                                                shown(p.areaName)});

    std::vector<MappedPosition> out(positions.size());
    std::vector<double> x(positions.size()), y(positions.size()), h(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) x[i] = positions[i].lng, y[i] = positions[i].lat, h[i] = positions[i].height;
    // Transforms x and y in place, and heights when given. The horizontal step passes null and 0
    // for them, so heights already converted are not touched again.
    const auto run = [&](PJ* op, PJ_DIRECTION direction, double* hs, size_t nh) {
        p.pj.proj_errno_reset(op);
        p.pj.proj_trans_generic(op, direction, x.data(), sizeof(double), x.size(), y.data(), sizeof(double), y.size(), hs,
                           sizeof(double), nh, nullptr, 0, 0);
    };
    std::vector<double> lng = x, lat = y;
    if (p.vertical) {
        run(p.vertical.get(), p.verticalDirection, h.data(), h.size());
        x = lng, y = lat;  // the grid's step hands the same degrees back; keep the inputs exactly
    }
    if (p.horizontal) run(p.horizontal.get(), PJ_FWD, nullptr, 0);
    for (size_t i = 0; i < positions.size(); ++i) {
        // PROJ marks a point it cannot transform with an infinite value instead of stopping. One
        // such point throws, numbered from 1, and nothing is returned.
        if (!std::isfinite(x[i]) || !std::isfinite(y[i]) || !std::isfinite(h[i]))
            throw CheckFailure(Text::ProjCannotTransform, {std::to_string(i + 1), p.code, p.lastError()});
        out[i] = {x[i], y[i], h[i]};
    }
    return out;
}

std::string utmCode(double lat, double lng) {
    // Written as negated ranges so that NaN, which fails every comparison, is refused too.
    if (!(lat >= -80 && lat <= 84) || !(lng >= -180 && lng <= 180))
        throw CheckFailure(Text::UtmUndefined, {std::to_string(lat)});
    // Longitude 98 gives floor(278 / 6) + 1 = 47. Longitude 180 would give 61, which min brings
    // back to 60.
    int zone = std::min(60, static_cast<int>(std::floor((lng + 180) / 6)) + 1);
    // Zone 32 is widened to the west here: 60 N, 5 E would be zone 31 by the formula and becomes
    // 32.
    if (lat >= 56 && lat < 64 && lng >= 3 && lng < 12) zone = 32;
    // Zones 32, 34 and 36 are not used this far north: 78 N, 8 E becomes 31 instead of 32.
    if (lat >= 72) {
        if (lng >= 0 && lng < 9) zone = 31;
        else if (lng >= 9 && lng < 21) zone = 33;
        else if (lng >= 21 && lng < 33) zone = 35;
        else if (lng >= 33 && lng < 42) zone = 37;
    }
    // The equator counts as north. 18 N, 98 E gives EPSG:32647; 33 S, 151 E gives EPSG:32756.
    return "EPSG:" + std::to_string((lat >= 0 ? 32600 : 32700) + zone);
}

// Spaces are not trimmed, so " utm" comes back empty. The digits are kept as typed, and whether
// such a system exists only shows when PROJ is asked for it.
std::string canonicalCrs(std::string_view text) {
    if (text.size() == 3 && std::tolower(static_cast<unsigned char>(text[0])) == 'u' &&
        std::tolower(static_cast<unsigned char>(text[1])) == 't' && std::tolower(static_cast<unsigned char>(text[2])) == 'm')
        return "utm";
    if (!isCode(text)) return {};
    return "EPSG:" + std::string(text.substr(5));
}

}  // namespace morvane::check
