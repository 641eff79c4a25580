// Triangle meshes on the CPU side. Front faces wind clockwise seen from the front (the
// engine's left-handed convention), which is also the direction RecalculateNormals uses.
#pragma once

#include "platform/math.hpp"
#include "platform/physics/bounds.hpp"
#include "platform/render/version_counter.hpp"
#include "platform/scene/object.hpp"

#include <cstdint>
#include <vector>

class Mesh : public Object {
public:
    // A run of the index list drawn with one material.
    struct SubMesh {
        std::uint32_t indexStart = 0;
        std::uint32_t indexCount = 0;
        bool operator==(const SubMesh&) const = default;
    };

    Mesh() = default;

    // Normals, uv and colours are optional: empty, or one per vertex.
    const std::vector<Vector3>& vertices() const { return m_vertices; }
    void SetVertices(std::vector<Vector3> v);
    const std::vector<Vector3>& normals() const { return m_normals; }
    void SetNormals(std::vector<Vector3> n);
    const std::vector<Vector2>& uv() const { return m_uv; }
    void SetUVs(std::vector<Vector2> uv);
    const std::vector<Color>& colors() const { return m_colors; }
    void SetColors(std::vector<Color> c);
    int vertexCount() const { return static_cast<int>(m_vertices.size()); }

    // Three indices per triangle. SetTriangles makes one submesh of the whole list;
    // SetSubMeshes concatenates one list per submesh (material slot).
    const std::vector<std::uint32_t>& triangles() const { return m_indices; }
    void SetTriangles(std::vector<std::uint32_t> indices);
    void SetSubMeshes(const std::vector<std::vector<std::uint32_t>>& lists);
    int subMeshCount() const { return static_cast<int>(m_subMeshes.size()); }
    // An index out of range yields an empty range.
    SubMesh GetSubMesh(int index) const;
    std::vector<std::uint32_t> GetTriangles(int subMesh) const;

    // Empties everything.
    void Clear();

    // Vertex normals from the area-weighted normals of the faces around each vertex.
    // Triangles with an index out of range are skipped.
    void RecalculateNormals();
    // The box around the vertices (an empty box at the origin for no vertices).
    void RecalculateBounds();
    const Bounds& bounds() const { return m_bounds; }
    void setBounds(const Bounds& b);

    // Whether a GPU may draw it safely: whole triangles, every index names a vertex, and the
    // optional streams are empty or one per vertex.
    bool IsValid() const;

    // Changes on every change; unique across all render resources.
    std::uint64_t version() const { return m_version.value(); }

private:
    void Changed();

    std::vector<Vector3> m_vertices;
    std::vector<Vector3> m_normals;
    std::vector<Vector2> m_uv;
    std::vector<Color> m_colors;
    std::vector<std::uint32_t> m_indices;
    std::vector<SubMesh> m_subMeshes;
    Bounds m_bounds;
    VersionStamp m_version;
};
