#pragma once
// The check of a record's values against the limits of its device type, before a record read
// from a device without an identity record is shown or one edited interactively is written.
namespace qorvel32 {

class CFileClass;

// Replaces each value the device type does not take, in a fixed order, each with its message
// (some quietly); 1 when a message was shown, else 0. A document that holds a device identity
// record is left alone (0).
int ValidateParameters(CFileClass& document);

}  // namespace qorvel32
