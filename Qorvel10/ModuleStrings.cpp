/*
 * Joins the module's own string arrays and the shared libraries' arrays into one table, built on
 * first call and kept afterwards. Each span pairs an array with its count constant, so a count out
 * of step with its array makes the span cover the wrong entries. The spans go to StringTable in
 * this fixed order, and how it treats an id found in more than one span is up to StringTable.
 */
#include "Qorvel10/ModuleStrings.h"

#include "common/exchange/ExchangeStrings.h"
#include "common/identifiers/IdentifierStrings.h"
#include "common/link/LinkSetupStrings.h"
#include "common/link/LinkStrings.h"
#include "common/transactions/TransactionStrings.h"

#include <span>

namespace qorvel10 {

const platform::StringTable& ModuleStrings() {
    static const platform::StringTable table{
        std::span(qorvel::exchange::kExchangeStrings, qorvel::exchange::kExchangeStringCount),
        std::span(kCommandStrings, kCommandStringCount),
        std::span(qorvel::identifiers::kIdentifierStrings, qorvel::identifiers::kIdentifierStringCount),
        std::span(kAppStrings, kAppStringCount),
        std::span(kParameterStrings, kParameterStringCount),
        std::span(qorvel::link::kLinkStrings, qorvel::link::kLinkStringCount),
        std::span(qorvel::link::kLinkSetupStrings, qorvel::link::kLinkSetupStringCount),
        std::span(kSettingsStrings, kSettingsStringCount),
        std::span(kSelectableOptionsStrings, kSelectableOptionsStringCount),
        std::span(kMainDialogStrings, kMainDialogStringCount),
        std::span(kTransactionStrings, kTransactionStringCount),
        std::span(qorvel::transactions::kTransactionStrings, qorvel::transactions::kTransactionStringCount),
        std::span(kAutomationStrings, kAutomationStringCount),
    };
    return table;
}

}  // namespace qorvel10
