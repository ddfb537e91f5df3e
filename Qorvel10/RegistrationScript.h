/*
 * Holds the registry script for the module's in-process COM class as one raw string, so its braces
 * and quotes need no escaping.
 */
#pragma once
// The module's registration script (resource 81): its ProgIDs and its class key.

namespace qorvel10 {

// The registrar replaces %CLSID%, %MODULE% and %LIBID% before running the script; NoRemove keeps
// the shared CLSID key on unregistration, while ForceRemove drops this class's key with everything
// under it.
inline constexpr const char* kRegistrationScript = R"(HKCR
{
    Qorvel10.Qorvel10x.1 = s 'Qorvel10x Class'
    {
        CLSID = s '%CLSID%'
    }
    Qorvel10.Qorvel10x = s 'Qorvel10x Class'
    {
        CLSID = s '%CLSID%'
        CurVer = s 'Qorvel10.Qorvel10x.1'
    }
    NoRemove CLSID
    {
        ForceRemove %CLSID% = s 'Qorvel10x Class'
        {
            ProgID = s 'Qorvel10.Qorvel10x.1'
            VersionIndependentProgID = s 'Qorvel10.Qorvel10x'
            InprocServer32 = s '%MODULE%'
            {
                val ThreadingModel = s 'Apartment'
            }
            'TypeLib' = s '%LIBID%'
        }
    }
}
)";

}  // namespace qorvel10
