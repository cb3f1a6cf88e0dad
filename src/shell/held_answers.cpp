/*
 * Keeps answer texts in a map under random hex tickets until they are taken. Storing an answer
 * first sweeps out the entries that have waited too long, so expiry needs no timer and happens
 * only when another answer arrives.
 */
#include "shell/held_answers.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

namespace paceloom::shell {

namespace {

constexpr std::size_t kTicketBytes = 16;

Result<std::string> random_ticket() {
    unsigned char bytes[kTicketBytes];
    std::size_t filled = 0;
    // getrandom can be interrupted by a signal or return fewer bytes than asked, so each pass
    // resumes at the first unfilled byte.
    while (filled < sizeof bytes) {
        const auto n = ::getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Error{std::string("no random bytes for a ticket: ") + std::strerror(errno)};
        filled += static_cast<std::size_t>(n);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string ticket;
    // High nibble first: 0x3A becomes "3a", so 16 bytes give 32 characters.
    for (const unsigned char byte : bytes) {
        ticket.push_back(kHex[byte >> 4]);
        ticket.push_back(kHex[byte & 0xF]);
    }
    return ticket;
}

}  // namespace

Result<std::string> HeldAnswers::keep(json::AsciiJson text, Clock::time_point now) {
    std::erase_if(held_, [&](const auto& item) { return now - item.second.since >= kUncollectedFor; });
    auto ticket = random_ticket();
    if (!ticket.ok()) return ticket;
    held_.insert_or_assign(ticket.value(), Held{std::move(text), now});
    return ticket;
}

std::optional<json::AsciiJson> HeldAnswers::take(std::string_view ticket) {
    const auto found = held_.find(ticket);
    if (found == held_.end()) return std::nullopt;
    json::AsciiJson text = std::move(found->second.text);
    held_.erase(found);
    return text;
}

}  // namespace paceloom::shell
