// Builds meshes face by face. Every face is given with the side it faces; the builder winds it
// so that side is the front, so a mirrored or turned part never ends up inside out.
#pragma once

#include "platform/math.hpp"
#include "platform/render/mesh.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Assets {

class MeshBuilder {
public:
    explicit MeshBuilder(int subMeshCount = 1);

    // Faces added from now on go to this submesh (material slot).
    void UseSubMesh(int index);
    // Vertex colour of what follows; the renderer multiplies it with the material's colour.
    void SetColor(const Color& c) { m_color = c; }
    // Positions and normals of what follows pass through this transform.
    void SetTransform(const Matrix4x4& m);
    void ResetTransform() { SetTransform(Matrix4x4(1.0f)); }

    // One flat triangle or quad whose front faces `towards` (any vector on the front side).
    void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 towards, std::array<Vector2, 3> uv = {});
    void Quad(const std::array<Vector3, 4>& p, Vector3 towards, std::array<Vector2, 4> uv = {});
    // A quad with a normal per corner (smooth surfaces); the front is the side they point to.
    void SmoothQuad(const std::array<Vector3, 4>& p, const std::array<Vector3, 4>& n,
                    std::array<Vector2, 4> uv = {});
    // A flat convex polygon, corners in order around it.
    void Polygon(const std::vector<Vector3>& corners, Vector3 towards);

    // An axis-aligned box (in the current transform), uv 0..1 on each face.
    void Box(Vector3 center, Vector3 size);
    // A closed cylinder or prism from `base` along `axis` (any length), with flat or smooth sides.
    void Cylinder(Vector3 base, Vector3 axis, float radius, int sides, bool smooth = true,
                  bool caps = true);
    // A cone or truncated cone from radius r0 at `base` to r1 at base + axis, flat sides.
    void Frustum(Vector3 base, Vector3 axis, float r0, float r1, int sides, bool caps = true);
    // An ellipsoid, flat shaded; `jitter` pushes each corner in or out by up to that share of
    // the radius, from `seed`, for rocks and foliage.
    void Blob(Vector3 center, Vector3 radii, int rings, int segments, float jitter = 0,
              std::uint32_t seed = 1);

    int vertexCount() const { return static_cast<int>(m_vertices.size()); }
    std::shared_ptr<Mesh> Build(const std::string& name) const;

private:
    std::uint32_t Vertex(Vector3 worldPos, Vector3 worldNormal, Vector2 uv);
    void Emit(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vector3 towards);

    std::vector<Vector3> m_vertices;
    std::vector<Vector3> m_normals;
    std::vector<Vector2> m_uv;
    std::vector<Color> m_colors;
    std::vector<std::vector<std::uint32_t>> m_lists;
    int m_subMesh = 0;
    Color m_color = Color::white();
    Matrix4x4 m_transform{1.0f};
    glm::mat3 m_normalMatrix{1.0f};
};

// A translation, rotation (Euler degrees, z then x then y) and scale as one matrix.
Matrix4x4 Placement(Vector3 position, Vector3 euler = {0, 0, 0}, Vector3 scale = {1, 1, 1});

} // namespace Assets
