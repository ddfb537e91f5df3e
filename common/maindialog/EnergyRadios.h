#pragma once
// The main dialogs' five shock-energy radios and the energy family and second-shock energy each
// stands for; both device modules number and read them alike.
#include "common/maindialog/MainDialogIds.h"
#include "common/maindialog/RecordControls.h"

#include <array>

namespace qorvel::maindialog {

// In the order the controls are read: the first checked radio counts. Family 2 gives 200 joules
// whatever its second shock says.
inline constexpr std::array<EnergyRadio, 5> kEnergyRadios{{
    {IDC_ENERGY_200_200_200, 2, 200, true},
    {IDC_ENERGY_150_150_200, 1, 200},
    {IDC_ENERGY_150_200_200, 1, 300},
    {IDC_ENERGY_200_200_300, 0, 200},
    {IDC_ENERGY_200_300_300, 0, 300},
}};

}  // namespace qorvel::maindialog
