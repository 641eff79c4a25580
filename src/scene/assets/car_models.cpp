/*
 * Turns a body type and a size into the meshes, positions and materials of a car. MakeCarModel
 * fixes the proportions once in a CarFrame, and the body, lights, wheels and beams are all
 * measured from that frame, so they fit each other. SharedCarModel puts a cache for the whole
 * process in front of it. The materials are made separately by MakeCarMaterials, and the two
 * halves meet only through the submesh slots, so a mesh can be shared while each car keeps its own
 * paint and lights.
 */
#include "scene/assets/car_models.hpp"

#include "scene/assets/car_body.hpp"
#include "scene/assets/mesh_builder.hpp"
#include "scene/assets/world_textures.hpp"

#include <array>
#include <map>
#include <tuple>

namespace Assets {

namespace {
// Gives the prefix of the mesh names, such as "JeepBody". Its fallback matches ShapeFor, so a type
// without a case is both shaped and named as a sedan.
const char* TypeName(EnumCarsType type) {
    switch (type) {
    case EnumCarsType::HATCH_BACK:
        return "HatchBack";
    case EnumCarsType::JEEP:
        return "Jeep";
    case EnumCarsType::OFF_ROAD:
        return "OffRoad";
    case EnumCarsType::VAN:
        return "Van";
    case EnumCarsType::BUS:
        return "Bus";
    case EnumCarsType::SPORTS:
        return "Sports";
    case EnumCarsType::SEDAN:
    case EnumCarsType::OTHER:
        break;
    }
    return "Sedan";
}

// The emission keyword is switched on here while the colour is black, so lighting the lamp later
// only takes a new "_EmissionColor".
std::shared_ptr<Material> Lamp(const std::string& name, const Color& lens) {
    auto m = NewMaterial(name, lens, 0.85f);
    m->EnableKeyword("_EMISSION");
    m->SetColor("_EmissionColor", Color::black());
    return m;
}
} // namespace

std::shared_ptr<Material> NewMaterial(const std::string& name, const Color& c, float gloss,
                                      const std::string& shader) {
    auto m = std::make_shared<Material>(shader);
    m->setName(name);
    m->SetColor("_Color", c);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

CarModelParts MakeCarModel(EnumCarsType type, Vector3 size) {
    const CarFrame frame(ShapeFor(type), size);
    const std::string name = TypeName(type);
    CarModelParts parts;
    parts.type = type;
    // Read back from the frame instead of copied from the argument, so it gives the dimensions the
    // meshes were built with.
    parts.size = Vector3(frame.halfWidth() * 2, frame.height(), frame.halfLength() * 2);

    MeshBuilder body(kBodySlotCount);
    BuildLowerBody(body, frame);
    BuildCabin(body, frame);
    BuildBodyDetails(body, frame);
    parts.body = body.Build(name + "Body");

    MeshBuilder brakes;
    BuildBrakeLights(brakes, frame);
    parts.brakeLights = brakes.Build(name + "BrakeLights");
    MeshBuilder left, right;
    BuildIndicators(left, frame, -1);
    BuildIndicators(right, frame, 1);
    parts.indicatorLeft = left.Build(name + "IndicatorLeft");
    parts.indicatorRight = right.Build(name + "IndicatorRight");

    parts.wheelRadius = frame.wheelRadius();
    parts.wheelWidth = frame.wheelWidth();
    // Style 0 gives all these models the same spoke pattern; the rimStyle passed to
    // MakeCarMaterials changes the finish alone.
    parts.wheel = MakeWheelMesh(parts.wheelRadius, parts.wheelWidth, 0, frame.shape().knobbly);
    parts.wheelPositions = frame.WheelCentres();

    const LampLayout lamps = LampsOf(frame);
    parts.headlightBeam = MakeHeadlightBeam(lamps.frontY);
    for (int i = 0; i < 2; ++i)
        parts.headlightPositions[i] =
            Vector3((i == 0 ? -1 : 1) * lamps.frontX, lamps.frontY, lamps.frontZ + 0.01f);
    parts.skidMark = MakeSkidMarkMesh(parts.wheelWidth * 0.9f, kSkidMarkHeight);
    return parts;
}

CarModelParts SharedCarModel(EnumCarsType type, Vector3 size) {
    static std::map<std::tuple<EnumCarsType, float, float, float>, CarModelParts> made;
    // The key is the size as asked, compared exactly: 4.4 and 4.41 long make two entries. The
    // returned struct is a copy, but its pointers lead to the same meshes.
    const auto key = std::make_tuple(type, size.x, size.y, size.z);
    auto it = made.find(key);
    if (it == made.end()) it = made.emplace(key, MakeCarModel(type, size)).first;
    return it->second;
}

std::shared_ptr<Material> MakeCarPaint(const std::string& name, const Color& paint) {
    auto m = NewMaterial(name, paint, 0.72f);
    m->SetFloat("_Metallic", 0.25f);
    return m;
}

std::shared_ptr<Material> MakeRimMaterial(int style) {
    static constexpr std::array<Color, 8> kFinishes = {{
        {0.78f, 0.79f, 0.8f, 1},
        {0.26f, 0.27f, 0.29f, 1},
        {0.82f, 0.66f, 0.32f, 1},
        {0.92f, 0.92f, 0.9f, 1},
        {0.09f, 0.09f, 0.1f, 1},
        {0.56f, 0.4f, 0.26f, 1},
        {0.72f, 0.1f, 0.1f, 1},
        {0.92f, 0.93f, 0.95f, 1},
    }};
    // The double remainder keeps negative styles inside the table: -1 gives -1 + 8 = 7, and 9
    // gives 1.
    auto m = NewMaterial("Rim", kFinishes[static_cast<size_t>(((style % 8) + 8) % 8)], 0.65f);
    m->SetFloat("_Metallic", 0.85f);
    return m;
}

CarMaterials MakeCarMaterials(const Color& paint, int rimStyle) {
    CarMaterials m;
    m.paint = MakeCarPaint("Body", paint);
    m.trim = NewMaterial("Trim", Color::white(), 0.25f);
    m.glass = NewMaterial("Glass", Color(0.1f, 0.13f, 0.17f, 1), 0.92f);
    m.glass->SetFloat("_Metallic", 0.1f);
    m.lamps = NewMaterial("Headlamps", Color(0.92f, 0.92f, 0.88f, 1), 0.9f);
    m.lamps->EnableKeyword("_EMISSION");
    m.lamps->SetColor("_EmissionColor", Color(0.3f, 0.3f, 0.27f, 1));
    m.brakeLight = Lamp("BrakeLight", Color(0.5f, 0.04f, 0.04f, 1));
    m.indicator = Lamp("Indicator", Color(0.85f, 0.45f, 0.05f, 1));
    m.tyre = NewMaterial("Tyre", Color(0.08f, 0.08f, 0.08f, 1), 0.12f);
    m.rim = MakeRimMaterial(rimStyle);
    m.beam = NewMaterial("HeadLightBeam", Color(1, 0.94f, 0.78f, 0.4f), 0, "Additive");
    // No culling, because the beam mesh is an open tube whose inner walls can be seen.
    m.beam->SetFloat("_Cull", 0);
    m.skidMark = NewMaterial("SkidMark", Color::white(), 0);
    // Made on the first call and kept, so the skid-mark materials differ per car but share one
    // texture.
    static const std::shared_ptr<Texture> skidMarks = MakeSkidMarkTexture();
    m.skidMark->SetTexture("_MainTex", skidMarks);
    m.skidMark->setTransparent(true);
    return m;
}

} // namespace Assets
