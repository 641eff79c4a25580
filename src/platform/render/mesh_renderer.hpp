// Draws a mesh with one material per submesh. Disabling the component hides it.
#pragma once

#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"
#include "platform/scene/component.hpp"

#include <memory>
#include <vector>

class MeshRenderer : public ComponentOf<MeshRenderer> {
public:
    MeshRenderer() = default;
    // A copy (Instantiate) shares the materials; only the instances this renderer made for
    // itself through material() are copied again, so no instance ever serves two renderers.
    MeshRenderer(const MeshRenderer& other);
    MeshRenderer& operator=(const MeshRenderer&) = delete;

    std::shared_ptr<Mesh> mesh;
    // Material i draws submesh i; may be shared with other renderers.
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    bool castShadows = true;
    bool receiveShadows = true;

    // The first material, or null.
    std::shared_ptr<Material> sharedMaterial() const;
    // Puts a material in the first slot (adding one if there is none).
    void setSharedMaterial(std::shared_ptr<Material> m);

    // This renderer's own instance of the first material, made on the first call; changing it
    // changes no other renderer. Null when the first slot is empty.
    std::shared_ptr<Material> material();
    // Puts the material itself in the first slot; the renderer does not own it.
    void setMaterial(std::shared_ptr<Material> m) { setSharedMaterial(std::move(m)); }
    // material() for every slot.
    std::vector<std::shared_ptr<Material>> materials();

    // The mesh's box carried into world space (the box around its eight corners).
    Bounds bounds() const;

private:
    std::shared_ptr<Material> OwnInstance(std::size_t slot);
    bool Owns(std::size_t slot) const;

    // The instance made for each slot; expired or different means the slot is not ours.
    std::vector<std::weak_ptr<Material>> m_instances;
};
