/*
 * Holds triangle geometry as parallel vertex arrays plus one flat index list, which submeshes
 * slice into ranges. Setters move the caller's data in without comparing array lengths, so streams
 * can be set in whatever order suits the caller and the mesh may be inconsistent in between;
 * IsValid tests the finished result. Normals and bounds do not follow the vertices by themselves:
 * call RecalculateNormals after the vertices and indices are set, and RecalculateBounds after the
 * vertices. Mutations end in Changed, which gives the mesh a new version.
 */
#include "platform/render/mesh.hpp"

void Mesh::Changed() {
    m_version.Bump();
}

void Mesh::SetVertices(std::vector<Vector3> v) {
    m_vertices = std::move(v);
    Changed();
}

void Mesh::SetNormals(std::vector<Vector3> n) {
    m_normals = std::move(n);
    Changed();
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
    m_uv = std::move(uv);
    Changed();
}

void Mesh::SetColors(std::vector<Color> c) {
    m_colors = std::move(c);
    Changed();
}

void Mesh::SetTriangles(std::vector<std::uint32_t> indices) {
    m_indices = std::move(indices);
    m_subMeshes = {SubMesh{0, static_cast<std::uint32_t>(m_indices.size())}};
    Changed();
}

void Mesh::SetSubMeshes(const std::vector<std::vector<std::uint32_t>>& lists) {
    m_indices.clear();
    m_subMeshes.clear();
    for (const auto& list : lists) {
        // The start is read before the append, so it is the running total: lists of 6 and 3
        // indices become {0, 6} and {6, 3}. An empty list still takes a slot, which keeps later
        // submeshes lined up with their materials.
        m_subMeshes.push_back(SubMesh{static_cast<std::uint32_t>(m_indices.size()),
                                      static_cast<std::uint32_t>(list.size())});
        m_indices.insert(m_indices.end(), list.begin(), list.end());
    }
    Changed();
}

Mesh::SubMesh Mesh::GetSubMesh(int index) const {
    if (index < 0 || index >= subMeshCount()) return {};
    return m_subMeshes[static_cast<std::size_t>(index)];
}

std::vector<std::uint32_t> Mesh::GetTriangles(int subMesh) const {
    SubMesh s = GetSubMesh(subMesh);
    // An out-of-range submesh arrives as {0, 0}, so both iterators equal begin() and the result is
    // empty.
    auto first = m_indices.begin() + s.indexStart;
    return {first, first + s.indexCount};
}

void Mesh::Clear() {
    m_vertices.clear();
    m_normals.clear();
    m_uv.clear();
    m_colors.clear();
    m_indices.clear();
    m_subMeshes.clear();
    m_bounds = Bounds();
    Changed();
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> sum(m_vertices.size(), Vector3(0, 0, 0));
    std::size_t n = m_vertices.size();
    // Adding 2 to i, not subtracting it from the unsigned size, keeps an empty list from wrapping;
    // leftover indices at the end are ignored.
    for (std::size_t i = 0; i + 2 < m_indices.size(); i += 3) {
        std::uint32_t a = m_indices[i], b = m_indices[i + 1], c = m_indices[i + 2];
        if (a >= n || b >= n || c >= n) continue;
        // Twice the area, pointing out of the clockwise front face.
        Vector3 face = glm::cross(m_vertices[b] - m_vertices[a], m_vertices[c] - m_vertices[a]);
        sum[a] += face;
        sum[b] += face;
        sum[c] += face;
    }
    for (Vector3& v : sum) {
        // A vertex with no faces, or whose faces cancel out, gets a zero normal here instead of
        // NaN from dividing by zero.
        float len = glm::length(v);
        v = len > 1e-20f ? v / len : Vector3(0, 0, 0);
    }
    m_normals = std::move(sum);
    Changed();
}

void Mesh::RecalculateBounds() {
    if (m_vertices.empty()) {
        m_bounds = Bounds();
    } else {
        // Starting from a real vertex keeps the origin out of the box: x values 2 to 6 give centre
        // 4 and size 4.
        Vector3 lo = m_vertices.front(), hi = m_vertices.front();
        for (const Vector3& v : m_vertices) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        m_bounds = Bounds((lo + hi) * 0.5f, hi - lo);
    }
    Changed();
}

void Mesh::setBounds(const Bounds& b) {
    m_bounds = b;
    Changed();
}

bool Mesh::IsValid() const {
    std::size_t n = m_vertices.size();
    if (m_indices.size() % 3 != 0) return false;
    for (std::uint32_t i : m_indices)
        if (i >= n) return false;
    for (const SubMesh& s : m_subMeshes)
        if (s.indexStart % 3 != 0 || s.indexCount % 3 != 0 ||
            std::size_t{s.indexStart} + s.indexCount > m_indices.size())
            return false;
    auto fits = [n](std::size_t size) { return size == 0 || size == n; };
    return fits(m_normals.size()) && fits(m_uv.size()) && fits(m_colors.size());
}
