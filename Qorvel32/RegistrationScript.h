/*
 * The %CLSID%, %MODULE% and %LIBID% tokens are filled in when the script runs, and both ProgIDs
 * name the same class ID.
 */
#pragma once
// The module's registration script (resource 120): its ProgIDs and its class key.

namespace qorvel32 {

// NoRemove keeps the shared CLSID key when the module is unregistered, while ForceRemove deletes
// this class's key with everything below it.
inline constexpr const char* kRegistrationScript = R"(HKCR
{
    Qorvel32.Qorvel9.1 = s 'Qorvel9 Class'
    {
        CLSID = s '%CLSID%'
    }
    Qorvel32.Qorvel9 = s 'Qorvel9 Class'
    {
        CLSID = s '%CLSID%'
        CurVer = s 'Qorvel32.Qorvel9.1'
    }
    NoRemove CLSID
    {
        ForceRemove %CLSID% = s 'Qorvel9 Class'
        {
            ProgID = s 'Qorvel32.Qorvel9.1'
            VersionIndependentProgID = s 'Qorvel32.Qorvel9'
            InprocServer32 = s '%MODULE%'
            {
                val ThreadingModel = s 'Apartment'
            }
            'TypeLib' = s '%LIBID%'
        }
    }
}
)";

}  // namespace qorvel32
