/*
 * Records what the link does to its progress meter in a MeterLog that the test owns. Each text,
 * bar position and caption change is appended or stored there. created and destroyed count the
 * meter's lifetimes, so the log is held by reference and must outlive every FakeMeter that writes
 * to it.
 */
#pragma once
// A progress meter without a window: keeps what the link showed in it.
#include "common/link/CComm.h"

#include <string>
#include <vector>

namespace qvtest {

struct MeterLog {
    std::vector<std::string> percents;
    std::vector<int> bars;
    std::vector<std::string> statuses;
    std::string caption;
    bool cancelEnabled = true;
    int created = 0;
    int activated = 0;
    int destroyed = 0;
};

class FakeMeter : public qorvel::link::MeterWindow {
public:
    explicit FakeMeter(MeterLog& log) : log_(log) { ++log_.created; }
    ~FakeMeter() override { ++log_.destroyed; }
    void SetStatusText(const std::string& text) override { log_.statuses.push_back(text); }
    void SetPercentText(const std::string& text) override { log_.percents.push_back(text); }
    void PaintBar(int percent) override { log_.bars.push_back(percent); }
    void SetCaption(const std::string& text) override { log_.caption = text; }
    void EnableCancel(bool enable) override { log_.cancelEnabled = enable; }
    void Activate() override { ++log_.activated; }
    void Paint() override {}

private:
    MeterLog& log_;
};

}  // namespace qvtest
