/*
 * Decides a set reply's status word by walking a module's rule table in order: Holds applies one
 * rule's test, and DecideStatus returns the result of the first rule that holds.
 */
#include "common/transactions/StatusWord.h"

namespace qorvel::transactions {

namespace {
bool Holds(const StatusRule& rule, std::uint32_t s) {
    switch (rule.test) {
    case StatusTest::Equals: return s == rule.mask;
    case StatusTest::NoneOutside: return (s & ~rule.mask) == 0;
    case StatusTest::AnyOutside: return (s & ~rule.mask) != 0;
    case StatusTest::AnyOf: return (s & rule.mask) != 0;
    }
    return false;
}
}  // namespace

int DecideStatus(std::span<const StatusRule> rules, int otherwise, std::uint32_t status) {
    // With rules {AnyOf 0x4 gives 5, NoneOutside 0x3 gives kStatusVerify}, status 0x5 gives 5 and
    // status 0x1 gives kStatusVerify; an empty table gives otherwise.
    for (const StatusRule& rule : rules)
        if (Holds(rule, status)) return rule.result;
    return otherwise;
}

}  // namespace qorvel::transactions
