#include "Qorvel32/ModuleStrings.h"

namespace qorvel32 {

// Messages of the PC card: its search, its utility block, its erase, its type.
constinit const platform::StringEntry kCardStrings[] = {
    {7529, "You need to select a drive in the drive list box."},
    {7532, "Data on PCMCIA card is erased."},
    {8016, "Error Code 16\n\nCould not open file on PCMCIA card."},
    {8017, "Error Code 17\n\nCould not read file on PCMCIA card."},
    {8018, "Error Code 18\n\nCould not write to file on PCMCIA card."},
    {8019, "Error Code 19\n\nCannot find PCMCIA card."},
    {8021, "Error Code 21\n\nError getting disk size from PCMCIA card."},
    {8045, "Error Code 45\n\nNot a valid card."},
    {8052, "Error Code 52\n\nNot a valid card."},
};
const std::size_t kCardStringCount = std::size(kCardStrings);

}  // namespace qorvel32
