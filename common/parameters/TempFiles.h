#pragma once
// The temporary-file paths of one call and the record's start values.
namespace qorvel::parameters {

class ParameterHost;

// Names the document's parameter and error files in the current directory after the module's
// stems and the count of calls in progress, and sets the record's start values.
void InitTempFiles(ParameterHost& host);

}  // namespace qorvel::parameters
