/*
 * Holds the module's English message texts keyed by number, exported together with their count.
 */
#include "Qorvel10/ModuleStrings.h"

namespace qorvel10 {

// 9577 and 9578 are the parts that FormatErrorWithCode puts before and after a code.
const platform::StringEntry kAppStrings[] = {
    {8083, "Error Code 83\n\nThis AED does not support\ncode updates."},
    {8084, "Error Code 84\n\nConnection with the AED\nwas not established."},
    {9525, "ProductVersion in VS_VERSION_INFO looks broken (Minor Version). Should be MM.mm.xx.00"},
    {9526, "ProductVersion in VS_VERSION_INFO looks broken (Major Version). Should be MM.mm.xx.00"},
    {9527, "ProductVersion in VS_VERSION_INFO looks empty. Should be MM.mm.xx.00"},
    {9577, "\nError Code is"},
    {9578, "\n\nClick OK to continue..."},
};
const std::size_t kAppStringCount = std::size(kAppStrings);

}  // namespace qorvel10
