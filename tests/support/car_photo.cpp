#include "support/car_photo.hpp"

#include "menus/menu_manager.hpp"
#include "platform/ui/graphic.hpp"
#include "player_car/car_manager.hpp"

#include <algorithm>
#include <cmath>

namespace car_photo {

float PaintShare(const Texture2D& picture, const Color& paint) {
    const float sum = paint.r + paint.g + paint.b;
    if (sum <= 0) return 0;
    int hits = 0;
    for (const Color& c : picture.GetPixels()) {
        const float s = c.r + c.g + c.b;
        hits += s > 0.15f && std::fabs(c.r / s - paint.r / sum) < 0.07f &&
                std::fabs(c.g / s - paint.g / sum) < 0.07f;
    }
    return static_cast<float>(hits) / static_cast<float>(picture.width() * picture.height());
}

bool Saturated(const Color& c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 0.3f;
}

std::shared_ptr<Texture2D> StripPicture(int button) {
    MenuManager* menu = MenuManager::Instance();
    if (!menu || !menu->m_CarsButtonsParent || button < 0 ||
        button >= static_cast<int>(menu->m_CarsButtonsParent->transform()->childCount()))
        return nullptr;
    auto* image = menu->m_CarsButtonsParent->transform()
                      ->GetChild(button)
                      ->gameObject()
                      ->GetComponent<RawImage>();
    return image ? std::dynamic_pointer_cast<Texture2D>(image->texture) : nullptr;
}

int CarPictured(int button) {
    const std::shared_ptr<Texture2D> picture = StripPicture(button);
    CarManager* cars = CarManager::Instance();
    if (!picture || !cars) return -1;
    // A car takes up a tenth of its photograph at the least.
    constexpr float kLeast = 0.08f;
    int best = -1;
    float bestShare = kLeast;
    for (size_t i = 0; i < cars->m_CarsList.size(); ++i) {
        const Color paint = cars->m_CarsList[i]->m_Color;
        if (!Saturated(paint)) continue;
        const float share = PaintShare(*picture, paint);
        if (share > bestShare) {
            bestShare = share;
            best = static_cast<int>(i);
        }
    }
    return best;
}

} // namespace car_photo
