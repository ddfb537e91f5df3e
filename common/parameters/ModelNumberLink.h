#pragma once
// What the model-number fetch needs of the link object besides opening it through the
// application: the two flags it sets for a quiet, renegotiated open, and closing the link.
namespace qorvel::parameters {

class ModelNumberLink {
public:
    virtual ~ModelNumberLink() = default;
    virtual int IsQuiet() const = 0;
    virtual void SetQuiet(int quiet) = 0;
    virtual int IsBaudRateKnown() const = 0;
    virtual void SetBaudRateKnown(int known) = 0;
    // Closes the port and leaves the link idle.
    virtual void EndComm() = 0;
};

}  // namespace qorvel::parameters
