/*
 * Holds one search's matches in a single static record until inquiry mode ends.
 */
#include "reports/inquiry_matches.h"

#include <utility>

#include "reports/inquiry_window.h"

namespace {

struct Handed {
    bool given = false;
    std::string text;
    std::vector<YearMatch> matches;
    OpenItemFunction openItem = nullptr;
};

Handed handed;

}  // namespace

void ShowYearMatches(std::string text, std::vector<YearMatch> matches, OpenItemFunction openItem) {
    // Filled before inquiry mode is entered, because its start-up asks HaveYearMatches.
    handed = Handed{true, std::move(text), std::move(matches), openItem};
    EnterInquiryMode();
}

bool HaveYearMatches() { return handed.given; }
const std::vector<YearMatch>& YearMatches() { return handed.matches; }
const std::string& YearMatchesText() { return handed.text; }

// The sign is tested before the cast, which would turn -1 into a huge index.
bool IsOpenableMatch(int index) {
    return handed.given && index >= 0 && static_cast<std::size_t>(index) < handed.matches.size() &&
           !handed.matches[static_cast<std::size_t>(index)].archived;
}

OpenItemFunction YearMatchOpener() { return handed.openItem; }

// Clears the opener too, so take it and the item's number first.
void ForgetYearMatches() { handed = Handed{}; }
