#pragma once
// Copies of programs and modules in a fresh folder that every user may enter, read and execute,
// for a test that runs them as another user (FileAccess::AsNobody, AsUnlistedUser): the build
// itself may lie below a folder only its owner may enter (a clone in root's home, a folder made
// by mktemp -d), where exec fails for that user. The copies keep their file names, so that a
// program finds what lies beside it as it does in the build.
#include "tests/support/TempDir.h"

#include <filesystem>
#include <initializer_list>
#include <string>

namespace qvtest {

class ProgramCopies {
public:
    // Throws when a file cannot be copied, or when other users could not reach the folder (a
    // temporary folder below one that only its owner may enter).
    explicit ProgramCopies(std::initializer_list<std::filesystem::path> files);

    // The copy of the file given by its original path.
    std::string operator[](const std::filesystem::path& original) const;

private:
    TempDir dir_;
};

}  // namespace qvtest
