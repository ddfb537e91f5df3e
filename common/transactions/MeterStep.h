#pragma once
// One step of the progress meter in a module's wording: its own inline text where it has one,
// else the text of the id in its string table.
#include "common/link/CComm.h"

#include <string_view>

namespace qorvel::transactions {

inline void MeterStep(link::CComm& link, int percent, unsigned textId, std::string_view words, int pause) {
    if (words.empty()) link.UpdateMeter(percent, textId, pause);
    else link.UpdateMeterText(percent, words, pause);
}

}  // namespace qorvel::transactions
