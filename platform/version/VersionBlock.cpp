/*
 * Reads a version block stored in a named ELF section of a binary's file and looks values up in it
 * by path. ModuleFileName walks the loaded objects to find which file holds an address, ReadFrom
 * opens that file and pulls out the section's bytes, and Parse turns its text into a map from
 * lower-cased paths to byte values that Query searches. ReadSection handles only 64-bit ELF files,
 * and a block is a plain value that owns its map, so Query's spans stay valid only while that
 * block exists.
 */
#include "platform/version/VersionBlock.h"

#include <cctype>
#include <cstring>
#include <utility>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

namespace platform::version {
namespace {

// ReadSection compares section names against this exactly, with case significant.
constexpr std::string_view kSectionName = ".qv_version";
// Parse rejects any text that does not begin with these characters.
constexpr std::string_view kMagic = "QVVB1";

// Lowers only the ASCII letters A to Z and ignores the locale, so stored paths and queried paths
// fold the same way.
std::string Fold(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Both the input and the output of the dl_iterate_phdr callback; first starts true so the callback
// can tell which object it is called for first.
struct FindResult {
    const void* address;
    std::string path;
    bool found = false;
    bool first = true;
    bool isMainProgram = false;
};

int FindObject(dl_phdr_info* info, std::size_t, void* data) {
    auto* result = static_cast<FindResult*>(data);
    // The first object dl_iterate_phdr reports is the main program, and it often comes with an
    // empty name.
    bool isMain = std::exchange(result->first, false);
    auto target = reinterpret_cast<ElfW(Addr)>(result->address);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD) continue;
        ElfW(Addr) start = info->dlpi_addr + ph.p_vaddr;
        // The end of each loaded segment is exclusive, so an address one past the end belongs to
        // no object.
        if (target >= start && target < start + ph.p_memsz) {
            result->found = true;
            result->isMainProgram = isMain;
            result->path = info->dlpi_name ? info->dlpi_name : "";
            // A nonzero return stops dl_iterate_phdr, so the first object whose segment covers the
            // address wins.
            return 1;
        }
    }
    return 0;
}

// pread may return fewer bytes than asked, so this loops until all are read; an error or end of
// file (n <= 0) fails the whole read.
bool ReadAt(int fd, std::uint64_t offset, void* out, std::size_t size) {
    auto* p = static_cast<char*>(out);
    while (size > 0) {
        ssize_t n = ::pread(fd, p, size, static_cast<off_t>(offset));
        if (n <= 0) return false;
        p += n;
        offset += static_cast<std::uint64_t>(n);
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::string> ReadSection(const std::filesystem::path& binary) {
    int fd = ::open(binary.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // Closes the descriptor on every return path below.
    struct Closer { int fd; ~Closer() { ::close(fd); } } closer{fd};
    Elf64_Ehdr eh{};
    // Accepts only a 64-bit ELF whose section header entries have the expected size, with at least
    // one section and a string-table index inside the table.
    if (!ReadAt(fd, 0, &eh, sizeof eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 ||
        eh.e_ident[EI_CLASS] != ELFCLASS64 || eh.e_shentsize != sizeof(Elf64_Shdr) || eh.e_shnum == 0 ||
        eh.e_shstrndx >= eh.e_shnum)
        return std::nullopt;
    std::vector<Elf64_Shdr> sections(eh.e_shnum);
    if (!ReadAt(fd, eh.e_shoff, sections.data(), sections.size() * sizeof(Elf64_Shdr))) return std::nullopt;
    const auto& names = sections[eh.e_shstrndx];
    // Caps the section-name table at 1 MiB before allocating memory for it.
    if (names.sh_size > (1u << 20)) return std::nullopt;
    std::string nameTable(names.sh_size, '\0');
    if (!ReadAt(fd, names.sh_offset, nameTable.data(), nameTable.size())) return std::nullopt;
    for (const auto& s : sections) {
        // Skips any name offset beyond the table; the string's own terminator keeps the name read
        // inside the buffer.
        if (s.sh_name >= nameTable.size()) continue;
        if (std::string_view(nameTable.c_str() + s.sh_name) != kSectionName) continue;
        // The first section with the name decides the result: a section with no file bytes, or one
        // over 64 KiB, gives nullopt without searching further.
        if (s.sh_type == SHT_NOBITS || s.sh_size > (1u << 16)) return std::nullopt;
        std::string content(s.sh_size, '\0');
        if (!ReadAt(fd, s.sh_offset, content.data(), content.size())) return std::nullopt;
        return content;
    }
    return std::nullopt;
}

}  // namespace

std::filesystem::path ModuleFileName(const void* addressInModule) {
    FindResult result{addressInModule, {}};
    ::dl_iterate_phdr(FindObject, &result);
    if (!result.found) return {};
    // For the main program, or for an object with no name, the file comes from /proc/self/exe
    // instead.
    if (result.isMainProgram || result.path.empty()) {
        std::error_code ec;
        auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::filesystem::path() : self;
    }
    return result.path;
}

std::optional<VersionBlock> VersionBlock::ReadFrom(const std::filesystem::path& binary) {
    auto section = ReadSection(binary);
    if (!section) return std::nullopt;
    // The section holds the block's text and its terminating zero.
    return Parse(std::string_view(section->c_str()));
}

// Each line is split at its first '='; lines without one, such as a bare magic line, are skipped,
// and a later line with the same folded path replaces an earlier one. Size() reports the whole
// text's length.
std::optional<VersionBlock> VersionBlock::Parse(std::string_view text) {
    if (!text.starts_with(kMagic)) return std::nullopt;
    VersionBlock block;
    block.size_ = text.size();
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        auto eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string path = Fold(line.substr(0, eq));
        std::string_view value = line.substr(eq + 1);
        std::vector<std::uint8_t> bytes;
        if (path == "\\varfileinfo\\translation") {
            // "0409 04B0[,...]": language and code page of each translation.
            std::string digits;
            for (char c : value)
                if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
            // Every 8 collected hex digits make one pair, and digits left over at the end are
            // dropped; "12345678" gives 0x1234 and 0x5678, stored as bytes 34 12 78 56.
            for (std::size_t i = 0; i + 8 <= digits.size(); i += 8) {
                auto lang = static_cast<std::uint16_t>(std::stoul(digits.substr(i, 4), nullptr, 16));
                auto cp = static_cast<std::uint16_t>(std::stoul(digits.substr(i + 4, 4), nullptr, 16));
                for (std::uint16_t v : {lang, cp}) {
                    bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
                    bytes.push_back(static_cast<std::uint8_t>(v >> 8));
                }
            }
        } else {
            // Any other value is kept as its raw characters, with no terminator.
            bytes.assign(value.begin(), value.end());
        }
        block.values_[path] = std::move(bytes);
    }
    return block;
}

std::optional<std::span<const std::uint8_t>> VersionBlock::Query(std::string_view subBlock) const {
    auto it = values_.find(Fold(subBlock));
    if (it == values_.end()) return std::nullopt;
    return std::span<const std::uint8_t>(it->second);
}

// Always returns this fixed id, whatever the environment.
std::uint16_t UserDefaultLangId() { return 0x0409; }

}  // namespace platform::version
