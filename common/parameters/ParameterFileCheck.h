#pragma once
// How the last load of a parameter text file went. Loading reads on whatever it finds (values
// are placed by line number); this tells a caller that must not write a damaged file into a
// device whether every line was there and well formed.
namespace qorvel::parameters {

struct ParameterFileCheck {
    int linesRead = 0;         // lines present, at most the module's line count (blank
                               // lines that end the file are none, except one in the place
                               // of the optional last line)
    int firstBadLine = 0;      // first line missing or not well formed; 0 when there is none
    int firstOtherKey = 0;     // first line whose key is not the one expected there; 0 when none

    bool WellFormed() const { return firstBadLine == 0; }
};

}  // namespace qorvel::parameters
