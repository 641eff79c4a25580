// Colliders filed by where they lie along z, the length of the road: a ray meets only those in
// the slices of road it crosses. Slices kRing apart share a list (a query then gets a few more
// ids, never fewer), which keeps the lists in one array. Boxes longer than many slices sit in
// one list that every query reads.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

class ZSlices {
public:
    static constexpr float kSlice = 8.0f;
    // Longer boxes, and rays longer than kWidestQuery, skip the slices.
    static constexpr float kLongest = 16 * kSlice;
    static constexpr int kRing = 64;
    static constexpr float kWidestQuery = (kRing - 2) * kSlice;

    // Files `id` (a small number, handed out again once removed) for its z range.
    void Place(int id, float lo, float hi);
    void Remove(int id);
    // Appends, once each, every id whose z range may meet [lo, hi]. False, and nothing appended,
    // when the range is too wide for the slices to help.
    bool Query(float lo, float hi, std::vector<int>& out);

private:
    struct Entry {
        bool filed = false;
        bool isLong = false;
        int64_t first = 0, last = -1;
        uint32_t stamp = 0;
    };
    static int64_t SliceOf(float z) { return static_cast<int64_t>(std::floor(z / kSlice)); }
    std::vector<int>& List(int64_t slice) {
        return m_slices[static_cast<size_t>(slice & (kRing - 1))];
    }
    void Unfile(int id, Entry& e);

    std::vector<Entry> m_entries; // by id
    std::vector<std::vector<int>> m_slices = std::vector<std::vector<int>>(kRing);
    std::vector<int> m_long;
    uint32_t m_stamp = 0;
};
