/*
 * Paints the on-screen controls and the rev dial from signed distances, in code alone. Each
 * painter fills a PixelImage in pixel units with y running up, layering shapes from back to front,
 * and passes it to Finish for a clamped texture without mipmaps. MakeUiTextures runs none of the
 * painters itself: it wraps them in deferred textures, whose declared sizes have to agree with the
 * sizes the painters use. The dial's ticks, digits and red band share one mapping from value to
 * angle, so they stay aligned with each other.
 */
#include "scene/assets/ui_textures.hpp"

#include "scene/assets/noise.hpp"
#include "scene/assets/pixel_image.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace Assets {

namespace {
constexpr Color kWhite(1, 1, 1, 1);

// Clamping stops bilinear filtering from pulling in colour from the opposite edge. The wrap mode
// and missing mip chain match what MakeUiTextures asks of the deferred textures.
std::shared_ptr<Texture2D> Finish(const PixelImage& img, const std::string& name) {
    return img.ToTexture(name, TextureWrapMode::Clamp, false);
}

// A point at `degrees` from straight up (counter-clockwise positive), `radius` from `centre`.
Vector2 OnDial(Vector2 centre, float degrees, float radius) {
    // Zero degrees gives (0, 1), straight up, and 90 gives (-1, 0), to the left, so clockwise
    // positions have negative angles.
    const float a = degrees * Mathf::Deg2Rad;
    return centre + Vector2(-std::sin(a), std::cos(a)) * radius;
}

// Digits drawn as strokes in a unit box (x right, y up).
const std::vector<std::vector<Vector2>>& DigitStrokes(int digit) {
    // Indexed by digit and built once, on the first call. Each inner list is one unbroken line
    // through its points, so a digit that needed a lifted pen would take a second list.
    static const std::vector<std::vector<std::vector<Vector2>>> kDigits = {
        {{{0.5f, 1}, {0.1f, 0.8f}, {0.1f, 0.2f}, {0.5f, 0}, {0.9f, 0.2f}, {0.9f, 0.8f}, {0.5f, 1}}},
        {{{0.25f, 0.75f}, {0.55f, 1}, {0.55f, 0}}},
        {{{0.1f, 0.8f}, {0.5f, 1}, {0.9f, 0.8f}, {0.9f, 0.6f}, {0.1f, 0}, {0.9f, 0}}},
        {{{0.1f, 0.9f},
          {0.5f, 1},
          {0.9f, 0.8f},
          {0.5f, 0.55f},
          {0.9f, 0.25f},
          {0.5f, 0},
          {0.1f, 0.1f}}},
        {{{0.7f, 0}, {0.7f, 1}, {0.1f, 0.3f}, {0.9f, 0.3f}}},
        {{{0.9f, 1},
          {0.15f, 1},
          {0.1f, 0.55f},
          {0.6f, 0.6f},
          {0.9f, 0.3f},
          {0.55f, 0},
          {0.1f, 0.1f}}},
        {{{0.8f, 0.95f},
          {0.4f, 1},
          {0.1f, 0.6f},
          {0.1f, 0.2f},
          {0.5f, 0},
          {0.9f, 0.25f},
          {0.5f, 0.5f},
          {0.1f, 0.35f}}},
        {{{0.1f, 1}, {0.9f, 1}, {0.4f, 0}}},
        {{{0.5f, 0.55f},
          {0.15f, 0.78f},
          {0.5f, 1},
          {0.85f, 0.78f},
          {0.5f, 0.55f},
          {0.1f, 0.25f},
          {0.5f, 0},
          {0.9f, 0.25f},
          {0.5f, 0.55f}}},
        {{{0.9f, 0.65f},
          {0.5f, 0.45f},
          {0.1f, 0.7f},
          {0.5f, 1},
          {0.9f, 0.75f},
          {0.9f, 0.3f},
          {0.5f, 0},
          {0.2f, 0.05f}}},
    };
    // Values outside 0..9 are drawn as the nearest digit instead of indexing past the table.
    return kDigits[static_cast<size_t>(std::clamp(digit, 0, 9))];
}

// Distance to the union of the digit's segments, the smallest one winning. The unit box is scaled
// to 0.6 of the height across, so height 22 gives 13.2 wide. `stroke` is a half width and reaches
// beyond that box.
float SdDigit(Vector2 p, int digit, Vector2 centre, float height, float stroke) {
    const float w = height * 0.6f;
    const Vector2 origin = centre - Vector2(w * 0.5f, height * 0.5f);
    float d = 1e9f;
    for (const auto& line : DigitStrokes(digit))
        for (size_t i = 0; i + 1 < line.size(); ++i)
            d = std::min(d, SdSegment(p, origin + line[i] * Vector2(w, height),
                                      origin + line[i + 1] * Vector2(w, height), stroke));
    return d;
}
} // namespace

std::shared_ptr<Texture2D> MakeRoundButtonTexture() {
    constexpr int kSize = 256;
    const Vector2 c(kSize * 0.5f);
    // The 2 pixel margin leaves room for the antialiased edge, which would otherwise be cut off at
    // the image border.
    const float r = kSize * 0.5f - 2;
    PixelImage img(kSize, kSize);
    img.Each([&](int x, int y, Color& px) {
        const Vector2 p(x + 0.5f, y + 0.5f);
        const float d = SdCircle(p, c, r);
        const float cover = PixelImage::Coverage(d);
        // Pixels outside keep the transparent white fill. Those inside are overwritten, not
        // blended, so coverage goes straight into alpha.
        if (cover <= 0) return;
        // Lit from above: brighter at the top, a darker rim all round.
        const float height = (p.y - c.y) / r;
        // Runs from about 0.72 at the bottom to 0.96 at the top.
        float v = 0.84f + 0.12f * height;
        // The factor falls from 1 at 14 pixels inside the edge to 0.75 at 2 pixels inside, and
        // stays there out to the edge.
        v *= 1 - 0.25f * SmoothStep(-14, -2, d);
        px = Color(v, v, v, cover);
    });
    return Finish(img, "RoundButton");
}

std::shared_ptr<Texture2D> MakeSteeringWheelTexture() {
    constexpr int kSize = 256;
    const Vector2 c(kSize * 0.5f);
    const float outer = kSize * 0.5f - 3, inner = outer - 26;
    const Color rim(0.13f, 0.13f, 0.14f, 1), grip(0.2f, 0.2f, 0.22f, 1),
        metal(0.55f, 0.57f, 0.6f, 1);
    // The transparent fill has the rim's dark colour, so filtering at the outline does not mix in
    // a light fringe.
    PixelImage img(kSize, kSize, Color(0.13f, 0.13f, 0.14f, 0));
    img.Each([&](int x, int y, Color& px) {
        const Vector2 p(x + 0.5f, y + 0.5f);
        const float r = glm::length(p - c);
        // Negative only between the two circles: outer is 125 and inner 99, so r = 112 gives -13,
        // the middle of the rim.
        const float ring = std::max(r - outer, inner - r);
        // Spokes to the left, the right and down (y runs up).
        float spoke = std::min(SdSegment(p, c, c + Vector2(-inner, 8), 11),
                               SdSegment(p, c, c + Vector2(inner, 8), 11));
        // The spokes end on the inner circle, and their round caps run on into the rim, so no gap
        // shows at the joint.
        spoke = std::min(spoke, SdSegment(p, c, c + Vector2(0, -inner), 13));
        const float hub = SdCircle(p, c, 34);
        if (PixelImage::Coverage(ring) > 0) {
            // Grip ridges around the rim, lighter toward the top.
            const float angle = std::atan2(p.y - c.y, p.x - c.x);
            // The multiplier must be a whole number: atan2 jumps from pi to -pi at the left, and
            // only then do the ridges meet there.
            const float ridge = 0.5f + 0.5f * std::cos(angle * 48);
            Color col = Color::Lerp(rim, grip, ridge * 0.6f + 0.4f * (p.y / kSize));
            // 0 in the middle of the rim and 1 at either edge, so shade goes from 1.15 down to 0.8
            // and the rim looks rounded.
            const float toward = std::fabs(r - (outer + inner) * 0.5f) / ((outer - inner) * 0.5f);
            const float shade = 1.15f - 0.35f * toward * toward;
            col = Color(col.r * shade, col.g * shade, col.b * shade, 1);
            img.Blend(x, y, col, PixelImage::Coverage(ring));
        }
        // Order matters from here on: spokes cover the rim, the hub covers where they meet, the
        // metal disc sits on the hub, and the marker goes over the rim last.
        img.Blend(x, y, Color(0.17f, 0.17f, 0.19f, 1), PixelImage::Coverage(spoke));
        img.Blend(x, y, Color(0.2f, 0.2f, 0.22f, 1), PixelImage::Coverage(hub));
        img.Blend(x, y, metal, PixelImage::Coverage(SdCircle(p, c, 14)));
        // The marker at twelve o'clock.
        const float marker =
            SdRoundRect(p, Vector2(c.x, c.y + (outer + inner) * 0.5f), Vector2(6, 13), 3);
        img.Blend(x, y, Color(0.95f, 0.55f, 0.1f, 1), PixelImage::Coverage(marker));
        (void)px;
    });
    return Finish(img, "SteeringWheel");
}

std::shared_ptr<Texture2D> MakeRevDialTexture() {
    constexpr int kSize = 256;
    const Vector2 c(kSize * 0.5f);
    const float r = kSize * 0.5f - 2;
    constexpr int kMajor = 8, kMinorPerMajor = 4;
    constexpr float kRedFrom = 6.5f;
    const Color face(0.06f, 0.07f, 0.09f, 1), tick(0.92f, 0.93f, 0.95f, 1),
        red(0.9f, 0.15f, 0.1f, 1);
    PixelImage img(kSize, kSize, Color(0.06f, 0.07f, 0.09f, 0));
    // A full disc first, then the face 5 pixels smaller on top, which leaves the lighter disc
    // showing as a ring.
    img.Fill(Color(0.35f, 0.37f, 0.4f, 1), [&](Vector2 p) { return SdCircle(p, c, r); });
    img.Fill(face, [&](Vector2 p) { return SdCircle(p, c, r - 5); });
    auto angleOf = [&](float value) {
        // Linear from value 0 to kMajor. The red band's test below relies on the angle falling as
        // the value rises.
        return kDialAngleAtZero + (kDialAngleAtFull - kDialAngleAtZero) * value / kMajor;
    };
    // The red band over the top of the range.
    img.Fill(red, [&](Vector2 p) {
        const Vector2 d = p - c;
        // The inverse of OnDial's convention, so it compares directly with angleOf. The result
        // lies in -180..180, and the band's limits have to as well.
        const float angle = std::atan2(-d.x, d.y) * Mathf::Rad2Deg;
        // A ring centred on radius 110 and 5 pixels to each side. Outside the angles the huge
        // distance gives no coverage, so the band's ends are cut square, without antialiasing.
        const float band = std::fabs(glm::length(d) - (r - 16)) - 5;
        const bool inside = angle <= angleOf(kRedFrom) && angle >= angleOf(kMajor);
        return inside ? band : 1e9f;
    });
    // The bound is inclusive so that the last value gets its tick: 33 ticks, from 0 to 8 in
    // quarters. Quarters are exact in float, so m = 26 equals 6.5 and is the first red one.
    for (int m = 0; m <= kMajor * kMinorPerMajor; ++m) {
        const float value = static_cast<float>(m) / kMinorPerMajor;
        const bool major = m % kMinorPerMajor == 0;
        const float a = angleOf(value);
        const Vector2 from = OnDial(c, a, r - (major ? 30 : 22)), to = OnDial(c, a, r - 10);
        const Color col = value >= kRedFrom ? red : tick;
        // Limits the fill to the tick's surroundings instead of the whole image. The 4 pixel
        // margin must exceed the larger half width, 2.6, plus half a pixel of soft edge.
        const Rect box(std::min(from.x, to.x) - 4, std::min(from.y, to.y) - 4,
                       std::fabs(to.x - from.x) + 8, std::fabs(to.y - from.y) + 8);
        img.Fill(col, box, [&](Vector2 p) { return SdSegment(p, from, to, major ? 2.6f : 1.4f); });
        if (major) {
            const Vector2 at = OnDial(c, a, r - 50);
            const int digit = m / kMinorPerMajor;
            // The 28 pixel box holds the digit with its stroke: 11 + 1.9 pixels up from the centre
            // is within 14. A taller digit needs a larger box.
            img.Fill(col, Rect(at.x - 14, at.y - 14, 28, 28),
                     [&](Vector2 p) { return SdDigit(p, digit, at, 22, 1.9f); });
        }
    }
    img.Fill(Color(0.3f, 0.31f, 0.34f, 1), [&](Vector2 p) { return SdCircle(p, c, 11); });
    return Finish(img, "RevDial");
}

std::shared_ptr<Texture2D> MakeRevNeedleTexture() {
    constexpr int kWidth = 32, kHeight = 256;
    PixelImage img(kWidth, kHeight);
    // Tapers from 14 pixels wide at the bottom edge to 3 at y = 252, centred across the image. The
    // corners must stay in order around the outline for SdPolygon.
    const std::vector<Vector2> shape = {{kWidth * 0.5f - 7, 0},
                                        {kWidth * 0.5f + 7, 0},
                                        {kWidth * 0.5f + 1.5f, kHeight - 4.0f},
                                        {kWidth * 0.5f - 1.5f, kHeight - 4.0f}};
    img.Fill(kWhite, [&](Vector2 p) { return SdPolygon(p, shape); });
    return Finish(img, "RevNeedle");
}

std::shared_ptr<Texture2D> MakePedalTexture(bool brake) {
    constexpr int kWidth = 192, kHeight = 256;
    const Vector2 c(kWidth * 0.5f, kHeight * 0.5f);
    // Half sizes, so the brake plate is 184 by 184 and the accelerator 120 by 244; both fit the
    // 192 by 256 image with a margin.
    const Vector2 half = brake ? Vector2(88, 92) : Vector2(60, 122);
    PixelImage img(kWidth, kHeight);
    img.Each([&](int x, int y, Color&) {
        const Vector2 p(x + 0.5f, y + 0.5f);
        const float plate = SdRoundRect(p, c, half, brake ? 26.0f : 30.0f);
        if (PixelImage::Coverage(plate) <= 0) return;
        // Rubber ribs across the pedal, inside a smooth border.
        const float inside = SdRoundRect(p, c, half - Vector2(14), brake ? 14.0f : 18.0f);
        // A wave along y that peaks at the centre and repeats every 18 pixels on the brake, every
        // 20 on the accelerator.
        const float rib =
            0.5f + 0.5f * std::cos((p.y - c.y) / (brake ? 18.0f : 20.0f) * 2 * Mathf::PI);
        // The border goes from 0.9 down to 0.82 at the plate's edge. Within the inner rectangle
        // the next line replaces this: 0.95 where rib is below 0.55, falling to 0.65 where it is
        // above 0.8.
        float v = 0.9f - 0.08f * SmoothStep(-8, 0, plate);
        if (inside < 0) v = 0.95f - 0.3f * SmoothStep(0.55f, 0.8f, rib);
        img.Blend(x, y, Color(v, v, v, 1), PixelImage::Coverage(plate));
    });
    return Finish(img, brake ? "BrakePedal" : "AcceleratorPedal");
}

std::shared_ptr<Texture2D> MakeArrowTexture(float degrees) {
    constexpr int kSize = 128;
    const Vector2 c(kSize * 0.5f);
    const float a = degrees * Mathf::Deg2Rad;
    // glm takes matrices column by column, so this turns counter-clockwise. At 0 degrees the tip
    // is at (94, 64), pointing right; at 180 it is at (34, 64), pointing left.
    const glm::mat2 turn(std::cos(a), std::sin(a), -std::sin(a), std::cos(a));
    const Vector2 tip = c + turn * Vector2(30, 0);
    const Vector2 top = c + turn * Vector2(-18, 40), bottom = c + turn * Vector2(-18, -40);
    PixelImage img(kSize, kSize);
    img.Fill(kWhite, [&](Vector2 p) {
        // The smaller distance joins both strokes into one shape before blending, so the overlap
        // at the tip is covered once and leaves no seam.
        return std::min(SdSegment(p, top, tip, 11), SdSegment(p, bottom, tip, 11));
    });
    return Finish(img, "Arrow");
}

std::shared_ptr<Texture2D> MakeHornIconTexture() {
    constexpr int kSize = 128;
    PixelImage img(kSize, kSize);
    // A mouthpiece and a flaring bell facing right, then three arcs of sound.
    const std::vector<Vector2> bell = {{12, 58}, {50, 58}, {80, 34}, {80, 94}, {50, 70}, {12, 70}};
    const Vector2 centre(78, 64);
    img.Fill(kWhite, [&](Vector2 p) {
        float d =
            std::min(SdPolygon(p, bell) - 2, SdRoundRect(p, Vector2(14, 64), Vector2(6, 12), 3));
        for (float radius : {18.0f, 30.0f, 42.0f}) {
            const Vector2 q = p - centre;
            const float arc = std::fabs(glm::length(q) - radius) - 3.5f;
            // How far the direction lies beyond 0.65 radians either side of right. Multiplying by
            // the radius turns it into roughly pixels, so the arcs' ends are antialiased like
            // their sides; max then keeps only the part of the ring within the wedge.
            const float wedge = std::fabs(std::atan2(q.y, q.x)) - 0.65f;
            d = std::min(d, std::max(arc, wedge * glm::length(q)));
        }
        return d;
    });
    return Finish(img, "Horn");
}

std::shared_ptr<Texture2D> MakePauseIconTexture() {
    constexpr int kSize = 128;
    PixelImage img(kSize, kSize);
    img.Fill(kWhite, [&](Vector2 p) {
        // Two bars 26 wide and 80 high, mirrored about x = 64 with a gap of 14 between them.
        return std::min(SdRoundRect(p, Vector2(44, 64), Vector2(13, 40), 6),
                        SdRoundRect(p, Vector2(84, 64), Vector2(13, 40), 6));
    });
    return Finish(img, "Pause");
}

UiTextures MakeUiTextures() {
    // Painted when first drawn: a headless run never draws them.
    auto later = [](const char* name, int w, int h, std::function<std::shared_ptr<Texture2D>()> f) {
        return PixelImage::Later(name, w, h, TextureWrapMode::Clamp, false, std::move(f));
    };
    // Each size here must equal the one its painter uses: Later copies the painted bytes only if
    // the dimensions match, so changing kSize alone would lose the picture.
    UiTextures t;
    t.roundButton = later("RoundButton", 256, 256, MakeRoundButtonTexture);
    t.steeringWheel = later("SteeringWheel", 256, 256, MakeSteeringWheelTexture);
    t.revDial = later("RevDial", 256, 256, MakeRevDialTexture);
    t.revNeedle = later("RevNeedle", 32, 256, MakeRevNeedleTexture);
    t.acceleratorPedal =
        later("AcceleratorPedal", 192, 256, [] { return MakePedalTexture(false); });
    t.brakePedal = later("BrakePedal", 192, 256, [] { return MakePedalTexture(true); });
    // Both arrows carry the same name, so only the field tells them apart; the angle is fixed in
    // the lambda because `later` takes a painter without arguments.
    t.arrowLeft = later("Arrow", 128, 128, [] { return MakeArrowTexture(180); });
    t.arrowRight = later("Arrow", 128, 128, [] { return MakeArrowTexture(0); });
    t.horn = later("Horn", 128, 128, MakeHornIconTexture);
    t.pause = later("Pause", 128, 128, MakePauseIconTexture);
    return t;
}

} // namespace Assets
