#include "presentation/pulse_cue.hpp"

#include "platform/time.hpp"
#include "platform/ui/graphic.hpp"

#include <cmath>

namespace {
constexpr int kSwells = 2;
} // namespace

void PulseCue::Play() {
    // The rest state is what the element looks like before its first cue; a cue that is
    // restarted half way must not take its swollen look for the rest.
    if (!m_rested) {
        m_restScale = transform()->localScale();
        if (const auto* graphic = gameObject()->GetComponent<Graphic>())
            m_restColor = graphic->color;
        m_rested = true;
    }
    m_left = m_Seconds;
}

void PulseCue::Update() {
    if (m_left <= 0) return;
    m_left -= Time::deltaTime();
    if (m_left <= 0) {
        Settle();
        return;
    }
    const float done = 1 - m_left / m_Seconds;
    // Up and down kSwells times; the colour holds through the cue and fades at its end.
    const float swell = std::fabs(std::sin(done * kSwells * Mathf::PI));
    transform()->setLocalScale(m_restScale * (1 + m_Swell * swell));
    if (auto* graphic = gameObject()->GetComponent<Graphic>()) {
        const float tint = Mathf::Clamp01((1 - done) * 4);
        graphic->color = Color::Lerp(m_restColor, m_Color, tint);
    }
}

void PulseCue::Settle() {
    m_left = 0;
    transform()->setLocalScale(m_restScale);
    if (auto* graphic = gameObject()->GetComponent<Graphic>()) graphic->color = m_restColor;
}
