/*
 * Turns a CarShape, given mostly as shares of the car's size, into paint, trim, glass and lamp
 * meshes in metres, with the ground at y = 0, the nose at +z and the middle of the car at x = z =
 * 0. CarFrame resolves the shares once and answers how high, low and wide the body is at a given
 * z; the builders ask it rather than work from the shape alone, which keeps cabin, bumpers and
 * lamps on the body's surface. Windows are worked out as 2D polygons in the plane of a cabin face,
 * then lifted back into 3D. The builder's sub-mesh and colour are sticky state, so they must be
 * set before the geometry they apply to.
 */
#include "scene/assets/car_body.hpp"

#include "scene/assets/car_models.hpp"
#include "scene/assets/noise.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Assets {

namespace {
constexpr Color kBlack(0.06f, 0.06f, 0.065f, 1);
constexpr Color kPlastic(0.11f, 0.11f, 0.12f, 1);
constexpr Color kPlate(0.92f, 0.92f, 0.88f, 1);
constexpr Color kTyreRubber(0.07f, 0.07f, 0.07f, 1);
// The cut in the body, the stations that round it and the fender flares share this factor, so they
// stay concentric. A 0.33 m wheel gets an arch of about 0.373 m, leaving some 4 cm of air around
// the tyre.
constexpr float kArchGrowth = 1.13f; // arch radius over wheel radius

// Piecewise linear lookup; the points must be in ascending order of their first value. Outside the
// range the end values hold, and an empty line gives 0.5. Two points at the same position make a
// step: exactly there the earlier point's value counts, just past it the later one's.
float Interpolate(const std::vector<std::pair<float, float>>& line, float s) {
    if (line.empty()) return 0.5f;
    if (s <= line.front().first) return line.front().second;
    for (size_t i = 1; i < line.size(); ++i) {
        if (s <= line[i].first) {
            const auto [s0, v0] = line[i - 1];
            const auto [s1, v1] = line[i];
            return s1 > s0 ? v0 + (v1 - v0) * (s - s0) / (s1 - s0) : v1;
        }
    }
    return line.back().second;
}

// Shoelace sum: positive for counter-clockwise corners, negative for clockwise ones, and 0 for an
// empty polygon because the loop never runs.
float SignedArea(const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        a += p[j].x * p[i].y - p[i].x * p[j].y;
    return a * 0.5f;
}

// A convex polygon moved in by `d` on every edge; empty when nothing is left.
std::vector<Vector2> Inset(std::vector<Vector2> poly, float d) {
    // Repeated corners have to go first, including a last one equal to the first: an edge without
    // length cannot be normalised and would spread NaN into the result.
    std::vector<Vector2> clean;
    for (const Vector2& p : poly)
        if (clean.empty() || glm::length(p - clean.back()) > 1e-4f) clean.push_back(p);
    while (clean.size() > 1 && glm::length(clean.front() - clean.back()) <= 1e-4f)
        clean.pop_back();
    if (clean.size() < 3) return {};
    // With the corners counter-clockwise, the left-hand normal (-e.y, e.x) of each edge points
    // inwards, so a positive `d` shrinks the polygon whichever way the caller wound it.
    if (SignedArea(clean) < 0) std::reverse(clean.begin(), clean.end());
    const size_t n = clean.size();
    std::vector<Vector2> out;
    for (size_t i = 0; i < n; ++i) {
        const Vector2 prev = clean[(i + n - 1) % n], cur = clean[i], next = clean[(i + 1) % n];
        const Vector2 e0 = glm::normalize(cur - prev), e1 = glm::normalize(next - cur);
        const Vector2 n0(-e0.y, e0.x), n1(-e1.y, e1.x);
        const Vector2 a = prev + n0 * d, b = cur + n1 * d;
        const float cross = e0.x * e1.y - e0.y * e1.x;
        // Edges that run straight on have no single crossing point, and the division below would
        // blow up, so the corner just moves straight in.
        if (std::fabs(cross) < 1e-5f) {
            out.push_back(cur + n1 * d);
            continue;
        }
        // Where the two moved edges meet.
        const Vector2 ab = b - a;
        // Solves a + e0 * t = b + e1 * u for t by crossing both sides with e1. For a unit square
        // and d = 0.1, at corner (1, 0): a = (0, 0.1), b = (0.9, 0), t = 0.9, which gives (0.9,
        // 0.1).
        const float t = (ab.x * e1.y - ab.y * e1.x) / cross;
        out.push_back(a + e0 * t);
    }
    if (SignedArea(out) <= 1e-4f) return {};
    // A corner pushed past its neighbours means the polygon was too small for the inset.
    for (size_t i = 0; i < n; ++i) {
        // The area test alone misses this case: a unit square inset by 0.6 turns inside out
        // through its centre and still has an area of +0.04, but each of its edges now runs
        // backwards, so the dot product is negative.
        const Vector2 before = clean[(i + 1) % n] - clean[i];
        const Vector2 after = out[(i + 1) % n] - out[i];
        if (glm::dot(before, after) <= 0) return {};
    }
    return out;
}

// The part of a polygon with lo <= x <= hi.
std::vector<Vector2> ClipX(const std::vector<Vector2>& poly, float lo, float hi) {
    // Cuts against one vertical line, walking the edges: corners on the kept side stay, and a
    // crossing adds the point on the line. The division is sound because the two ends lie on
    // different sides only when their x differs. Corners exactly on the line count as kept.
    auto clip = [](const std::vector<Vector2>& in, float edge, bool keepAbove) {
        std::vector<Vector2> out;
        for (size_t i = 0; i < in.size(); ++i) {
            const Vector2 a = in[i], b = in[(i + 1) % in.size()];
            const bool ina = keepAbove ? a.x >= edge : a.x <= edge;
            const bool inb = keepAbove ? b.x >= edge : b.x <= edge;
            if (ina) out.push_back(a);
            if (ina != inb) out.push_back(a + (b - a) * ((edge - a.x) / (b.x - a.x)));
        }
        return out;
    };
    // Two cuts in turn leave the strip between the limits. When lo is greater than hi nothing
    // survives both, so an inverted range yields an empty polygon and needs no check by the
    // caller.
    std::vector<Vector2> r = clip(poly, lo, true);
    if (r.size() >= 3) r = clip(r, hi, false);
    return r.size() >= 3 ? r : std::vector<Vector2>{};
}

// A flat panel in a plane given by an origin and two axes, standing off it along `normal`.
struct PanelPlane {
    // e1 and e2 must be unit length and at right angles, since To measures along them with plain
    // dot products. To drops the distance from the plane, so From with lift 0 gives back only
    // points that lay in it.
    Vector3 origin, e1, e2, normal;
    Vector2 To(Vector3 p) const { return {glm::dot(p - origin, e1), glm::dot(p - origin, e2)}; }
    Vector3 From(Vector2 q, float lift) const {
        return origin + e1 * q.x + e2 * q.y + normal * lift;
    }
};

void Panel(MeshBuilder& b, const PanelPlane& plane, const std::vector<Vector2>& poly, float lift) {
    // Empty results of Inset and ClipX, and slivers below 1 square centimetre, end here, which
    // lets callers chain those steps without testing each one.
    if (poly.size() < 3 || std::fabs(SignedArea(poly)) < 1e-4f) return;
    std::vector<Vector3> corners;
    for (const Vector2& q : poly)
        corners.push_back(plane.From(q, lift));
    b.Polygon(corners, plane.normal);
}

// Builds the plane holding `e1` and `inPlane`: the part of `inPlane` along e1 is removed to get
// the second axis, so the two may be slanted to each other but not parallel. Only the normal is
// flipped to face `towards`; the axes stay, so 2D corners may wind either way as seen from
// outside.
PanelPlane PlaneThrough(Vector3 origin, Vector3 e1, Vector3 towards, Vector3 inPlane) {
    PanelPlane p;
    p.origin = origin;
    p.e1 = glm::normalize(e1);
    p.e2 = glm::normalize(inPlane - p.e1 * glm::dot(inPlane, p.e1));
    p.normal = glm::normalize(glm::cross(p.e1, p.e2));
    if (glm::dot(p.normal, towards) < 0) p.normal = -p.normal;
    return p;
}

// A window with a dark surround: the surround sits on the face, the glass just above it.
void Window(MeshBuilder& b, const PanelPlane& plane, const std::vector<Vector2>& outline) {
    // The 3 cm difference between the two insets is the visible width of the dark border. The
    // different lifts, 6 and 12 mm, keep paint, surround and glass from lying in the same plane
    // and flickering.
    b.UseSubMesh(kBodyTrim);
    b.SetColor(kBlack);
    Panel(b, plane, Inset(outline, 0.03f), 0.006f);
    b.UseSubMesh(kBodyGlass);
    b.SetColor(Color::white());
    Panel(b, plane, Inset(outline, 0.06f), 0.012f);
}

// A lens: a rectangle or an octagon on a face looking along `facing` (+z or -z).
void Lens(MeshBuilder& b, Vector3 centre, float halfWidth, float halfHeight, float facing,
          bool round) {
    std::vector<Vector3> corners;
    if (round) {
        for (int i = 0; i < 8; ++i) {
            // The half step puts the first corner at 22.5 degrees, so the octagon has flat sides
            // at the top, bottom, left and right instead of points.
            const float a = (i + 0.5f) * Mathf::PI / 4;
            corners.push_back(centre +
                              Vector3(std::cos(a) * halfWidth, std::sin(a) * halfHeight, 0));
        }
    } else {
        corners = {centre + Vector3(-halfWidth, -halfHeight, 0),
                   centre + Vector3(halfWidth, -halfHeight, 0),
                   centre + Vector3(halfWidth, halfHeight, 0),
                   centre + Vector3(-halfWidth, halfHeight, 0)};
    }
    b.Polygon(corners, Vector3(0, 0, facing));
}
} // namespace

CarFrame::CarFrame(const CarShape& shape, Vector3 size) : m_shape(shape) {
    // Minimum sizes come first because everything after is derived from them; m_hl is also a
    // divisor in Top and HalfWidth and must not be zero.
    m_hw = std::max(size.x, 0.8f) * 0.5f;
    m_h = std::max(size.y, 0.6f);
    m_hl = std::max(size.z, 1.5f) * 0.5f;
    // The wheel is a share of the height, but a tall, short car would get wheels too big for its
    // length, so the radius is capped: at 4.4 m long, half is 2.2 m and the cap is 0.484 m.
    m_wheelRadius = std::min(shape.wheelRadius * m_h, 0.22f * m_hl);
    m_wheelWidth = std::clamp(m_hw * (shape.knobbly ? 0.3f : 0.26f), 0.14f, 0.36f);
    m_bevel = std::min(shape.bevel, 0.08f * m_h);
}

float CarFrame::Top(float z) const {
    // The shape's top line runs from -1 at the tail to 1 at the nose, with heights as shares of
    // the car's height, hence the scaling on both sides of the lookup.
    return Interpolate(m_shape.top, z / m_hl) * m_h;
}

float CarFrame::Bottom(float z) const {
    // Starts at the ground clearance and rises to a half circle around each hub. For r = 0.33 the
    // arch peaks at 0.33 + 0.373, about 0.70 m; at its edges it is back at hub height, from where
    // the body steps down to the clearance.
    float y = m_shape.clearance * m_h;
    const float r = m_wheelRadius, arch = r * kArchGrowth;
    for (float share : {m_shape.wheelFront, m_shape.wheelRear}) {
        const float dz = z - share * m_hl;
        // Stations are placed exactly on the arch's edge, so the small tolerance counts them as
        // inside despite rounding, and the max with 0 keeps the root's argument from going
        // negative there.
        if (std::fabs(dz) <= arch + 1e-4f)
            y = std::max(y, r + std::sqrt(std::max(0.0f, arch * arch - dz * dz)));
    }
    // Leaves at least 6 cm of body above a tall arch, so the top and bottom lines cannot cross.
    return std::min(y, Top(z) - 0.06f);
}

float CarFrame::HalfWidth(float z) const {
    // Full width over the middle; the taper sets in at 80 % of the half length and reaches its
    // full share at the very end.
    const float s = std::fabs(z) / m_hl;
    const float taper = (z > 0 ? m_shape.noseTaper : m_shape.tailTaper) * SmoothStep(0.8f, 1.0f, s);
    return m_hw * (1 - taper);
}

std::array<Vector3, 4> CarFrame::WheelCentres() const {
    // The tyre stands a little proud of the body's side.
    const float x = m_hw - m_wheelWidth * 0.5f + 0.015f;
    // The order is front left, front right, rear left, rear right. With y equal to the radius the
    // tyres touch the ground, and their outer faces end 1.5 cm outside the body.
    const float zf = m_shape.wheelFront * m_hl, zr = m_shape.wheelRear * m_hl;
    const float y = m_wheelRadius;
    return {Vector3(-x, y, zf), Vector3(x, y, zf), Vector3(-x, y, zr), Vector3(x, y, zr)};
}

// Skins the body by joining eight-cornered cross sections at sorted z stations, then closes both
// ends. Bottom has sharp steps and curves that show only where a station lies, so the choice of
// stations decides how well the arches come out.
void BuildLowerBody(MeshBuilder& b, const CarFrame& f) {
    const CarShape& s = f.shape();
    const float hl = f.halfLength();
    // Stations: the top line's corners, the ends, and enough points to round each arch.
    std::vector<float> zs = {-hl, hl, -0.9f * hl, 0.9f * hl, -0.96f * hl, 0.96f * hl};
    for (const auto& [share, height] : s.top)
        zs.push_back(share * hl);
    const float arch = f.wheelRadius() * kArchGrowth;
    for (float share : {s.wheelFront, s.wheelRear}) {
        const float zw = share * hl;
        // Equal steps of angle, not of z, crowd the points towards the arch's edges, where the
        // circle is steepest.
        for (int i = 0; i <= 8; ++i)
            zs.push_back(zw + arch * std::cos(Mathf::PI * i / 8));
        // One station 12 mm outside each edge confines the step from hub height down to the
        // clearance to a nearly upright face; without it the step would smear into a slope
        // reaching to the next station.
        zs.push_back(zw - arch - 0.012f);
        zs.push_back(zw + arch + 0.012f);
    }
    // Arches near the ends can reach past the body. Clamping piles such stations up on the end,
    // and the sort and merge below remove the repeats, which would make strips without length.
    for (float& z : zs)
        z = std::clamp(z, -hl, hl);
    std::sort(zs.begin(), zs.end());
    zs.erase(std::unique(zs.begin(), zs.end(), [](float a, float c) { return c - a < 1e-4f; }),
             zs.end());

    const float topInset = f.bevel() * 0.8f;
    auto ring = [&](float z) {
        const float yb = f.Bottom(z), yt = f.Top(z), hw = f.HalfWidth(z), gap = yt - yb;
        // Both corner cuts are limited by the height left at this station: together they take at
        // most 75 % of it. In the thinnest place, 6 cm, that is 2.7 cm on top and 1.8 cm below, so
        // the corners keep their order.
        const float rt = std::min(f.bevel(), 0.45f * gap), rb = std::min(0.04f, 0.3f * gap);
        const float bi = hw * 0.04f;
        // The corners run up the left side, across the top and down the right side, so the edge
        // from the last back to the first is the underside. The loop below relies on this when it
        // picks edge 7 as the dark one.
        return std::array<Vector3, 8>{Vector3(-hw + bi, yb, z),      Vector3(-hw, yb + rb, z),
                                      Vector3(-hw, yt - rt, z),      Vector3(-hw + topInset, yt, z),
                                      Vector3(hw - topInset, yt, z), Vector3(hw, yt - rt, z),
                                      Vector3(hw, yb + rb, z),       Vector3(hw - bi, yb, z)};
    };
    for (size_t k = 0; k + 1 < zs.size(); ++k) {
        const auto r0 = ring(zs[k]), r1 = ring(zs[k + 1]);
        // Only needs to be a point inside the strip: the direction from it to the middle of a face
        // serves as that face's outward side.
        const Vector3 centre(0, (f.Bottom(zs[k]) + f.Top(zs[k])) * 0.5f,
                             (zs[k] + zs[k + 1]) * 0.5f);
        for (int i = 0; i < 8; ++i) {
            const int j = (i + 1) % 8;
            // The underside and the arches' insides are dark.
            const bool under = i == 7;
            b.UseSubMesh(under ? kBodyTrim : kBodyPaint);
            b.SetColor(under ? kBlack : Color::white());
            const Vector3 mid = (r0[i] + r0[j] + r1[i] + r1[j]) * 0.25f;
            b.Quad({r0[i], r0[j], r1[j], r1[i]}, mid - centre);
        }
    }
    b.UseSubMesh(kBodyPaint);
    b.SetColor(Color::white());
    const auto nose = ring(hl), tail = ring(-hl);
    b.Polygon(std::vector<Vector3>(nose.begin(), nose.end()), Vector3(0, 0, 1));
    b.Polygon(std::vector<Vector3>(tail.begin(), tail.end()), Vector3(0, 0, -1));

    // Chassis rails between the wheels fill the view under the body.
    b.UseSubMesh(kBodyTrim);
    b.SetColor(kBlack);
    // The box stays 7.5 cm clear of the tyres' inner faces, which lie at the half width less the
    // wheel width plus 1.5 cm.
    const float inner = f.halfWidth() - f.wheelWidth() - 0.06f;
    const float floorY = s.clearance * f.height();
    b.Box(Vector3(0, floorY + 0.1f, 0), Vector3(2 * inner, 0.2f, 1.84f * hl));
}

void BuildCabin(MeshBuilder& b, const CarFrame& f) {
    const CarShape& s = f.shape();
    const float z0 = f.Z(s.cabinFrontFoot), z1 = f.Z(s.cabinFrontRoof), z2 = f.Z(s.cabinRearRoof),
                z3 = f.Z(s.cabinRearFoot);
    // One belt height, taken at the middle of the cabin, serves all four feet, so the base is
    // level even where the top line slopes. A roof less than 5 cm above it means a car without a
    // cabin.
    const float belt = f.Top((z0 + z3) * 0.5f), roof = s.roof * f.height();
    if (roof <= belt + 0.05f) return;
    // The feet must stand on the flat part of the body's top, so they keep inside the narrower
    // end's width less the bevel inset BuildLowerBody uses, plus 4 mm. Limiting the roof to the
    // same width keeps the sides from leaning outwards.
    const float xb =
        std::min(s.cabinFootWidth * f.halfWidth(),
                 std::min(f.HalfWidth(z0), f.HalfWidth(z3)) - f.bevel() * 0.8f - 0.004f);
    const float xt = std::min(s.cabinRoofWidth * f.halfWidth(), xb);

    b.UseSubMesh(kBodyPaint);
    b.SetColor(Color::white());
    const Vector3 fl(-xb, belt, z0), fr(xb, belt, z0), rl(-xb, belt, z3), rr(xb, belt, z3);
    const Vector3 tfl(-xt, roof, z1), tfr(xt, roof, z1), trl(-xt, roof, z2), trr(xt, roof, z2);
    b.Quad({fl, fr, tfr, tfl}, Vector3(0, 0.2f, 1));
    b.Quad({tfl, tfr, trr, trl}, Vector3(0, 1, 0));
    b.Quad({trl, trr, rr, rl}, Vector3(0, 0.2f, -1));
    // The two sides are mirror images and so wind in opposite senses; the direction passed along
    // tells which way each one faces.
    b.Polygon({fl, tfl, trl, rl}, Vector3(-1, 0, 0));
    b.Polygon({fr, tfr, trr, rr}, Vector3(1, 0, 0));

    // Windscreen and rear window.
    if (z0 - z1 > -1e-3f) {
        // The corner post tfl - fl may lean inwards as well as back. Its sideways part is removed
        // by PlaneThrough, which leaves the slope of the screen. The glass is made only when the
        // screen stands upright or leans back.
        const PanelPlane front =
            PlaneThrough(Vector3(0, belt, z0), Vector3(1, 0, 0), Vector3(0, 0.2f, 1), tfl - fl);
        Window(b, front, {front.To(fl), front.To(fr), front.To(tfr), front.To(tfl)});
    }
    const PanelPlane rear =
        PlaneThrough(Vector3(0, belt, z3), Vector3(1, 0, 0), Vector3(0, 0.2f, -1), trl - rl);
    Window(b, rear, {rear.To(rl), rear.To(rr), rear.To(trr), rear.To(trl)});

    // Side windows between the pillars, leaving out the blank stretches.
    std::vector<std::pair<float, float>> cuts; // z ranges with no glass
    for (float p : s.pillars)
        cuts.push_back({f.Z(p) - 0.05f, f.Z(p) + 0.05f});
    // Regular pillars are spaced in metres from the front foot and stop 0.4 m short of the rear
    // one. With feet at 2 and -2 and a spacing of 1 they stand at 1, 0 and -1. A spacing of 0 must
    // skip the loop, which would never end.
    if (s.pillarSpacing > 0)
        for (float z = z0 - s.pillarSpacing; z > z3 + 0.4f; z -= s.pillarSpacing)
            cuts.push_back({z - 0.06f, z + 0.06f});
    // The cut also takes in the metre behind the first value, so a blank that starts at the rear
    // foot leaves no strip of glass there. One in the middle of the side loses that metre too.
    for (const auto& [a, c] : s.blankSides)
        cuts.push_back({f.Z(a) - 1.0f, f.Z(c)});
    std::sort(cuts.begin(), cuts.end());
    std::vector<std::pair<float, float>> spans;
    // Walks the sorted cuts from the rear and keeps the gaps between them; the max handles cuts
    // that overlap or lie inside one another. Starting and ending a metre beyond the cabin lets
    // the window's outline, not the span margins, shape the outer ends. A cabin from -1.5 to 1
    // with one pillar at 0 gives the spans -2.5 to -0.05 and 0.05 to 2.
    float from = z3 - 1;
    for (const auto& [a, c] : cuts) {
        if (a > from) spans.push_back({from, a});
        from = std::max(from, c);
    }
    spans.push_back({from, z0 + 1});
    for (float side : {-1.0f, 1.0f}) {
        const Vector3 foot(side * xb, belt, 0);
        // With the first axis along +z and the origin at z = 0, a point's 2D x is simply its z on
        // the car. That is what allows ClipX to use the z spans directly.
        const PanelPlane plane = PlaneThrough(foot, Vector3(0, 0, 1), Vector3(side, 0, 0),
                                              Vector3(side * (xt - xb), roof - belt, 0));
        const std::vector<Vector2> outline = {
            plane.To(Vector3(side * xb, belt, z3)), plane.To(Vector3(side * xt, roof, z2)),
            plane.To(Vector3(side * xt, roof, z1)), plane.To(Vector3(side * xb, belt, z0))};
        for (const auto& [lo, hi] : spans) {
            // Frame and glass are clipped by the same span, so pillars show as paint between.
            b.UseSubMesh(kBodyTrim);
            b.SetColor(kBlack);
            // The margins of 2 and 5 cm differ by the same 3 cm as the insets, so the border along
            // a pillar is as wide as around the edge. Beside a pillar at 0 the surround ends at
            // 0.07 and the glass at 0.10.
            Panel(b, plane, ClipX(Inset(outline, 0.03f), lo + 0.02f, hi - 0.02f), 0.006f);
            b.UseSubMesh(kBodyGlass);
            b.SetColor(Color::white());
            Panel(b, plane, ClipX(Inset(outline, 0.06f), lo + 0.05f, hi - 0.05f), 0.012f);
        }
    }
}

// The one source of lamp positions for headlamps, brake lights and indicators, so they line up.
// Everything scales with the body's height and width at that end: a nose 0.5 m high gets lamps
// 0.34 m above its lower edge and 0.065 m in half height. The faces stand 4 mm off the body to
// stay visible.
LampLayout LampsOf(const CarFrame& f) {
    const float hl = f.halfLength();
    LampLayout l{};
    const float fb = f.Bottom(hl), ft = f.Top(hl), fgap = ft - fb, fw = f.HalfWidth(hl);
    const float rb = f.Bottom(-hl), rt = f.Top(-hl), rgap = rt - rb, rw = f.HalfWidth(-hl);
    l.frontY = fb + fgap * 0.68f;
    l.frontHalfHeight = std::clamp(fgap * 0.13f, 0.035f, 0.09f);
    l.frontX = fw * 0.6f;
    l.frontHalfWidth = f.shape().roundLamps ? l.frontHalfHeight * 1.05f : fw * 0.19f;
    l.frontZ = hl + 0.004f;
    l.rearY = rb + rgap * 0.72f;
    l.rearHalfHeight = std::clamp(rgap * 0.12f, 0.035f, 0.08f);
    l.rearX = rw * 0.66f;
    l.rearHalfWidth = rw * 0.2f;
    l.rearZ = -hl - 0.004f;
    return l;
}

void BuildBodyDetails(MeshBuilder& b, const CarFrame& f) {
    const CarShape& s = f.shape();
    const float hl = f.halfLength(), hw = f.halfWidth(), h = f.height();
    const LampLayout lamps = LampsOf(f);

    // Bumpers, grille and plates.
    b.UseSubMesh(kBodyTrim);
    for (float end : {1.0f, -1.0f}) {
        const float z = end * hl;
        const float yb = f.Bottom(z), gap = f.Top(z) - yb, w = f.HalfWidth(z);
        const float bumperH = std::max(gap * 0.28f, 0.12f);
        // The box reaches 4 cm past the body's end, so a plate at 4.2 cm lies 2 mm in front of it.
        // A rear plate off the bumper sits 3 mm behind the tail instead.
        const Vector3 bumper(0, yb + bumperH * 0.5f + 0.01f, z - end * 0.07f);
        b.SetColor(kPlastic);
        b.Box(bumper, Vector3(2 * w + 0.03f, bumperH, 0.22f));
        b.SetColor(kPlate);
        // At the back the plate sits between the lamps, unless a spare wheel hangs there.
        const bool onBumper = end > 0 || s.spareWheel;
        const float plateY = onBumper ? bumper.y : yb + gap * 0.47f;
        const float plateZ = onBumper ? z + end * 0.042f : z - 0.003f;
        const Vector3 plate(0, plateY, plateZ);
        const float pw = std::min(0.26f, hw * 0.28f), ph = 0.055f;
        b.Polygon({plate + Vector3(-pw, -ph, 0), plate + Vector3(pw, -ph, 0),
                   plate + Vector3(pw, ph, 0), plate + Vector3(-pw, ph, 0)},
                  Vector3(0, 0, end));
        if (end > 0) {
            b.SetColor(kBlack);
            const Vector3 grille(0, yb + gap * 0.5f, z + 0.003f);
            const float gw = w * 0.34f, gh = gap * 0.13f;
            b.Polygon({grille + Vector3(-gw, -gh, 0), grille + Vector3(gw, -gh, 0),
                       grille + Vector3(gw, gh, 0), grille + Vector3(-gw, gh, 0)},
                      Vector3(0, 0, 1));
        }
    }

    // Exhaust tail pipes under the rear bumper (one on the left, a pair on sports cars).
    b.SetColor(Color(0.22f, 0.22f, 0.23f, 1));
    const float pipeY = f.Bottom(-hl) * 0.75f;
    for (float side : {-1.0f, 1.0f}) {
        // The left side comes first, so leaving the loop drops just the right-hand pipe. Each pipe
        // ends 6 cm behind the tail, 2 cm past the bumper.
        if (side > 0 && !s.spoiler) break;
        b.Cylinder(Vector3(side * hw * 0.55f, pipeY, -hl + 0.25f), Vector3(0, 0, -0.31f), 0.035f,
                   8);
    }

    // Headlamps.
    b.UseSubMesh(kBodyLamps);
    b.SetColor(Color::white());
    for (float side : {-1.0f, 1.0f})
        Lens(b, Vector3(side * lamps.frontX, lamps.frontY, lamps.frontZ), lamps.frontHalfWidth,
             lamps.frontHalfHeight, 1, s.roundLamps);

    // Mirrors, just behind the windscreen's foot.
    const float belt = f.Top(f.Z((s.cabinFrontFoot + s.cabinRearFoot) * 0.5f));
    // Bodies with regularly spaced pillars get no mirrors.
    if (s.pillarSpacing <= 0) {
        b.UseSubMesh(kBodyPaint);
        const float xb = std::min(s.cabinFootWidth * hw, f.HalfWidth(f.Z(s.cabinFrontFoot)));
        // No wider than a hand past the body, or they would reach into the next lane.
        const float x = std::min(xb + 0.06f, hw + 0.03f);
        for (float side : {-1.0f, 1.0f})
            b.Box(Vector3(side * x, belt + 0.1f, f.Z(s.cabinFrontFoot) - 0.16f),
                  Vector3(0.1f, 0.09f, 0.05f));
    }

    const float r = f.wheelRadius();
    if (s.fenderFlares) {
        // Black arcs over each arch, standing out from the body's side.
        b.UseSubMesh(kBodyTrim);
        b.SetColor(kPlastic);
        const float arc = r * kArchGrowth + 0.03f;
        for (const Vector3& wheel : f.WheelCentres()) {
            const float side = wheel.x < 0 ? -1.0f : 1.0f;
            const Vector3 centre(side * (hw + 0.005f), r, wheel.z);
            for (int i = 0; i < 6; ++i) {
                // Six pieces centred from 27 to 153 degrees, 25.2 degrees apart. Each is half the
                // arc's radius long against a step of about 0.44 of it, so neighbours overlap
                // without gaps.
                const float theta = Mathf::PI * (0.08f + 0.84f * (i + 0.5f) / 6);
                const Vector3 at = centre + Vector3(0, std::sin(theta), std::cos(theta)) * arc;
                // The tilt lays each box along the arc: at the top, 90 degrees, it is 0 and the
                // box lies level.
                b.SetTransform(Placement(at, Vector3(90 - theta * Mathf::Rad2Deg, 0, 0)));
                b.Box(Vector3(0, 0, 0), Vector3(0.08f, 0.06f, arc * 0.5f));
            }
        }
        // Without this the parts built below would be moved and tilted like the last flare piece.
        b.ResetTransform();
    }
    if (s.spoiler) {
        const float deck = f.Top(-0.9f * hl);
        b.UseSubMesh(kBodyTrim);
        b.SetColor(kPlastic);
        for (float side : {-1.0f, 1.0f})
            b.Box(Vector3(side * hw * 0.55f, deck + 0.08f, -0.88f * hl),
                  Vector3(0.04f, 0.16f, 0.1f));
        b.UseSubMesh(kBodyPaint);
        b.SetColor(Color::white());
        // The blade's underside lies about 7 mm below the tops of the posts, so no gap shows.
        b.Box(Vector3(0, deck + 0.17f, -0.9f * hl), Vector3(2 * hw * 0.9f, 0.035f, 0.3f));
    }
    if (s.spareWheel) {
        const float y = belt + 0.02f, radius = r * 0.95f;
        b.UseSubMesh(kBodyTrim);
        b.SetColor(kTyreRubber);
        b.Cylinder(Vector3(0, y, -hl - 0.005f), Vector3(0, 0, -0.22f), radius, 14);
        b.UseSubMesh(kBodyPaint);
        b.SetColor(Color::white());
        // Starts 5 mm inside the tyre and ends 2.5 cm behind it, so the cover shows as a raised
        // painted disc.
        b.Cylinder(Vector3(0, y, -hl - 0.22f), Vector3(0, 0, -0.03f), radius * 0.72f, 14);
    }
    const float roof = s.roof * h;
    const float xt = std::min(s.cabinRoofWidth * hw, s.cabinFootWidth * hw);
    if (s.roofRack) {
        b.UseSubMesh(kBodyTrim);
        b.SetColor(kPlastic);
        const float z1 = f.Z(s.cabinFrontRoof), z2 = f.Z(s.cabinRearRoof);
        const float len = (z1 - z2) * 0.9f, mid = (z1 + z2) * 0.5f;
        for (float side : {-1.0f, 1.0f})
            b.Box(Vector3(side * xt * 0.85f, roof + 0.035f, mid), Vector3(0.05f, 0.05f, len));
        // The cross bars are 1.7 xt wide because the rails stand at 0.85 xt on either side, so
        // each bar ends over the rails.
        for (float t : {-0.35f, 0.0f, 0.35f})
            b.Box(Vector3(0, roof + 0.05f, mid + t * len), Vector3(xt * 1.7f, 0.03f, 0.04f));
    }
    if (s.pickupBed) {
        // The walls rise from the body's top at the tail to the rail height, so a pickup's top
        // line must be lower than 0.64 of the height there, or the boxes get a negative size.
        const float bedFront = f.Z(s.cabinRearFoot) - 0.02f, floor = f.Top(-hl), rail = 0.64f * h;
        const float len = bedFront + hl;
        b.UseSubMesh(kBodyPaint);
        b.SetColor(Color::white());
        for (float side : {-1.0f, 1.0f})
            b.Box(
                Vector3(side * (f.HalfWidth(-hl) - 0.04f), (floor + rail) * 0.5f, -hl + len * 0.5f),
                Vector3(0.08f, rail - floor, len));
        // The tailgate is 16 cm narrower than the body, fitting exactly between the two 8 cm side
        // walls.
        b.Box(Vector3(0, (floor + rail) * 0.5f, -hl + 0.04f),
              Vector3(2 * f.HalfWidth(-hl) - 0.16f, rail - floor, 0.08f));
        // Roll bar behind the cab and a light bar on its roof.
        b.UseSubMesh(kBodyTrim);
        b.SetColor(kBlack);
        const float barZ = bedFront - 0.22f, barTop = roof * 0.97f, barX = hw - 0.18f;
        for (float side : {-1.0f, 1.0f})
            b.Cylinder(Vector3(side * barX, floor, barZ), Vector3(0, barTop - floor, 0), 0.045f, 8);
        b.Cylinder(Vector3(-barX, barTop, barZ), Vector3(2 * barX, 0, 0), 0.045f, 8);
        const float z1 = f.Z(s.cabinFrontRoof);
        b.Box(Vector3(0, roof + 0.05f, z1 - 0.12f), Vector3(xt * 1.6f, 0.08f, 0.12f));
        b.UseSubMesh(kBodyLamps);
        b.SetColor(Color::white());
        for (int i = 0; i < 4; ++i) {
            // Gives centres at -0.6, -0.2, 0.2 and 0.6 of xt. With a half width of 0.14 the outer
            // lenses end at 0.74, inside the bar's 0.8, and their faces stand 1 mm in front of it.
            const float x = xt * 0.8f * (-0.75f + 0.5f * i);
            Lens(b, Vector3(x, roof + 0.05f, z1 - 0.059f), xt * 0.14f, 0.028f, 1, true);
        }
    }
}

// Sets neither sub-mesh nor colour, so the caller must choose both first; the same goes for
// BuildIndicators. A lamp strip reaches as far out as the two separate lamps would.
void BuildBrakeLights(MeshBuilder& b, const CarFrame& f) {
    const LampLayout l = LampsOf(f);
    if (f.shape().lampStrip) {
        Lens(b, Vector3(0, l.rearY, l.rearZ), l.rearX + l.rearHalfWidth, 0.035f, -1, false);
        return;
    }
    for (float side : {-1.0f, 1.0f})
        Lens(b, Vector3(side * l.rearX, l.rearY, l.rearZ), l.rearHalfWidth, l.rearHalfHeight, -1,
             false);
}

void BuildIndicators(MeshBuilder& b, const CarFrame& f, float side) {
    const LampLayout l = LampsOf(f);
    const float hl = f.halfLength();
    const float frontEdge = f.HalfWidth(hl) - 0.06f;
    // The indicator sits 3.5 cm outside the headlamp, but on a narrow nose it is held back so that
    // it ends 6 cm before the body's edge. For a half width of 0.85 that is 0.7465 against a limit
    // of 0.75, so the first holds.
    const float fx = std::min(l.frontX + l.frontHalfWidth + 0.075f, frontEdge - 0.04f);
    Lens(b, Vector3(side * fx, l.frontY, l.frontZ), 0.04f, l.frontHalfHeight * 0.7f, 1, false);
    // With a half height of 3 cm, this leaves 2 cm between the brake lamp and the indicator below
    // it.
    const float ry = l.rearY - l.rearHalfHeight - 0.05f;
    Lens(b, Vector3(side * l.rearX, ry, l.rearZ), l.rearHalfWidth * 0.7f, 0.03f, -1, false);
}

} // namespace Assets
