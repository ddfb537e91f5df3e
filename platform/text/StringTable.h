#pragma once
// A module's string table: message texts looked up by their numeric id.
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct StringEntry {
    unsigned id;
    const char* text;  // UTF-8
};

class StringTable {
public:
    // The table is assembled from the entry lists of the module's areas; an id must appear once.
    StringTable(std::initializer_list<std::span<const StringEntry>> parts);

    // The text of the id, or an empty text when the table has no entry for it.
    std::string Load(unsigned id) const;
    bool Contains(unsigned id) const;

private:
    std::vector<StringEntry> entries_;  // sorted by id
};

}  // namespace platform
