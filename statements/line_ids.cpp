/*
 * Turns statement lines into ids and lookup keys built from content and file order alone, so
 * reading the same file again yields the same strings.
 */
#include "statements/line_ids.h"

#include <cstdio>
#include <map>

#include "statements/calendar_date.h"

std::string HashText(std::string_view bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (char c : bytes) {
        // The cast keeps bytes above 127 from being sign-extended into the upper bits of the hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

void AssignLineIds(std::vector<StatementLine>* lines) {
    std::map<std::string, int> seen;
    for (StatementLine& line : *lines) {
        if (!line.id.empty()) {
            // The prefixes "F" and "H" keep the two kinds of count apart in one map.
            const int n = ++seen["F" + line.id];
            if (n > 1) line.id += "#" + std::to_string(n);
            continue;
        }
        const std::string hash =
            "H" + HashText(IsoDateText(line.date) + "|" + std::to_string(line.cents) + "|" + line.text);
        line.id = hash + "-" + std::to_string(++seen[hash]);
    }
}

std::string NormalisedText(std::string_view text) {
    std::string out;
    bool blank = false;
    for (char c : text) {
        if ((c >= '0' && c <= '9') || c == '#' || c == '*' || c == '/' || c == '-' || c == '.' || c == ':') continue;
        if (c == ' ' || c == '\t') {
            // The blank is only noted here and written before the next kept character, so a
            // trailing one is dropped: "Wal-Mart 12 " gives "WALMART".
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return out;
}

std::string StoredIdKey(const std::string& id) { return id.size() <= 48 ? id : "~" + HashText(id); }
