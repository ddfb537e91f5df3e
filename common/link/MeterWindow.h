#pragma once
// The progress meter's window as the link drives it. The window tells the link when the user
// closed it (MeterClosedByUser), which is how a transfer learns of a cancel.
#include <string>

namespace qorvel::link {

class MeterWindow {
public:
    virtual ~MeterWindow() = default;
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void SetPercentText(const std::string& text) = 0;
    // Fills the bar to `percent` (0-100) of its width.
    virtual void PaintBar(int percent) = 0;
    virtual void SetCaption(const std::string& text) = 0;
    virtual void EnableCancel(bool enable) = 0;
    virtual void Activate() = 0;
    // Shows the changes on the screen at once, without waiting for the link's next dispatch of
    // events.
    virtual void Paint() = 0;
};

}  // namespace qorvel::link
