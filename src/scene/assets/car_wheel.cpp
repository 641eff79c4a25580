// Wheels, headlight beams and skid marks of the car models.
#include "scene/assets/car_models.hpp"
#include "scene/assets/mesh_builder.hpp"

#include <array>
#include <cmath>
#include <vector>

namespace Assets {

namespace {
// Shared by the tyre, the dish and the lip, so their corners fall at the same angles, 18 degrees
// apart.
constexpr int kTyreSegments = 20;

struct RimStyle {
    int spokes;
    float spokeWidth; // share of the space between spokes
    bool twin;
};
constexpr std::array<RimStyle, 8> kRimStyles = {{
    {5, 0.42f, false},
    {6, 0.3f, false},
    {5, 0.3f, true},
    {10, 0.35f, false},
    {8, 0.22f, false},
    {7, 0.45f, false},
    {4, 0.55f, false},
    {12, 0.3f, false},
}};

// Angle 0 points along +z and a quarter turn points up +y; the axle is x.
Vector3 OnWheel(float axial, float radius, float angle) {
    return Vector3(axial, radius * std::sin(angle), radius * std::cos(angle));
}

// A box whose local y points out from the axle at `angle`, centred at `radius`.
void RadialBox(MeshBuilder& b, float axial, float radius, float angle, Vector3 size) {
    // Turning by 90 degrees minus the angle brings local y onto the outward direction: at angle 0
    // it swings to +z, at 90 degrees it stays upright. The transform is reset afterwards because
    // the other wheel parts are given in plain wheel coordinates.
    b.SetTransform(
        Placement(OnWheel(axial, radius, angle), Vector3(90 - angle * Mathf::Rad2Deg, 0, 0)));
    b.Box(Vector3(0, 0, 0), size);
    b.ResetTransform();
}

void Tyre(MeshBuilder& b, float r, float w, float rim, bool knobbly) {
    // The wall point is where the tyre is widest, about a third of the way from rim to tread: for
    // r = 0.34 and rim = 0.2176 it lies at 0.26.
    const float hw = w * 0.5f, wall = rim + 0.35f * (r - rim);
    // The tyre's section from the inner bead over the tread to the outer bead: (axial, radius).
    const std::array<Vector2, 8> profile = {
        Vector2(hw * 0.9f, rim), Vector2(hw, wall),       Vector2(hw * 0.97f, r - 0.045f),
        Vector2(hw * 0.8f, r),   Vector2(-hw * 0.8f, r),  Vector2(-hw * 0.97f, r - 0.045f),
        Vector2(-hw, wall),      Vector2(-hw * 0.9f, rim)};
    // A point inside the section, used to tell outward from inward when the normals are chosen.
    const Vector2 core(0, (r + rim) * 0.5f);
    std::array<Vector2, profile.size()> normals;
    for (size_t i = 0; i < profile.size(); ++i) {
        // The direction from the previous point to the next one smooths the normal across the
        // corner. At the two beads the index is clamped, so the single neighbouring edge decides.
        const Vector2 t =
            profile[std::min(i + 1, profile.size() - 1)] - profile[i == 0 ? 0 : i - 1];
        Vector2 n = glm::normalize(Vector2(-t.y, t.x));
        // A perpendicular can point either way; flipping it away from the core makes the result
        // independent of the order of the profile.
        if (glm::dot(n, profile[i] - core) < 0) n = -n;
        normals[i] = n;
    }
    const float step = 2 * Mathf::PI / kTyreSegments;
    // The section is left open between the two beads, so the last point is not joined to the
    // first.
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        for (int s = 0; s < kTyreSegments; ++s) {
            const float a0 = s * step, a1 = a0 + step;
            // A normal holds (axial, radial) parts just as a profile point does, so OnWheel swings
            // it round the axle and keeps its length.
            auto n3 = [&](size_t k, float a) { return OnWheel(normals[k].x, normals[k].y, a); };
            b.SmoothQuad({OnWheel(profile[i].x, profile[i].y, a0),
                          OnWheel(profile[i].x, profile[i].y, a1),
                          OnWheel(profile[i + 1].x, profile[i + 1].y, a1),
                          OnWheel(profile[i + 1].x, profile[i + 1].y, a0)},
                         {n3(i, a0), n3(i, a1), n3(i + 1, a1), n3(i + 1, a0)});
        }
    }
    if (!knobbly) return;
    constexpr int kBlocks = 16;
    for (int row = 0; row < 2; ++row) {
        const float axial = (row == 0 ? -1 : 1) * hw * 0.42f;
        for (int k = 0; k < kBlocks; ++k) {
            // The second row is shifted by half a block, 11.25 degrees, so the blocks alternate
            // across the tread.
            const float angle = (k + 0.5f * row) * 2 * Mathf::PI / kBlocks;
            // Each block is 4 cm deep and centred 6 mm above the tread, so it reaches from 14 mm
            // below to 26 mm above. The buried part keeps its base hidden where the tyre's flat
            // facets dip under the true circle. Half the pitch is block, half is groove.
            RadialBox(b, axial, r + 0.006f, angle,
                      Vector3(hw * 0.7f, 0.04f, 2 * Mathf::PI * r / kBlocks * 0.5f));
        }
    }
}

// The rim's face on the outer (-x) side: a dark dish, spokes, a lip and a hub.
void Rim(MeshBuilder& b, float w, float rim, int style) {
    const RimStyle rs = kRimStyles[static_cast<size_t>(((style % 8) + 8) % 8)];
    const float hw = w * 0.5f;
    const float hub = rim * 0.24f;
    std::vector<Vector3> dish;
    for (int s = 0; s < kTyreSegments; ++s)
        dish.push_back(OnWheel(-hw * 0.35f, rim * 0.98f, s * 2 * Mathf::PI / kTyreSegments));
    // Vertex colour darkens the dish, which lies deeper than the spokes and shows between them.
    // White is restored for the parts that should show the plain rim finish.
    b.SetColor(Color(0.16f, 0.16f, 0.17f, 1));
    b.Polygon(dish, Vector3(-1, 0, 0));
    b.SetColor(Color::white());
    const float step = 2 * Mathf::PI / kTyreSegments;
    for (int s = 0; s < kTyreSegments; ++s) {
        const float a0 = s * step, a1 = a0 + step, x = -hw * 0.93f;
        b.Quad({OnWheel(x, rim * 0.88f, a0), OnWheel(x, rim * 0.88f, a1), OnWheel(x, rim, a1),
                OnWheel(x, rim, a0)},
               Vector3(-1, 0, 0));
        // The lip's rounded edge meeting the tyre.
        b.Quad({OnWheel(x, rim, a0), OnWheel(x, rim, a1), OnWheel(-hw * 0.6f, rim, a1),
                OnWheel(-hw * 0.6f, rim, a0)},
               OnWheel(0, 1, a0 + step * 0.5f));
    }
    // The spokes run from the hub to 0.9 of the rim, slightly past the lip's inner edge at 0.88,
    // so no gap opens between them.
    const float length = rim * 0.9f - hub, mid = (rim * 0.9f + hub) * 0.5f;
    // The space is measured halfway along the spoke. For a rim of 0.2176 with five spokes it is
    // about 0.156 m, and a share of 0.42 makes each spoke 6.5 cm wide.
    const float gap = 2 * Mathf::PI * mid / rs.spokes;
    for (int k = 0; k < rs.spokes; ++k) {
        const float angle = k * 2 * Mathf::PI / rs.spokes;
        if (rs.twin) {
            // Each twin spoke is two bars of half the width, set 0.09 radians, about 5 degrees, to
            // either side of the spoke's angle.
            for (float d : {-0.09f, 0.09f})
                RadialBox(b, -hw * 0.72f, mid, angle + d,
                          Vector3(0.035f, length, gap * rs.spokeWidth * 0.5f));
        } else {
            RadialBox(b, -hw * 0.72f, mid, angle, Vector3(0.035f, length, gap * rs.spokeWidth));
        }
    }
    b.Cylinder(Vector3(-hw * 0.6f, 0, 0), Vector3(-hw * 0.32f, 0, 0), hub, 12);
    b.SetColor(Color(0.2f, 0.2f, 0.22f, 1));
    std::vector<Vector3> cap;
    for (int s = 0; s < 8; ++s)
        cap.push_back(OnWheel(-hw * 0.925f, hub * 0.45f, s * Mathf::PI / 4));
    b.Polygon(cap, Vector3(-1, 0, 0));
}
} // namespace

std::shared_ptr<Mesh> MakeWheelMesh(float radius, float width, int style, bool knobbly) {
    // The minimums are applied before the rim is derived, so tyre and rim are built from the same
    // corrected numbers. Knobbly tyres get a smaller rim and so a taller sidewall.
    radius = std::max(radius, 0.1f);
    width = std::max(width, 0.06f);
    const float rim = radius * (knobbly ? 0.56f : 0.64f);
    MeshBuilder b(kWheelSlotCount);
    b.UseSubMesh(kWheelTyre);
    Tyre(b, radius, width, rim, knobbly);
    b.UseSubMesh(kWheelRim);
    Rim(b, width, rim, style);
    return b.Build("Wheel");
}

std::shared_ptr<Mesh> MakeSkidMarkMesh(float width, float heightAboveGround) {
    MeshBuilder b;
    // The object's own height is taken off again: at 0.1 up the strip sits at -0.09, which is 1 cm
    // over the ground, enough to keep it from flickering against the road.
    const float y = 0.01f - heightAboveGround, hw = width * 0.5f;
    // The texture's u runs along the mark, from 0 at the origin to 1 at the far end, and v runs
    // across it.
    b.Quad({Vector3(-hw, y, 0), Vector3(hw, y, 0), Vector3(hw, y, -1), Vector3(-hw, y, -1)},
           Vector3(0, 1, 0), {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
    return b.Build("SkidMark");
}

std::shared_ptr<Mesh> MakeHeadlightBeam(float lampHeight) {
    constexpr float kLength = 9.0f;
    const Vector2 nearHalf(0.09f, 0.05f), farHalf(1.3f, 0.4f);
    // The centre line sinks by this much over the full length, ending 0.1 above the road: a lamp
    // at 0.7 drops 0.6. A lamp lower than 0.1 gets a level beam instead of a rising one.
    const float drop = std::max(lampHeight - 0.1f, 0.0f);
    // Three rings along the beam: dim at the lamp so no hard spot shows on the bonnet,
    // brightest a little ahead, gone at the far end.
    struct Ring {
        float z, alpha;
    };
    const std::array<Ring, 3> rings = {{{0.0f, 0.35f}, {1.5f, 0.8f}, {kLength, 0.0f}}};
    auto corner = [&](const Ring& r, Vector2 s) {
        // Width and drop both grow linearly with distance. The ring at 1.5 m has t = 1/6, so its
        // half width is 0.09 + 1.21 / 6 = 0.29.
        const float t = r.z / kLength;
        const Vector2 half = nearHalf + (farHalf - nearHalf) * t;
        return Vector3(s.x * half.x, s.y * half.y - drop * t, r.z);
    };
    const std::array<Vector2, 4> around = {Vector2(-1, -1), Vector2(1, -1), Vector2(1, 1),
                                           Vector2(-1, 1)};
    MeshBuilder b;
    for (size_t k = 0; k + 1 < rings.size(); ++k) {
        // The point on the centre line midway between the two rings. Subtracting it from a quad's
        // centre gives a direction pointing out of the beam.
        const Vector3 axis((0), -drop * (rings[k].z + rings[k + 1].z) * 0.5f / kLength,
                           (rings[k].z + rings[k + 1].z) * 0.5f);
        for (size_t i = 0; i < around.size(); ++i) {
            const Vector2 s0 = around[i], s1 = around[(i + 1) % around.size()];
            const std::array<Vector3, 4> p = {corner(rings[k], s0), corner(rings[k], s1),
                                              corner(rings[k + 1], s1), corner(rings[k + 1], s0)};
            b.Quad(p, (p[0] + p[1] + p[2] + p[3]) * 0.25f - axis);
        }
    }
    auto mesh = b.Build("HeadlightBeam");
    // The fade rides on the vertex colours' alpha, which the additive shader scales by.
    std::vector<Color> colors = mesh->colors();
    const auto& vertices = mesh->vertices();
    // Each vertex is matched to its ring by z, so the rings must stay further apart than the
    // tolerance. Only alpha is replaced, and it blends between rings.
    for (size_t i = 0; i < vertices.size(); ++i)
        for (const Ring& r : rings)
            if (std::fabs(vertices[i].z - r.z) < 1e-4f) colors[i].a = r.alpha;
    mesh->SetColors(std::move(colors));
    return mesh;
}

} // namespace Assets
