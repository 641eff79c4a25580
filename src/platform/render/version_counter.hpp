// Versions of render resources, so a GPU backend can tell when to upload again. Values come
// from one counter and are never seen twice, so (address, version) never repeats even when a
// freed resource's address is reused; a copy gets a value of its own.
#pragma once

#include <cstdint>

namespace RenderDetail {
inline std::uint64_t NextVersion() {
    static std::uint64_t counter = 0;
    return ++counter;
}
} // namespace RenderDetail

class VersionStamp {
public:
    VersionStamp() : m_value(RenderDetail::NextVersion()) {}
    VersionStamp(const VersionStamp&) : m_value(RenderDetail::NextVersion()) {}
    VersionStamp& operator=(const VersionStamp&) {
        Bump();
        return *this;
    }
    void Bump() { m_value = RenderDetail::NextVersion(); }
    std::uint64_t value() const { return m_value; }

private:
    std::uint64_t m_value;
};
