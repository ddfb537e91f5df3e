/*
 * Joins every string list of the module into one table, built once on the first call. The module's
 * own link wording, kLinkTexts, goes in as it stands. The shared link and link-setup texts go in
 * only for ids that kLinkTexts lacks, so each of those ids has one entry, in this module's words.
 */
#include "Qorvel32/ModuleStrings.h"

#include "common/exchange/ExchangeStrings.h"
#include "common/identifiers/IdentifierStrings.h"
#include "common/link/LinkSetupStrings.h"
#include "common/link/LinkStrings.h"
#include "common/transactions/TransactionStrings.h"

#include <algorithm>
#include <span>
#include <vector>

namespace qorvel32 {

namespace {

// The shared link texts less those this module has its own wording for.
std::vector<platform::StringEntry> SharedLinkTexts() {
    // Each shared entry is compared with the whole own list. For example, if kLinkTexts and the
    // shared link strings both hold id 5, the shared one is skipped. Only ids in the own list are
    // dropped: two shared entries with the same id both stay.
    const std::span<const platform::StringEntry> own(kLinkTexts, kLinkTextCount);
    std::vector<platform::StringEntry> texts;
    for (auto part : {std::span(qorvel::link::kLinkStrings, qorvel::link::kLinkStringCount),
                      std::span(qorvel::link::kLinkSetupStrings, qorvel::link::kLinkSetupStringCount)})
        for (const platform::StringEntry& entry : part)
            if (std::none_of(own.begin(), own.end(), [&](const auto& o) { return o.id == entry.id; }))
                texts.push_back(entry);
    return texts;
}

}  // namespace

const platform::StringTable& ModuleStrings() {
    // The table's last span points into this vector. It is a static declared before the table, so
    // it is built first and lives as long as the table.
    static const std::vector<platform::StringEntry> shared = SharedLinkTexts();
    static const platform::StringTable table{
        std::span(kAppStrings, kAppStringCount),
        std::span(kParameterStrings, kParameterStringCount),
        std::span(kSettingsStrings, kSettingsStringCount),
        std::span(kCardStrings, kCardStringCount),
        std::span(kMainDialogStrings, kMainDialogStringCount),
        std::span(kPasswordStrings, kPasswordStringCount),
        std::span(kSelectableOptionsStrings, kSelectableOptionsStringCount),
        std::span(kCalibrationStrings, kCalibrationStringCount),
        std::span(kTransactionStrings, kTransactionStringCount),
        std::span(qorvel::transactions::kTransactionStrings, qorvel::transactions::kTransactionStringCount),
        std::span(kIdentifierStrings, kIdentifierStringCount),
        std::span(qorvel::identifiers::kIdentifierStrings, qorvel::identifiers::kIdentifierStringCount),
        std::span(qorvel::exchange::kExchangeStrings, qorvel::exchange::kExchangeStringCount),
        std::span(kLinkTexts, kLinkTextCount),
        std::span(shared),
    };
    return table;
}

}  // namespace qorvel32
