#pragma once
// The module's settings in "Qorvel.ini": read into its global document, written back one setting
// at a time, as the module's settings table says.
namespace qorvel::parameters {

class ParameterHost;

// Loads every setting of the module's table into its document and writes back what is missing.
void ReadSettings(ParameterHost& host);
// Stores one setting, chosen by its code; a code without a row stores the port.
void WriteSetting(ParameterHost& host, int code);

}  // namespace qorvel::parameters
