/*
 * Files each id under the 8-unit stretches of z that its range covers, so a query reads just the
 * lists for its own stretch plus the long ids. Each entry remembers where its id was filed, which
 * is how a later move or removal finds the right lists. Queries share a running stamp that keeps
 * an id found in several lists from being returned twice.
 */
#include "platform/physics/z_slices.hpp"

#include <algorithm>

namespace {
// Fills the gap with the last id, so list order is not kept.
void Drop(std::vector<int>& list, int id) {
    auto it = std::find(list.begin(), list.end(), id);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}
} // namespace

void ZSlices::Place(int id, float lo, float hi) {
    if (m_entries.size() <= static_cast<size_t>(id)) m_entries.resize(static_cast<size_t>(id) + 1);
    Entry& e = m_entries[static_cast<size_t>(id)];
    // Nowhere, everywhere or very long: read by every query.
    const bool isLong = !(hi - lo <= kLongest) || !std::isfinite(lo) || !std::isfinite(hi);
    const int64_t first = isLong ? 0 : SliceOf(lo);
    const int64_t last = isLong ? -1 : SliceOf(hi);
    // A box moving from [3, 10] to [5, 12] still covers slices 0 to 1, so no list changes.
    if (e.filed && e.isLong == isLong && e.first == first && e.last == last) return;
    // Must come before the new range is stored: Unfile uses the old one to find the lists.
    Unfile(id, e);
    e.filed = true;
    e.isLong = isLong;
    e.first = first;
    e.last = last;
    if (isLong) m_long.push_back(id);
    for (int64_t s = first; s <= last; ++s)
        List(s).push_back(id);
}

void ZSlices::Remove(int id) {
    if (static_cast<size_t>(id) < m_entries.size()) Unfile(id, m_entries[static_cast<size_t>(id)]);
}

void ZSlices::Unfile(int id, Entry& e) {
    if (!e.filed) return;
    if (e.isLong) Drop(m_long, id);
    for (int64_t s = e.first; s <= e.last; ++s)
        Drop(List(s), id);
    e.filed = false;
}

bool ZSlices::Query(float lo, float hi, std::vector<int>& out) {
    if (!(hi - lo <= kWidestQuery)) return false;
    // When the counter wraps to 0, old stamps could match again and hide ids, so they are all
    // cleared and counting resumes at 1.
    if (++m_stamp == 0) {
        for (Entry& e : m_entries)
            e.stamp = 0;
        m_stamp = 1;
    }
    out.insert(out.end(), m_long.begin(), m_long.end());
    for (int64_t s = SliceOf(lo), last = SliceOf(hi); s <= last; ++s) {
        for (int id : List(s)) {
            Entry& e = m_entries[static_cast<size_t>(id)];
            if (e.stamp == m_stamp) continue;
            e.stamp = m_stamp;
            out.push_back(id);
        }
    }
    return true;
}
