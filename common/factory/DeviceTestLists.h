#pragma once
// The lists of the test console that both device generations answer to alike: the MBat tests
// and the argument lists of the fixture commands. Each module's console table refers to them.
#include "common/factory/TestConsoleTable.h"

#include <string_view>

namespace qorvel::factory::lists {

inline constexpr MbatTest kMbatTests[] = {
    {"MBat Tests: Use shck"}, {"MSP430 Acknowledge"}, {"Audio Test"}, {"A/D Out1 (Battery)"},
    {"A/D Out2 (ECG)"}, {"A/D Out3 (IMPEDENCE)"}, {"A/D Out4 (CAP REF 1)"}, {"A/D Out5 (CAP REF 2)"},
    {"A/D Out6 (HVLIMREF1)"}, {"A/D Out7 (19.5V Supply)"}, {"A/D Out8 (DAC)"}, {"RTC Test"},
    {"DAC Test 1"}, {"DAC Test 2"}, {"DAC Test 3"}, {"LED Test"},
    {"MSP430 Test"}, {"NVI Test"}, {"NVI Test"}, {"NVI Test"},
    {"Cooked Impedance"}, {"Flash Test"}, {"1 kHz Audio Test"},
    {"Comms Test", false},  // the link itself uses the serial port
    {"FPGA Timer Test"},
};

inline constexpr std::string_view kReadPorts[] = {"FPGA Ver (Port 0x8C)", "Status (Port 0x88)",
                                           "Status w/Pace Clear (Port 0x88)", "FPGA Timer (Port 0x8E)"};
inline constexpr std::string_view kWritePorts[] = {"HV (Port 0x80)",     "Front Panel (Port 0x86)", "Misc (Port 0x84)",
                                            "HV DAC (Port 0x8C)", "186 P1",                  "186 P2",
                                            "Rescue Pulse (Port 0x8A)"};
inline constexpr std::string_view kDumps[] = {"Normal Dump", "A-Bridge Test Dump"};
inline constexpr std::string_view kOffOn[] = {"OFF", "ON"};
inline constexpr std::string_view kAdcChannels[] = {"Battery Volts", "ECG",          "Impedance",        "Cap Ref1",
                                             "Cap Ref2",      "HVLim Ref1",   "19.5 Volt Supply", "Energy Cmd"};
inline constexpr std::string_view kEnergies[] = {"150", "200", "270"};
inline constexpr int kEnergyValues[] = {150, 200, 270};
inline constexpr std::string_view kInterlockPaths[] = {"Ph1 igbt", "Ph2 igbt", "Ph1 scr", "Ph2 scr"};

}  // namespace qorvel::factory::lists
