/*
 * Lets renderers share materials until one asks for a private instance, which then replaces the
 * shared pointer in its slot and is remembered weakly in m_instances. A slot counts as owned only
 * while both still name the same object, so assigning another material gives up ownership with no
 * extra bookkeeping. The copy constructor relies on the same test to decide what to duplicate.
 */
#include "platform/render/mesh_renderer.hpp"

#include "platform/scene/transform.hpp"

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : ComponentOf(other), mesh(other.mesh), sharedMaterials(other.sharedMaterials),
      castShadows(other.castShadows), receiveShadows(other.receiveShadows) {
    for (std::size_t i = 0; i < sharedMaterials.size(); ++i) {
        if (!other.Owns(i)) continue;
        // Ownership is asked of the source, since this object's m_instances starts empty. A true
        // answer also means the slot is not null, so it can be dereferenced.
        auto instance = std::make_shared<Material>(*sharedMaterials[i]);
        sharedMaterials[i] = instance;
        m_instances.resize(i + 1);
        m_instances[i] = instance;
    }
}

bool MeshRenderer::Owns(std::size_t slot) const {
    if (slot >= m_instances.size() || slot >= sharedMaterials.size()) return false;
    auto made = m_instances[slot].lock();
    // An expired entry locks to null and would equal an empty slot, hence the test of made first.
    return made && made == sharedMaterials[slot];
}

// The slot must exist in sharedMaterials; callers check that and skip null materials.
std::shared_ptr<Material> MeshRenderer::OwnInstance(std::size_t slot) {
    if (!Owns(slot)) {
        auto instance = Material::Instantiate(sharedMaterials[slot]);
        sharedMaterials[slot] = instance;
        if (m_instances.size() <= slot) m_instances.resize(slot + 1);
        m_instances[slot] = instance;
    }
    return sharedMaterials[slot];
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials.front() = std::move(m);
}

std::shared_ptr<Material> MeshRenderer::material() {
    if (sharedMaterials.empty() || !sharedMaterials.front()) return nullptr;
    return OwnInstance(0);
}

std::vector<std::shared_ptr<Material>> MeshRenderer::materials() {
    for (std::size_t i = 0; i < sharedMaterials.size(); ++i)
        if (sharedMaterials[i]) OwnInstance(i);
    return sharedMaterials;
}

Bounds MeshRenderer::bounds() const {
    Bounds local = mesh ? mesh->bounds() : Bounds();
    const Transform* t = transform();
    if (!t) return local;
    Matrix4x4 m = t->localToWorldMatrix();
    Vector3 lo = local.min(), hi = local.max();
    Vector3 outLo(0), outHi(0);
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks one axis: i = 5 takes hi.x, lo.y and hi.z. Rotation can make any
        // corner the extreme one, so all eight are transformed.
        Vector3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        Vector3 w(m * Vector4(corner, 1.0f));
        outLo = i == 0 ? w : glm::min(outLo, w);
        outHi = i == 0 ? w : glm::max(outHi, w);
    }
    return Bounds((outLo + outHi) * 0.5f, outHi - outLo);
}
