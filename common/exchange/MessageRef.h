#pragma once
// A message of a module's table: a string-table id, or a text the module holds itself (id 0).
#include "common/exchange/ExchangeHost.h"

#include <string>
#include <string_view>

namespace qorvel::exchange {

struct MessageRef {
    unsigned id = 0;
    std::string_view text{};
};

// The text of the message (empty for an empty reference).
inline std::string TextOf(const ExchangeHost& host, const MessageRef& message) {
    return message.id ? host.LoadText(message.id) : std::string(message.text);
}

// The text with every "%1" replaced by the first insert and every "%2" by the second.
inline std::string FormatInserts(std::string_view text, std::string_view first, std::string_view second) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
            out += text[i + 1] == '1' ? first : second;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Shows the message through the module's routine: numbered messages by id, others as text.
inline int Show(ExchangeHost& host, const MessageRef& message, unsigned style = 0) {
    return message.id ? host.ShowMessage(message.id, style, 0) : host.ShowMessageText(message.text, style, 0);
}

}  // namespace qorvel::exchange
