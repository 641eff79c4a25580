/*
 * Collects vertices and per-submesh triangle lists in memory and turns them into a Mesh at the
 * end. The larger shapes break down into quads, triangles and polygons, which add corners through
 * Vertex and indices through Emit. Vertex applies the transform, normal matrix and colour current
 * at that moment, so these must be set before the shape they are meant for. Emit settles the
 * winding from transformed positions, which is why callers may list corners in either direction
 * around a face. Build copies the result out and leaves the builder as it was.
 */
#include "scene/assets/mesh_builder.hpp"

#include "scene/assets/noise.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace Assets {

namespace {
// A vector too short to have a direction becomes straight up, so degenerate faces do not put NaN
// into the mesh.
Vector3 SafeNormalize(Vector3 v) {
    float len = glm::length(v);
    return len > 1e-12f ? v / len : Vector3(0, 1, 0);
}
} // namespace

// A point is scaled first, then rotated, then moved: with scale 2 and position (5, 0, 0), the
// point (1, 0, 0) lands at 7, not at 12.
Matrix4x4 Placement(Vector3 position, Vector3 euler, Vector3 scale) {
    Matrix4x4 m = glm::translate(Matrix4x4(1.0f), position);
    m = m * glm::mat4_cast(Quat::Euler(euler));
    return glm::scale(m, scale);
}

// There is at least one list even for a count of 0 or less; UseSubMesh and Emit rely on that.
MeshBuilder::MeshBuilder(int subMeshCount)
    : m_lists(static_cast<size_t>(std::max(subMeshCount, 1))) {}

// Out-of-range slots go to the nearest one: with three submeshes, 5 selects 2 and -1 selects 0.
void MeshBuilder::UseSubMesh(int index) {
    m_subMesh = std::clamp(index, 0, static_cast<int>(m_lists.size()) - 1);
}

void MeshBuilder::SetTransform(const Matrix4x4& m) {
    m_transform = m;
    // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
    // turns (1, 1, 0) into (0.5, 1, 0) before it is normalized. The matrix must be invertible, so
    // no axis may have scale 0.
    m_normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
}

// The one place that appends to the four vertex arrays, which keeps them equally long. Corners are
// not merged between faces, so neighbours can have different normals, colours and uv.
std::uint32_t MeshBuilder::Vertex(Vector3 p, Vector3 n, Vector2 uv) {
    m_vertices.push_back(Vector3(m_transform * Vector4(p, 1.0f)));
    m_normals.push_back(SafeNormalize(m_normalMatrix * n));
    m_uv.push_back(uv);
    m_colors.push_back(m_color);
    return static_cast<std::uint32_t>(m_vertices.size() - 1);
}

// `towards` is already in the output frame. Front faces satisfy cross(b - a, c - a) . n > 0.
void MeshBuilder::Emit(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vector3 towards) {
    // Testing the transformed corners catches mirroring, which reverses the winding. Swapping the
    // last two corners turns the face over; a face with no area keeps its given order.
    const Vector3 face = glm::cross(m_vertices[b] - m_vertices[a], m_vertices[c] - m_vertices[a]);
    auto& list = m_lists[static_cast<size_t>(m_subMesh)];
    if (glm::dot(face, towards) >= 0)
        list.insert(list.end(), {a, b, c});
    else
        list.insert(list.end(), {a, c, b});
}

void MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 towards,
                           std::array<Vector2, 3> uv) {
    Vector3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, towards) < 0) n = -n;
    const std::uint32_t i = Vertex(a, n, uv[0]), j = Vertex(b, n, uv[1]), k = Vertex(c, n, uv[2]);
    // The stored normal is passed rather than `towards`, because Emit works after the transform
    // and `towards` is still in the caller's frame.
    Emit(i, j, k, m_normals[i]);
}

// Corners must run around the outline, not zigzag, or the diagonals used here would be edges.
void MeshBuilder::Quad(const std::array<Vector3, 4>& p, Vector3 towards,
                       std::array<Vector2, 4> uv) {
    // The normal of the whole quad, from its diagonals, so slightly bent quads shade as one.
    Vector3 n = glm::cross(p[2] - p[0], p[3] - p[1]);
    if (glm::dot(n, towards) < 0) n = -n;
    SmoothQuad(p, {n, n, n, n}, uv);
}

void MeshBuilder::SmoothQuad(const std::array<Vector3, 4>& p, const std::array<Vector3, 4>& n,
                             std::array<Vector2, 4> uv) {
    std::uint32_t idx[4];
    for (int i = 0; i < 4; ++i)
        idx[i] = Vertex(p[i], n[i], uv[i]);
    // Both halves are judged by the same summed normal, so they face the same side even when the
    // quad is bent.
    const Vector3 front =
        m_normals[idx[0]] + m_normals[idx[1]] + m_normals[idx[2]] + m_normals[idx[3]];
    Emit(idx[0], idx[1], idx[2], front);
    Emit(idx[0], idx[2], idx[3], front);
}

void MeshBuilder::Polygon(const std::vector<Vector3>& corners, Vector3 towards) {
    if (corners.size() < 3) return;
    Vector3 n(0, 0, 0);
    // The cross products of the fan add up to a normal weighted by area, so a few corners in a
    // line do not spoil it. The same fan from corner 0 makes the triangles, which is why the
    // outline must be convex: six corners give four triangles.
    for (size_t i = 1; i + 1 < corners.size(); ++i)
        n += glm::cross(corners[i] - corners[0], corners[i + 1] - corners[0]);
    if (glm::dot(n, towards) < 0) n = -n;
    std::vector<std::uint32_t> idx;
    for (const Vector3& c : corners)
        idx.push_back(Vertex(c, n, Vector2(0, 0)));
    for (size_t i = 1; i + 1 < idx.size(); ++i)
        Emit(idx[0], idx[i], idx[i + 1], m_normals[idx[0]]);
}

void MeshBuilder::Box(Vector3 center, Vector3 size) {
    const Vector3 h = size * 0.5f;
    const std::array<Vector2, 4> uv = {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)};
    for (int axis = 0; axis < 3; ++axis) {
        // The other two axes in cyclic order span the face. Both sides list their corners alike
        // and Quad turns the one that would face inward.
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float side : {-1.0f, 1.0f}) {
            Vector3 n(0, 0, 0), du(0, 0, 0), dv(0, 0, 0);
            n[axis] = side;
            du[u] = h[u];
            dv[v] = h[v];
            const Vector3 c = center + n * h[axis];
            Quad({c - du - dv, c + du - dv, c + du + dv, c - du + dv}, n, uv);
        }
    }
}

void MeshBuilder::Cylinder(Vector3 base, Vector3 axis, float radius, int sides, bool smooth,
                           bool caps) {
    sides = std::max(sides, 3);
    const Vector3 dir = SafeNormalize(axis);
    // The helper must not be parallel to the axis, or the cross product would vanish; for a steep
    // axis x replaces y.
    const Vector3 helper = std::fabs(dir.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
    const Vector3 e1 = glm::normalize(glm::cross(helper, dir));
    const Vector3 e2 = glm::cross(dir, e1);
    const Vector3 top = base + axis;
    auto radial = [&](float a) { return e1 * std::cos(a) + e2 * std::sin(a); };
    const float step = 2.0f * Mathf::PI / static_cast<float>(sides);
    std::vector<Vector3> bottomRing, topRing;
    for (int i = 0; i < sides; ++i) {
        const float a0 = step * static_cast<float>(i), a1 = a0 + step;
        const Vector3 r0 = radial(a0), r1 = radial(a1);
        const std::array<Vector3, 4> p = {base + r0 * radius, base + r1 * radius, top + r1 * radius,
                                          top + r0 * radius};
        // The last side ends at u = 1 instead of returning to 0, which works because each side has
        // its own corners. With six sides it runs from 5/6 to 1.
        const float u0 = static_cast<float>(i) / sides, u1 = static_cast<float>(i + 1) / sides;
        const std::array<Vector2, 4> uv = {Vector2(u0, 0), Vector2(u1, 0), Vector2(u1, 1),
                                           Vector2(u0, 1)};
        if (smooth)
            SmoothQuad(p, {r0, r1, r1, r0}, uv);
        else
            Quad(p, radial(a0 + step * 0.5f), uv);
        bottomRing.push_back(base + r0 * radius);
        topRing.push_back(top + r0 * radius);
    }
    if (!caps) return;
    // Caps add their own corners, so the rim keeps a hard edge even with smooth sides.
    Polygon(bottomRing, -axis);
    Polygon(topRing, axis);
}

void MeshBuilder::Frustum(Vector3 base, Vector3 axis, float r0, float r1, int sides, bool caps) {
    sides = std::max(sides, 3);
    const Vector3 dir = SafeNormalize(axis);
    const Vector3 helper = std::fabs(dir.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
    const Vector3 e1 = glm::normalize(glm::cross(helper, dir));
    const Vector3 e2 = glm::cross(dir, e1);
    const Vector3 top = base + axis;
    const float step = 2.0f * Mathf::PI / static_cast<float>(sides);
    std::vector<Vector3> bottomRing;
    for (int i = 0; i < sides; ++i) {
        const float a0 = step * static_cast<float>(i), a1 = a0 + step;
        const Vector3 d0 = e1 * std::cos(a0) + e2 * std::sin(a0);
        const Vector3 d1 = e1 * std::cos(a1) + e2 * std::sin(a1);
        const Vector3 out = e1 * std::cos(a0 + step * 0.5f) + e2 * std::sin(a0 + step * 0.5f);
        // A tip gets triangles, since a quad there would have two corners in one place. `out` only
        // picks the front side; the slanted normal comes from the corners.
        if (r1 <= 1e-5f)
            Triangle(base + d0 * r0, base + d1 * r0, top, out);
        else
            Quad({base + d0 * r0, base + d1 * r0, top + d1 * r1, top + d0 * r1}, out);
        bottomRing.push_back(base + d0 * r0);
    }
    if (!caps) return;
    Polygon(bottomRing, -axis);
    if (r1 > 1e-5f) {
        std::vector<Vector3> topRing;
        for (int i = 0; i < sides; ++i) {
            const float a = step * static_cast<float>(i);
            topRing.push_back(top + (e1 * std::cos(a) + e2 * std::sin(a)) * r1);
        }
        Polygon(topRing, axis);
    }
}

void MeshBuilder::Blob(Vector3 center, Vector3 radii, int rings, int segments, float jitter,
                       std::uint32_t seed) {
    // Fewer than two rings would leave only the poles, and fewer than three segments no volume.
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    // Corners on a latitude-longitude grid; the poles are shared by their whole ring.
    std::vector<std::vector<Vector3>> grid(static_cast<size_t>(rings + 1));
    for (int r = 0; r <= rings; ++r) {
        const float lat = Mathf::PI * (static_cast<float>(r) / rings - 0.5f);
        for (int s = 0; s < segments; ++s) {
            const float lon = 2.0f * Mathf::PI * static_cast<float>(s) / segments;
            // All copies of a pole hash as segment 0, so they get the same jitter and the end does
            // not tear open.
            const bool pole = r == 0 || r == rings;
            const float k =
                1.0f + jitter * (2.0f * Hash01(pole ? 0u : static_cast<std::uint32_t>(s),
                                               static_cast<std::uint32_t>(r), seed) -
                                 1.0f);
            const Vector3 unit(std::cos(lat) * std::cos(lon), std::sin(lat),
                               std::cos(lat) * std::sin(lon));
            grid[static_cast<size_t>(r)].push_back(center + unit * radii * k);
        }
    }
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // The last segment joins back to the first, which closes the seam without a duplicate
            // column.
            const int s1 = (s + 1) % segments;
            const Vector3 a = grid[r][s], b = grid[r][s1], c = grid[r + 1][s1], d = grid[r + 1][s];
            const Vector3 out = (a + b + c + d) * 0.25f - center;
            // In the bottom row a and b are both the pole, in the top row c and d are, so one
            // triangle does. Four rings of six segments give 6 + 24 + 6 = 36 triangles.
            if (r == 0)
                Triangle(a, c, d, out);
            else if (r == rings - 1)
                Triangle(a, b, c, out);
            else
                Quad({a, b, c, d}, out);
        }
    }
}

// May be called again after adding more faces. Submeshes without faces are passed on too, so
// material slots keep their numbers.
std::shared_ptr<Mesh> MeshBuilder::Build(const std::string& name) const {
    auto mesh = std::make_shared<Mesh>();
    mesh->setName(name);
    mesh->SetVertices(m_vertices);
    mesh->SetNormals(m_normals);
    mesh->SetUVs(m_uv);
    mesh->SetColors(m_colors);
    mesh->SetSubMeshes(m_lists);
    mesh->RecalculateBounds();
    return mesh;
}

} // namespace Assets
