/*
 * Lists the main dialog's texts by id, with their count: titles 108 and 103 (normal and factory),
 * window-menu entries 102 and 9596, the version-check pieces 9590 to 9594, 9595 for the About box,
 * and the error messages.
 */
#include "Qorvel10/ModuleStrings.h"

namespace qorvel10 {

// Texts of the main dialog, its window menu, its version check and its messages.
const platform::StringEntry kMainDialogStrings[] = {
    {102, "&About Qorvel..."},
    {103, "Factory Qorvel"},
    {108, "Qorvel"},
    {6744, "Communications established successfully"},
    {8099, "Error Code 99\n\nCPR Prompt Set not supported. "},
    {8106, "Error Code 106. CPR Prompt error."},
    {8107, "Error Code 107. Invalid Startup Prompt."},
    {9566, "User Defined Identifiers"},
    {9590, "VS_VERSION_INFO ProductVersion is Invalid\n\nMajor version is defined as the first segment of "
           "ProductVersion\nMinor version is defined as the second segment of ProductVersion\n\n"},
    {9591, "Major Version:"},
    {9592, "Minor Version:"},
    {9593, "(must be at least 11)\n"},
    {9594, "(must be at least 5)"},
    {9595, "Version"},
    {9596, "Help"},
};
// Taken from the array, so it is 15 as listed and follows any entry that is added.
const std::size_t kMainDialogStringCount = std::size(kMainDialogStrings);

}  // namespace qorvel10
