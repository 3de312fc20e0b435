/*
 * Cuts a text into views at its line breaks; the views point into the caller's text and live no
 * longer than it.
 */
#include "statements/text_lines.h"

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            lines.push_back(text.substr(begin, i - begin));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            begin = i + 1;
        }
    }
    // A text that ends in a break gives no empty last line.
    if (begin < text.size()) lines.push_back(text.substr(begin));
    return lines;
}
