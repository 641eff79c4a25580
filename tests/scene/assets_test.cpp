// The generated content: meshes the renderer can draw as they are meant to be seen, textures
// that come out the same every time and line up with the road, and sounds that loop without a
// click and start and end at rest.
#include "platform/audio/audio_clip.hpp"
#include "scene/assets/assets.hpp"
#include "scene/assets/environment_textures.hpp"
#include "scene/assets/garage_models.hpp"
#include "scene/assets/menu_icons.hpp"
#include "scene/content.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {
namespace L = Assets::RoadLayout;

// The car body types that the mesh, wheel, silhouette, lamp and loop tests go through. A type left
// out of this list is not tested by them, so extend it together with the enum. Failure traces show
// a type as its enum number.
constexpr EnumCarsType kBodyTypes[] = {
    EnumCarsType::SEDAN,  EnumCarsType::HATCH_BACK, EnumCarsType::JEEP, EnumCarsType::OFF_ROAD,
    EnumCarsType::SPORTS, EnumCarsType::VAN,        EnumCarsType::BUS};

// Builds the world materials on the first call and hands out the same object afterwards. The
// reference stays valid for the rest of the run, so tests can keep it while they build pieces from
// it.
const Assets::WorldMaterials& World() {
    static const Assets::WorldMaterials m = Assets::MakeWorldMaterials();
    return m;
}

// Pairs a mesh with the number of submeshes it must have. The shared pointer keeps the mesh alive
// after the piece or car that produced it has gone out of scope.
struct NamedMesh {
    std::string name;
    std::shared_ptr<Mesh> mesh;
    size_t materials; // material slots the mesh is meant for
};

// Builds every mesh afresh on each call, so a caller should keep the result instead of calling
// again. A car's parts come without a material list, so their slot counts are stated here by hand.
std::vector<NamedMesh> EveryMesh() {
    std::vector<NamedMesh> out;
    // Here the expected slot count is the length of the piece's own material list, so the later
    // check proves that mesh and materials agree with each other.
    auto piece = [&](const std::string& name, const Assets::ModelPiece& p) {
        out.push_back({name, p.mesh, p.materials.size()});
    };
    const auto& m = World();
    piece("road", Assets::MakeRoadSurface(m));
    piece("ground", Assets::MakeGround(m));
    piece("sky", Assets::MakeSkyDome(m));
    piece("marker", Assets::MakeMarkerPost(m));
    // Both sides are built because mirroring a shape reverses the winding of its triangles: one
    // side can be right while the other is inside out.
    for (float side : {-1.0f, 1.0f}) {
        piece("rail", Assets::MakeGuardRail(m, side));
        piece("lamp", Assets::MakeLampPost(m, side));
    }
    for (int v = 0; v < 3; ++v) {
        piece("tree", Assets::MakeTree(m, v));
        piece("bush", Assets::MakeBush(m, v));
    }
    for (EnumCarsType type : kBodyTypes) {
        // The size is width, height and length: x runs across the car, y up and z along it.
        const Assets::CarModelParts car = Assets::MakeCarModel(type, {1.9f, 1.6f, 4.6f});
        const std::string t = std::to_string(static_cast<int>(type));
        out.push_back({"body " + t, car.body, Assets::kBodySlotCount});
        out.push_back({"brakes " + t, car.brakeLights, 1});
        out.push_back({"indicator left " + t, car.indicatorLeft, 1});
        out.push_back({"indicator right " + t, car.indicatorRight, 1});
        out.push_back({"wheel " + t, car.wheel, Assets::kWheelSlotCount});
        out.push_back({"beam " + t, car.headlightBeam, 1});
        out.push_back({"skid " + t, car.skidMark, 1});
    }
    // The last argument alternates with the style: style 3 is built with true and style 4 with
    // false. Each style is therefore seen with one value of the flag, not both.
    for (int style = 0; style < 8; ++style)
        out.push_back({"rim style " + std::to_string(style),
                       Assets::MakeWheelMesh(0.35f, 0.24f, style, style % 2 == 1),
                       Assets::kWheelSlotCount});
    return out;
}

TEST(GeneratedMeshes, AreWellFormedAndFaceTheWayTheirNormalsPoint) {
    for (const NamedMesh& m : EveryMesh()) {
        SCOPED_TRACE(m.name);
        // These are ASSERTs because the lines below dereference the mesh and index its arrays. A
        // failure ends the whole test, so meshes later in the list are then not looked at.
        ASSERT_TRUE(m.mesh && m.mesh->IsValid());
        ASSERT_FALSE(m.mesh->triangles().empty());
        // The winding check looks up normals by vertex index, which needs exactly one normal for
        // each vertex.
        ASSERT_EQ(m.mesh->normals().size(), m.mesh->vertices().size());
        EXPECT_EQ(static_cast<size_t>(m.mesh->subMeshCount()), m.materials);
        for (int s = 0; s < m.mesh->subMeshCount(); ++s)
            EXPECT_GT(m.mesh->GetSubMesh(s).indexCount, 0u) << "slot " << s << " is empty";
        // Faults are counted and checked once at the end, so a bad mesh reports one number instead
        // of a failure for each vertex or triangle.
        int unitOff = 0, insideOut = 0;
        for (const Vector3& n : m.mesh->normals())
            if (std::fabs(glm::length(n) - 1) > 1e-3f) ++unitOff;
        // The renderer culls back faces: a face wound against its normals would vanish.
        const auto& v = m.mesh->vertices();
        const auto& n = m.mesh->normals();
        const auto& idx = m.mesh->triangles();
        for (size_t i = 0; i < idx.size(); i += 3) {
            // The cross product of two edges points to the side the winding faces, and its length
            // is twice the triangle's area. Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1), so
            // their normals must lean toward +z.
            const Vector3 face = glm::cross(v[idx[i + 1]] - v[idx[i]], v[idx[i + 2]] - v[idx[i]]);
            // A triangle collapsed to a line or a point has no dependable direction, so it is
            // skipped instead of being counted by the sign of rounding noise.
            if (glm::length(face) < 1e-9f) continue;
            // Only the sign matters, so the three corner normals are added without being
            // normalised. Summing them lets a smooth shape have corners that lean away from the
            // flat face. A face exactly edge-on to its normals counts as wrong too.
            if (glm::dot(face, n[idx[i]] + n[idx[i + 1]] + n[idx[i + 2]]) <= 0) ++insideOut;
        }
        EXPECT_EQ(unitOff, 0);
        EXPECT_EQ(insideOut, 0);
    }
}

TEST(GeneratedMeshes, WheelsSpinInPlaceAndStandOnTheGround) {
    for (EnumCarsType type : kBodyTypes) {
        SCOPED_TRACE(static_cast<int>(type));
        const Assets::CarModelParts car = Assets::MakeCarModel(type, {1.9f, 1.6f, 4.6f});
        // Centred on the axle: turning about x leaves the wheel where it is.
        const Bounds b = car.wheel->bounds();
        EXPECT_NEAR(b.center.y, 0, 1e-3f);
        EXPECT_NEAR(b.center.z, 0, 1e-3f);
        // Equal half sizes in y and z mean the wheel is as tall as it is long, as a round one must
        // be.
        EXPECT_NEAR(b.extents.y, b.extents.z, 2e-3f);
        // The radius is measured from the vertices as the greatest distance from the axle. Since
        // the axle lies along x, only y and z enter into it.
        float tread = 0;
        for (const Vector3& p : car.wheel->vertices())
            tread = std::max(tread, std::hypot(p.y, p.z));
        EXPECT_NEAR(tread, car.wheelRadius, 0.03f) << "the tread is the wheel's radius";
        // The two index checks together fix the order of the array: 0 front left, 1 front right, 2
        // rear left, 3 rear right.
        for (int i = 0; i < 4; ++i) {
            const Vector3 at = car.wheelPositions[static_cast<size_t>(i)];
            // The position is that of the axle, so a height equal to the radius puts the lowest
            // point of the tread at y = 0.
            EXPECT_NEAR(at.y, car.wheelRadius, 1e-5f) << "wheel " << i << " touches the ground";
            EXPECT_EQ(at.x < 0, i % 2 == 0) << "wheels 0 and 2 on the left";
            EXPECT_EQ(at.z > 0, i < 2) << "wheels 0 and 1 at the front";
            // The centre plus half the wheel's width is its outer face, which may pass the side of
            // the car by 0.03 at most. For a car 1.9 wide that means within 0.98 of the centre
            // line.
            EXPECT_LE(std::fabs(at.x) + car.wheelWidth * 0.5f, car.size.x * 0.5f + 0.03f);
        }
    }
}

// Heights of a body's top along its length, in shares of its height, at twenty stations.
std::vector<float> SideProfile(const Mesh& body) {
    const Bounds b = body.bounds();
    std::vector<float> top(20, 0.0f);
    for (const Vector3& p : body.vertices()) {
        // The share of the length counted from the tail, from 0 to about 1. The small addition
        // keeps a body of no length from dividing by zero. On a body 4.6 long, a vertex 1.2 from
        // the tail gives 0.26 and falls in station 5.
        const float s = (p.z - b.min().z) / (b.size().z + 1e-6f);
        // A vertex at the very front can still round up to station 20, so the index is capped at
        // 19.
        auto& slot = top[std::min<size_t>(19, static_cast<size_t>(s * 20))];
        // Only vertices are sampled, not the faces between them. A station that a long flat panel
        // crosses without a vertex keeps its 0.
        slot = std::max(slot, p.y / b.size().y);
    }
    return top;
}

TEST(GeneratedMeshes, BodyTypesFitTheirSizeAndHaveTheirOwnSilhouettes) {
    // All types are built to one size, so a difference between two profiles comes from the shape
    // and not from scale.
    const Vector3 size(1.9f, 1.6f, 4.6f);
    std::map<int, std::vector<float>> profiles;
    for (EnumCarsType type : kBodyTypes) {
        SCOPED_TRACE(static_cast<int>(type));
        const Assets::CarModelParts car = Assets::MakeCarModel(type, size);
        const Bounds b = car.body->bounds();
        EXPECT_NEAR(b.size().x, size.x, 0.2f);
        EXPECT_NEAR(b.max().y, size.y, 0.05f);
        EXPECT_NEAR(b.size().z, size.z, 0.6f); // bumpers, a spare wheel or a spoiler stick out
        EXPECT_GT(b.min().y, 0.0f) << "nothing of the body below the ground";
        profiles[static_cast<int>(type)] = SideProfile(*car.body);
    }
    // The inner loop starts just after the outer one, so each pair is compared once and no type
    // with itself: seven types make 21 pairs.
    for (auto a = profiles.begin(); a != profiles.end(); ++a)
        for (auto b = std::next(a); b != profiles.end(); ++b) {
            // The mean difference over the stations. Two stations that differ by 0.4 with all
            // others equal give 0.8 / 20 = 0.04, enough to pass. A single one gives about 0.02,
            // which is only at the limit.
            float diff = 0;
            for (size_t i = 0; i < a->second.size(); ++i)
                diff += std::fabs(a->second[i] - b->second[i]) / a->second.size();
            EXPECT_GT(diff, 0.02f) << "types " << a->first << " and " << b->first << " look alike";
        }
}

TEST(GeneratedMeshes, LampsSitAtTheirEndsAndSides) {
    for (EnumCarsType type : kBodyTypes) {
        SCOPED_TRACE(static_cast<int>(type));
        // This size differs from the one in the other car tests, so lamp positions that ignored
        // the requested size would show up here.
        const Assets::CarModelParts car = Assets::MakeCarModel(type, {1.8f, 1.4f, 4.5f});
        // The car's origin is at the middle of its length and +z is forward, so a length of 4.5
        // puts the tail at -2.25. The brake lights must lie wholly behind that plane.
        const float tail = -car.size.z * 0.5f;
        for (const Vector3& p : car.brakeLights->vertices())
            EXPECT_LT(p.z, tail);
        for (const Vector3& n : car.brakeLights->normals())
            EXPECT_LT(n.z, -0.99f) << "brake lights face backward, toward the camera";
        for (const Vector3& p : car.indicatorLeft->vertices())
            EXPECT_LT(p.x, 0.0f);
        for (const Vector3& p : car.indicatorRight->vertices())
            EXPECT_GT(p.x, 0.0f);
        // Headlight 0 is the left one and 1 the right, both ahead of the front plane at half the
        // length.
        for (int i = 0; i < 2; ++i) {
            const Vector3 lamp = car.headlightPositions[static_cast<size_t>(i)];
            EXPECT_GT(lamp.z, car.size.z * 0.5f);
            EXPECT_EQ(lamp.x < 0, i == 0);
        }
        // The beam shines forward and fades to nothing at its far end.
        const auto& v = car.headlightBeam->vertices();
        const auto& c = car.headlightBeam->colors();
        // The far end is taken from the mesh itself, so the beam may have any length without a
        // change here.
        float farthest = 0;
        for (const Vector3& p : v)
            farthest = std::max(farthest, p.z);
        // Colours run parallel to vertices. Alpha must be exactly 0 within 0.001 of the far end
        // and above 0 everywhere else, so the beam neither ends in a hard edge nor has a hole
        // along its way.
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_GE(v[i].z, 0.0f);
            if (v[i].z >= farthest - 1e-3f) {
                EXPECT_EQ(c[i].a, 0.0f);
            } else {
                EXPECT_GT(c[i].a, 0.0f);
            }
        }
        // A skid mark whose object sits where the driving code keeps it lies on the road.
        for (const Vector3& p : car.skidMark->vertices()) {
            // The mesh makes up for the height at which its object is kept: the two together must
            // come to 0.01, just above the road at y = 0. Changing the constant without the mesh
            // would sink or lift the mark.
            EXPECT_NEAR(p.y + Assets::kSkidMarkHeight, 0.01f, 1e-4f);
            // The mark trails behind its object's origin and is at most one unit long.
            EXPECT_TRUE(p.z <= 0 && p.z >= -1);
        }
    }
}

TEST(GeneratedMeshes, RoadAndGroundTexturesRunAlongTheRoadAtTheirScrollScale) {
    struct Case {
        const char* name;
        Assets::ModelPiece piece;
        float repeat;
    };
    // The range is passed explicitly so that the bounds can be checked against known ends. Each
    // case carries the repeat length its texture coordinates must follow.
    const Case cases[] = {{"road", Assets::MakeRoadSurface(World(), -30, 200), L::kTextureRepeat},
                          {"ground", Assets::MakeGround(World(), -30, 200), L::kGroundRepeat}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& v = c.piece.mesh->vertices();
        const auto& uv = c.piece.mesh->uv();
        // The coordinate along the road depends on z alone: a vertex two repeats ahead has 2, and
        // one behind the origin is negative. Moving the surface by a whole repeat therefore leaves
        // the picture unchanged.
        for (size_t i = 0; i < v.size(); ++i)
            EXPECT_NEAR(uv[i].x, v[i].z / c.repeat, 1e-4f);
        const Bounds b = c.piece.mesh->bounds();
        EXPECT_NEAR(b.min().z, -30, 1e-3f);
        EXPECT_NEAR(b.max().z, 200, 1e-3f);
    }
    const Assets::ModelPiece road = cases[0].piece;
    // Across the road the coordinate runs from 0 at the left edge through 0.5 at x = 0 to 1 at the
    // right edge. The lane marking test samples the texture with this same mapping, so the two
    // must change together.
    for (size_t i = 0; i < road.mesh->vertices().size(); ++i) {
        const float x = road.mesh->vertices()[i].x;
        EXPECT_NEAR(road.mesh->uv()[i].y, (x + L::kSurfaceHalfWidth) / (2 * L::kSurfaceHalfWidth),
                    1e-4f);
    }
}

TEST(GeneratedMeshes, GuardRailsFaceTheRoadAndJoinEndToEnd) {
    for (float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side);
        const Assets::ModelPiece rail = Assets::MakeGuardRail(World(), side);
        const Bounds b = rail.mesh->bounds();
        // A length of exactly one fence piece, centred on the origin, lets copies placed that far
        // apart meet without a gap or an overlap.
        EXPECT_NEAR(b.size().z, L::kFencePieceLength, 1e-3f);
        EXPECT_NEAR(b.center.z, 0, 1e-3f);
        // The face nearest the road is the rail's, and it looks toward the road.
        float nearest = 1e9f;
        Vector3 normal(0, 0, 0);
        for (size_t i = 0; i < rail.mesh->vertices().size(); ++i) {
            const float d = std::fabs(rail.mesh->vertices()[i].x);
            // The strict comparison keeps the first of several equally near vertices, so the
            // normal stored with that one is judged.
            if (d < nearest) {
                nearest = d;
                normal = rail.mesh->normals()[i];
            }
        }
        EXPECT_NEAR(nearest, L::kFenceX, 1e-3f);
        // Multiplying by the side covers both rails with one check: the right one must face -x and
        // the left one +x, and both products come out near -1.
        EXPECT_LT(normal.x * side, -0.9f);
        EXPECT_FALSE(rail.castShadows);
    }
}

TEST(GeneratedMeshes, RoadsideStripsCoverTheViewAndKeepOffTheAsphalt) {
    const float behind = -14, ahead = 190;
    for (const Assets::StripLayout& strip : Assets::MakeRoadsideStrips(World(), behind, ahead)) {
        SCOPED_TRACE(strip.name);
        // Even just after a wrap the row still reaches past `ahead`.
        EXPECT_LE(strip.line, strip.start.z);
        // The worst case is the first piece standing right on the wrap line. With a line at -20, a
        // spacing of 10 and 22 pieces, the last one stands at -20 + 21 * 10 = 190, just far
        // enough.
        EXPECT_GE(strip.line + (strip.count - 1) * strip.spacing, ahead);
        // A search limited to position 0 is a test for a prefix, so the flag must be set for
        // strips named GuardRail and for no others.
        EXPECT_EQ(strip.fence, strip.name.rfind("GuardRail", 0) == 0);
        // Footprint on the ground: everything standing lower than a car's roof.
        float nearest = 1e9f;
        // Mesh vertices are relative to the piece, so the strip's own x is added first. Parts at
        // 1.5 or higher are left out, which allows branches or lamp arms to reach over the road.
        for (const Vector3& p : strip.piece.mesh->vertices())
            if (p.y < 1.5f) nearest = std::min(nearest, std::fabs(strip.start.x + p.x));
        EXPECT_GT(nearest, L::kSurfaceHalfWidth) << "stands on the road";
    }
}

using TextureMaker = std::function<std::shared_ptr<Texture2D>()>;

// Returns makers instead of finished textures, so that a test can produce the same picture twice
// from scratch.
std::vector<std::pair<std::string, TextureMaker>> EveryTexture() {
    return {
        {"road", [] { return Assets::MakeRoadTextures().albedo; }},
        {"grass", [] { return Assets::MakeGrassTexture(); }},
        {"fence", [] { return Assets::MakeFenceTexture(); }},
        {"sky", [] { return Assets::MakeSkyTexture(); }},
        {"skid", [] { return Assets::MakeSkidMarkTexture(); }},
        {"button", [] { return Assets::MakeRoundButtonTexture(); }},
        {"wheel", [] { return Assets::MakeSteeringWheelTexture(); }},
        {"dial", [] { return Assets::MakeRevDialTexture(); }},
        {"needle", [] { return Assets::MakeRevNeedleTexture(); }},
        {"accelerator", [] { return Assets::MakePedalTexture(false); }},
        {"brake", [] { return Assets::MakePedalTexture(true); }},
        {"arrow", [] { return Assets::MakeArrowTexture(180); }},
        {"horn", [] { return Assets::MakeHornIconTexture(); }},
        {"pause", [] { return Assets::MakePauseIconTexture(); }},
    };
}

TEST(GeneratedTextures, AreTheSameBytesEveryTime) {
    for (const auto& [name, make] : EveryTexture()) {
        SCOPED_TRACE(name);
        // Two separate calls, not two handles on one result: random numbers without a fixed seed
        // would make the bytes differ.
        const auto a = make(), b = make();
        ASSERT_TRUE(a && b);
        EXPECT_GT(a->width(), 1);
        EXPECT_GT(a->height(), 1);
        EXPECT_EQ(a->rawData(), b->rawData());
    }
    // The table above takes only the albedo of the road, so its normal map gets the same
    // comparison here.
    const auto normal = Assets::MakeRoadTextures().normal;
    EXPECT_EQ(normal->rawData(), Assets::MakeRoadTextures().normal->rawData());
    // ASSERT stops at the first bad pixel instead of reporting one failure for each.
    for (const Color& c : normal->GetPixels())
        ASSERT_GT(c.b, 0.75f) << "road normals lean only a little off straight up";
}

// The scene's pictures are painted when first touched (a headless run never touches most of
// them): each one then holds exactly what its maker paints, at the size it announced.
TEST(GeneratedTextures, PicturesPaintedLaterHoldWhatTheirMakersPaint) {
    const Assets::UiTextures ui = Assets::MakeUiTextures();
    const Assets::RoadTextures road = Assets::MakeRoadTextures();
    const auto sky = Assets::MakeSkyTexture(Assets::SkyLook{});
    // This has to come before the comparisons below, because reading a picture's bytes is what
    // gets it painted.
    for (const auto& t : {ui.roundButton, ui.pause, road.albedo, road.normal, sky})
        EXPECT_FALSE(t->painted()) << t->name();
    // On the left is the picture from the whole set, on the right the one from its own maker. The
    // two arrows share one maker and differ by its angle: 180 for left, 0 for right.
    const std::pair<std::shared_ptr<Texture2D>, std::shared_ptr<Texture2D>> pairs[] = {
        {ui.roundButton, Assets::MakeRoundButtonTexture()},
        {ui.steeringWheel, Assets::MakeSteeringWheelTexture()},
        {ui.revDial, Assets::MakeRevDialTexture()},
        {ui.revNeedle, Assets::MakeRevNeedleTexture()},
        {ui.acceleratorPedal, Assets::MakePedalTexture(false)},
        {ui.brakePedal, Assets::MakePedalTexture(true)},
        {ui.arrowLeft, Assets::MakeArrowTexture(180)},
        {ui.arrowRight, Assets::MakeArrowTexture(0)},
        {ui.horn, Assets::MakeHornIconTexture()},
        {ui.pause, Assets::MakePauseIconTexture()},
    };
    for (const auto& [later, now] : pairs) {
        EXPECT_EQ(later->rawData(), now->rawData()) << later->name();
        // Equal bytes say nothing about how a texture is sampled, so its filter and wrap modes are
        // compared as well.
        EXPECT_EQ(later->filterMode(), now->filterMode()) << later->name();
        EXPECT_EQ(later->wrapMode(), now->wrapMode()) << later->name();
    }
    // The rest have no maker of their own to compare with: a picture whose size did not match
    // would stay blank.
    const Assets::MenuIcons icons = Assets::MakeMenuIcons();
    std::vector<std::shared_ptr<Texture2D>> rest = {
        road.albedo, road.normal, sky,          icons.shade, icons.switchShade, icons.gear,
        icons.power, icons.gift,  icons.lock,   icons.music, icons.speaker,     icons.coin,
        icons.play,  icons.star,  icons.shield, icons.check, icons.road,        icons.twoWay};
    for (const std::string& name : Assets::GroundTextureNames()) {
        rest.push_back(Assets::MakeGroundTexture(name));
        // Not every ground texture need have a normal map. A null is left out here, since the loop
        // below would treat it as a failure.
        if (auto normal = Assets::MakeGroundNormalMap(name)) rest.push_back(normal);
    }
    for (const std::string& name : Assets::RoadTextureNames())
        rest.push_back(Assets::MakeRoadTexture(name));
    // The showroom pieces hand out their picture only through their first material. If that is not
    // a Texture2D the cast gives null, and the ASSERT below reports it.
    for (const Assets::ModelPiece& piece :
         {Assets::MakeShowroomFloor(), Assets::MakeShowroomWall()})
        rest.push_back(
            std::dynamic_pointer_cast<Texture2D>(piece.materials.front()->GetTexture("_MainTex")));
    for (const auto& t : rest) {
        ASSERT_TRUE(t);
        const auto& bytes = t->rawData();
        // One byte other than zero is enough to show that something was painted.
        EXPECT_TRUE(std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != 0; }))
            << t->name() << " stayed blank";
    }
}

// Mean difference between two columns of a texture (x wraps), over its colour channels.
float ColumnStep(const Texture2D& t, int x0, int x1) {
    float sum = 0;
    for (int y = 0; y < t.height(); ++y) {
        const Color a = t.GetPixel(x0, y), b = t.GetPixel(x1, y);
        sum += std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
    }
    // The three channel differences are summed and only the rows averaged, so the result can reach
    // 3, not 1. Columns that differ by 0.1 in every channel give 0.3. Alpha does not count.
    return sum / t.height();
}

TEST(GeneratedTextures, RepeatingTexturesShowNoSeamWhereTheyWrap) {
    const std::pair<std::string, std::shared_ptr<Texture2D>> cases[] = {
        {"road", Assets::MakeRoadTextures().albedo},
        {"grass", Assets::MakeGrassTexture()},
        {"sky", Assets::MakeSkyTexture()}};
    for (const auto& [name, tex] : cases) {
        SCOPED_TRACE(name);
        // The average step between neighbouring columns is the texture's own roughness, against
        // which the step from the last column to the first is judged. With 0.02 as typical, the
        // seam may reach 0.041. The fixed part keeps an almost flat picture from failing on
        // rounding.
        float typical = 0;
        for (int x = 1; x < tex->width(); ++x)
            typical += ColumnStep(*tex, x - 1, x) / (tex->width() - 1);
        EXPECT_LT(ColumnStep(*tex, tex->width() - 1, 0), typical * 2.0f + 1e-3f);
    }
}

TEST(GeneratedTextures, RoadMarkingsLieBetweenTheLanesOfTheLaneTable) {
    const auto road = Assets::MakeRoadTextures().albedo;
    // Gives the brightness of the road at a place in world units, turned into texture coordinates
    // the same way as in the road mesh.
    auto at = [&](float along, float across) {
        const float u = along / L::kTextureRepeat;
        const float v = (across + L::kSurfaceHalfWidth) / (2 * L::kSurfaceHalfWidth);
        const Color c = road->GetPixelBilinear(u, v);
        return (c.r + c.g + c.b) / 3;
    };
    // Each repeat holds its dash around the middle and its gap around the ends, so position 0
    // samples the gap just where the texture wraps.
    const float dashMiddle = L::kTextureRepeat * 0.5f, gap = 0.0f;
    for (int lane = 0; lane < 3; ++lane) {
        // A line belongs halfway between two neighbouring lane centres: centres at 2 and 5 would
        // put it at 3.5. Taking it from the lane table makes the test fail if paint and driving
        // lanes drift apart.
        const float x = (L::kLaneCentres[lane] + L::kLaneCentres[lane + 1]) * 0.5f;
        EXPECT_GT(at(dashMiddle, x), 0.6f)
            << "a dash between lanes " << lane << " and " << lane + 1;
        EXPECT_LT(at(gap, x), 0.4f) << "a gap between the dashes";
    }
    // Sampling at both the gap and the dash shows that the edge line runs on where the lane lines
    // break.
    for (float side : {-1.0f, 1.0f})
        for (float along : {gap, dashMiddle})
            EXPECT_GT(at(along, side * L::kEdgeLineX), 0.6f) << "the solid edge line";
    for (float centre : L::kLaneCentres)
        EXPECT_LT(at(dashMiddle, centre), 0.4f) << "asphalt where the cars drive";
}

TEST(GeneratedTextures, NeedleStandsOnItsPivotAndIconsAreTintableShapes) {
    const auto needle = Assets::MakeRevNeedleTexture();
    // The needle must be solid at the middle of row 0, its pivot end, and clear in a corner of the
    // last row.
    EXPECT_GT(needle->GetPixel(needle->width() / 2, 0).a, 0.9f);
    EXPECT_LT(needle->GetPixel(0, needle->height() - 1).a, 0.01f);
    const std::shared_ptr<Texture2D> icons[] = {
        Assets::MakeArrowTexture(0), Assets::MakeHornIconTexture(), Assets::MakePauseIconTexture(),
        Assets::MakeRoundButtonTexture()};
    for (const auto& icon : icons) {
        SCOPED_TRACE(icon->name());
        int opaque = 0, clear = 0;
        float darkest = 1;
        for (const Color& c : icon->GetPixels()) {
            // Only almost opaque pixels are judged for brightness. Soft edge pixels count as
            // neither opaque nor clear, and needing over 100 of each rules out both a filled
            // square and an empty picture.
            if (c.a > 0.99f) {
                ++opaque;
                darkest = std::min(darkest, std::min({c.r, c.g, c.b}));
            }
            if (c.a < 0.01f) ++clear;
        }
        EXPECT_GT(opaque, 100);
        EXPECT_GT(clear, 100);
        EXPECT_GT(darkest, 0.5f) << "light enough for an Image colour to tint";
    }
}

// The clips are made once for all the sound tests; the music takes a moment.
const std::map<std::string, std::shared_ptr<AudioClip>>& Clips() {
    // The lambda runs once, on the first call. A maker that returned null would still get an entry
    // here, which the level test then catches with its ASSERT.
    static const auto clips = [] {
        std::map<std::string, std::shared_ptr<AudioClip>> m;
        for (const std::string& name : Assets::SoundClipNames())
            m[name] = Assets::MakeSoundClip(name);
        return m;
    }();
    return clips;
}

TEST(GeneratedSounds, EveryClipTheSoundTablesNameExists) {
    const SoundContent table = LoadSoundsContent(DefaultContentDir() / "sounds.toml");
    std::vector<std::string> names;
    for (const auto& row : table.sounds)
        names.push_back(row.clip);
    for (const auto& row : table.musics)
        names.push_back(row.clip);
    // Added by hand, so this clip is checked whether or not a row of the tables names it.
    names.push_back("beep_go");
    for (const std::string& name : names)
        EXPECT_EQ(Clips().count(name), 1u) << name;
    // An unknown name gives null, so a caller can tell it from a clip that is merely quiet.
    EXPECT_EQ(Assets::MakeSoundClip("no_such_clip"), nullptr);
}

TEST(GeneratedSounds, AreMonoAt44100HzAndNeitherSilentNorClipped) {
    for (const auto& [name, clip] : Clips()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->frequency(), 44100);
        // 441 samples are 10 ms at this rate, and every clip must last longer.
        EXPECT_GT(clip->samples(), 441);
        float peak = 0;
        for (float s : clip->data())
            peak = std::max(peak, std::fabs(s));
        // The peak must be loud enough to hear and stay short of 1, where samples would be cut
        // off.
        EXPECT_GT(peak, 0.3f);
        EXPECT_LT(peak, 0.99f);
    }
}

TEST(GeneratedSounds, AreTheSameSamplesEveryTime) {
    // A newly made clip is compared with the cached one sample by sample, without tolerance, so
    // noise in a recipe has to repeat exactly.
    for (const char* name : {"engine_jeep", "horn_sports", "skid", "crash", "close_call"})
        EXPECT_EQ(Assets::MakeSoundClip(name)->data(), Clips().at(name)->data()) << name;
}

// The biggest step between neighbouring samples within `reach` of index i (wrapping).
float LargestStepNear(const std::vector<float>& s, long i, long reach) {
    // Signed, because the index runs below zero when the reach goes past the start.
    const long n = static_cast<long>(s.size());
    float most = 0;
    for (long k = i - reach; k < i + reach; ++k) {
        // The remainder of a negative number is negative in C++, so n is added before the second
        // remainder: with n = 100, k = -1 becomes 99.
        const long a = ((k % n) + n) % n, b = ((k + 1) % n + n) % n;
        // Counting the seam would let it set its own limit, and the check in the loop test could
        // then never fail.
        if (a == n - 1) continue; // the seam itself
        most = std::max(most, std::fabs(s[static_cast<size_t>(b)] - s[static_cast<size_t>(a)]));
    }
    return most;
}

TEST(GeneratedSounds, LoopsJoinWithoutAClickAndStartFromRest) {
    for (EnumCarsType type : kBodyTypes) {
        // The loop below skips every clip not classed as looping, so an engine or horn with the
        // wrong class would go unchecked without this.
        EXPECT_TRUE(Assets::IsLoopingClip(Assets::EngineClipName(type)));
        EXPECT_TRUE(Assets::IsLoopingClip(Assets::HornClipName(type)));
    }
    for (const auto& [name, clip] : Clips()) {
        if (!Assets::IsLoopingClip(name)) continue;
        SCOPED_TRACE(name);
        const std::vector<float>& s = clip->data();
        // When the clip repeats, the last sample is followed by the first, so this is the jump
        // heard at the join.
        const float seam = std::fabs(s.front() - s.back());
        // The join may be a quarter larger than the biggest step among the samples around it. If
        // that step is 0.04, the seam may reach 0.0501.
        EXPECT_LE(seam, 1.25f * LargestStepNear(s, static_cast<long>(s.size()) - 1, 32) + 1e-4f);
        EXPECT_LT(std::fabs(s.front()), 0.02f) << "the first play starts near zero";
    }
}

TEST(GeneratedSounds, OneShotsStartAndEndAtRest) {
    for (const auto& [name, clip] : Clips()) {
        // The reverse of the filter in the loop test, so each clip is held to one set of rules or
        // the other.
        if (Assets::IsLoopingClip(name)) continue;
        SCOPED_TRACE(name);
        const std::vector<float>& s = clip->data();
        EXPECT_LT(std::fabs(s.front()), 1e-3f);
        EXPECT_LT(std::fabs(s.back()), 1e-3f);
        // Covers the last seven samples, so that the sound dies away instead of dropping to zero
        // on its final sample.
        for (size_t i = 1; i < 8; ++i)
            EXPECT_LT(std::fabs(s[s.size() - i]), 0.02f);
    }
}

// Every clip says its length before it is made (nothing is synthesised for the silent device,
// and a sound device can start one made in the background); what it says must be what its
// recipe makes.
TEST(GeneratedSounds, EveryClipKnowsItsLengthBeforeItIsMade) {
    for (const std::string& name : Assets::SoundClipNames()) {
        SCOPED_TRACE(name);
        // A new clip is needed, since the shared ones have already had their samples read by other
        // tests.
        auto fresh = Assets::MakeSoundClip(name);
        EXPECT_EQ(fresh->samples(), Assets::SoundClipFrames(name));
        // Checked after asking for the length, which shows that the question alone did not get the
        // samples made.
        EXPECT_FALSE(fresh->ready());
        EXPECT_EQ(Assets::MakeSoundSamples(name).size(), static_cast<size_t>(fresh->samples()));
    }
}

TEST(GeneratedSounds, MusicTracksLastAtLeastHalfAMinute) {
    for (const char* name : {"music_menu", "music_gameplay"}) {
        EXPECT_TRUE(Assets::IsLoopingClip(name));
        // Length is in seconds: 30 of them are 1,323,000 samples at 44100 Hz.
        EXPECT_GE(Clips().at(name)->length(), 30.0f) << name;
    }
}

} // namespace
