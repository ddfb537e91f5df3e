/*
 * Joins the areas' entry lists into one vector sorted by id and refuses any id given twice, so
 * that lookups can use binary search.
 */
#include "platform/text/StringTable.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

StringTable::StringTable(std::initializer_list<std::span<const StringEntry>> parts) {
    for (auto part : parts) entries_.insert(entries_.end(), part.begin(), part.end());
    std::sort(entries_.begin(), entries_.end(),
              [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; });
    // After sorting, equal ids sit side by side, so one pass over neighbours finds any duplicate.
    auto dup = std::adjacent_find(entries_.begin(), entries_.end(),
                                  [](const StringEntry& a, const StringEntry& b) { return a.id == b.id; });
    if (dup != entries_.end())
        throw std::logic_error("string table: id " + std::to_string(dup->id) + " appears twice");
}

std::string StringTable::Load(unsigned id) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const StringEntry& e, unsigned v) { return e.id < v; });
    // lower_bound lands on the first entry not below the id; for ids 2 and 5, id 4 lands on 5, no
    // match.
    if (it == entries_.end() || it->id != id) return {};
    return it->text;
}

bool StringTable::Contains(unsigned id) const {
    return std::binary_search(entries_.begin(), entries_.end(), StringEntry{id, nullptr},
                              [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; });
}

}  // namespace platform
