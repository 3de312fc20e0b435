#include "reports/register_report.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "reports/report_file.h"

namespace {

bool IsGrouped(RegisterOrder order) {
    return order == RegisterOrder::kPayee || order == RegisterOrder::kCategory || order == RegisterOrder::kDbCr ||
           order == RegisterOrder::kTaxItem;
}

// The category letter as text; an item without a category has none.
std::string CategoryText(const CheckRecord& item) {
    return item.category == '\0' ? std::string() : std::string(1, item.category);
}

// Splits "mm/dd/yy" at its slashes; each part loses its blanks and gets a
// leading zero when it has one digit, so "1/5/93" orders like "01/05/93".
std::string DatePart(std::string_view part) {
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    std::string out(part);
    if (out.size() == 1) out.insert(out.begin(), '0');
    return out;
}

// "yy/mm/dd" of an item's date, so that text order is date order.
std::string YearFirstDate(std::string_view date) {
    const std::size_t first = date.find('/');
    const std::size_t second = first == std::string_view::npos ? first : date.find('/', first + 1);
    if (second == std::string_view::npos) return std::string(date);
    const std::string month = DatePart(date.substr(0, first));
    const std::string day = DatePart(date.substr(first + 1, second - first - 1));
    const std::string year = DatePart(date.substr(second + 1));
    return year + "/" + month + "/" + day;
}

// The text the sorted orders compare: "%-25.25s %04d" of the sort field and
// the item number, NUL-filled to a fixed size so that keys compare as
// memory; no key holds a NUL of its own, so this is the order of the texts.
// Entries never tie, since each ends in its own number.
struct SortEntry {
    char key[25 + 1 + 6 + 1];  // field, blank, "-32768" at the longest, NUL
    std::size_t index;         // of the item in collection order
};

// "%04d" of N at OUT; returns the end.
char* PutNumber04(char* out, int n) {
    char digits[8];
    const unsigned magnitude = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, magnitude);
    (void)ec;
    const std::size_t length = static_cast<std::size_t>(end - digits);
    if (n < 0) *out++ = '-';
    for (std::size_t width = n < 0 ? 3 : 4; width > length; --width) *out++ = '0';
    std::memcpy(out, digits, length);
    return out + length;
}

void MakeSortKey(const CheckRecord& item, RegisterOrder order, SortEntry* entry) {
    std::string field;
    switch (order) {
        case RegisterOrder::kDate: field = YearFirstDate(FieldText(item.date)); break;
        case RegisterOrder::kTaxItem: field = item.taxItem == 1 ? "1" : "0"; break;
        case RegisterOrder::kDbCr: field = std::to_string(item.isCredit); break;
        case RegisterOrder::kCategory: field = CategoryText(item); break;
        case RegisterOrder::kNumber:
        case RegisterOrder::kPayee: break;
    }
    std::memset(entry->key, 0, sizeof entry->key);
    const std::size_t length = std::min<std::size_t>(field.size(), 25);
    std::memcpy(entry->key, field.data(), length);
    std::memset(entry->key + length, ' ', 25 - length);
    entry->key[25] = ' ';
    PutNumber04(entry->key + 26, item.itemNumber);
}

// What decides the group an item belongs to.
std::string GroupKey(const CheckRecord& item, RegisterOrder order) {
    switch (order) {
        case RegisterOrder::kPayee: return std::string(FieldText(item.payee));
        case RegisterOrder::kCategory: return CategoryText(item);
        case RegisterOrder::kDbCr: return item.isCredit != 0 ? "credit" : "debit";
        case RegisterOrder::kTaxItem: return item.taxItem == 1 ? "tax" : "other";
        case RegisterOrder::kNumber:
        case RegisterOrder::kDate: break;
    }
    return {};
}

// The month of a date "mm/dd/yy": its leading number, 0 when there is none.
int MonthOf(std::string_view date) {
    std::size_t i = 0;
    while (i < date.size() && date[i] == ' ') ++i;
    int month = 0;
    for (int digits = 0; i < date.size() && digits < 2 && date[i] >= '0' && date[i] <= '9'; ++i, ++digits)
        month = month * 10 + (date[i] - '0');
    return month;
}

char StatusCleared(const CheckRecord& item) {
    if (item.voided != 0) return '*';
    return item.cleared != 0 ? 'Y' : 'N';
}

// A category byte that is not a printing character would end or garble the
// line; it shows as a blank.
char StatusCategory(const CheckRecord& item) {
    const auto c = static_cast<unsigned char>(item.category);
    return c < ' ' || c == 0x7f ? ' ' : item.category;
}

std::string FormatGroupTotal(double sum, int items, int months) {
    const double total = RoundToCent(sum);
    const double average = items == 0 ? 0.0 : total / items;
    const double monthly = months == 0 ? 0.0 : total / months;
    char line[256];
    std::snprintf(line, sizeof line, "%-14s%10.2f %12s%10.2f %15s%10.2f", "Group Tot  ==>", total, "Average ==>",
                  average, "Monthly Avg ==>", monthly);
    return line;
}

std::string FormatBalance(double balance) {
    char line[256];
    std::snprintf(line, sizeof line, "%-14s%10.2f", "Balance =====>", RoundToCent(balance));
    return line;
}

// One group's running figures.
struct Group {
    double total = 0.0;
    int items = 0;
    int months = 0;  // month changes met, not distinct months
    int lastMonth = 0;

    void Add(const CheckRecord& item) {
        const int month = MonthOf(FieldText(item.date));
        if (month != lastMonth) {
            ++months;
            lastMonth = month;
        }
        if (item.voided == 0) total = AddCents(total, item.amount);
        ++items;
    }
};

}  // namespace

const char* RegisterOrderTitle(RegisterOrder order) {
    switch (order) {
        case RegisterOrder::kNumber: return "(by Number)   ";
        case RegisterOrder::kPayee: return "(by Payee)    ";
        case RegisterOrder::kDate: return "(by Date)     ";
        case RegisterOrder::kCategory: return "(by Category) ";
        case RegisterOrder::kDbCr: return "(by DB/CR)    ";
        case RegisterOrder::kTaxItem: return "(by Tax Item) ";
    }
    return "              ";
}

std::vector<CheckRecord> CollectRegisterItems(IsamFile* checks, RegisterOrder order) {
    const int16_t key = order == RegisterOrder::kPayee ? 2 : 1;
    std::vector<CheckRecord> items;
    CheckRecord record{};
    if (ReadFirstISAM(checks, key, "", &record) != ISAM_OK) return items;
    while (ReadNextISAM(checks, key, &record) == ISAM_OK) {
        if (IsControlRecord(record)) continue;
        if (order == RegisterOrder::kTaxItem && record.itemNumber >= kNonCheckBase) continue;
        items.push_back(record);
    }
    if (order == RegisterOrder::kNumber || order == RegisterOrder::kPayee) return items;

    std::vector<SortEntry> entries(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        MakeSortKey(items[i], order, &entries[i]);
        entries[i].index = i;
    }
    // Equal keys (only a damaged data set has two items of one number) keep
    // their collection order.
    std::sort(entries.begin(), entries.end(), [](const SortEntry& a, const SortEntry& b) {
        const int c = std::memcmp(a.key, b.key, sizeof a.key);
        return c != 0 ? c < 0 : a.index < b.index;
    });
    std::vector<CheckRecord> sorted;
    sorted.reserve(items.size());
    for (const SortEntry& e : entries) sorted.push_back(items[e.index]);
    return sorted;
}

namespace {

// TEXT left-aligned in a column of WIDTH ("%-W.*s"); returns the end.
char* PutLeft(char* out, std::string_view text, std::size_t width) {
    // An empty text may have no data at all, which memcpy must not be given.
    if (!text.empty()) std::memcpy(out, text.data(), text.size());
    out += text.size();
    if (text.size() < width) {
        std::memset(out, ' ', width - text.size());
        out += width - text.size();
    }
    return out;
}

// The detail line of ITEM in LINE, made by hand rather than with snprintf,
// which took a third of a report's time: the text of "%-4d %-8.*s %-25.*s
// %7.2f %c%c%c%c %-30.*s" cut to 255 characters (to_chars rounds an amount as
// printf does). The longest amount has 309 digits before its point.
struct DetailLine {
    char text[640];
};

std::string_view MakeDetailLine(const CheckRecord& item, bool showPayee, DetailLine* line) {
    const std::string_view date = FieldText(item.date);
    const std::string_view payee = showPayee ? FieldText(item.payee) : std::string_view();
    const std::string_view memo = FieldText(item.memo);
    char* out = line->text;

    char number[16];
    const auto numberEnd = std::to_chars(number, number + sizeof number, static_cast<int>(item.itemNumber)).ptr;
    out = PutLeft(out, std::string_view(number, static_cast<std::size_t>(numberEnd - number)), 4);
    *out++ = ' ';
    out = PutLeft(out, date, 8);
    *out++ = ' ';
    out = PutLeft(out, payee, 25);
    *out++ = ' ';

    char amount[400];
    const auto amountEnd = std::to_chars(amount, amount + sizeof amount, item.amount, std::chars_format::fixed, 2).ptr;
    const std::size_t amountLength = static_cast<std::size_t>(amountEnd - amount);
    if (amountLength < 7) {
        std::memset(out, ' ', 7 - amountLength);
        out += 7 - amountLength;
    }
    std::memcpy(out, amount, amountLength);
    out += amountLength;
    *out++ = ' ';

    *out++ = StatusCleared(item);
    *out++ = item.isCredit != 0 ? '+' : '-';
    *out++ = StatusCategory(item);
    *out++ = item.taxItem == 1 ? 'Y' : 'N';
    *out++ = ' ';
    out = PutLeft(out, memo, 30);
    return std::string_view(line->text, std::min<std::size_t>(static_cast<std::size_t>(out - line->text), 255));
}

}  // namespace

std::string FormatDetailLine(const CheckRecord& item, bool showPayee) {
    DetailLine line;
    return std::string(MakeDetailLine(item, showPayee, &line));
}

int WriteRegisterLines(const char* path, RegisterOrder order, const std::vector<CheckRecord>& items, double balance) {
    ReportLineWriter report(path);
    const bool grouped = IsGrouped(order);
    Group group;
    DetailLine line;
    bool inGroup = false;
    std::string groupKey;

    for (const CheckRecord& item : items) {
        bool showPayee = order != RegisterOrder::kPayee;
        if (grouped) {
            const std::string key = GroupKey(item, order);
            if (!inGroup) {
                inGroup = true;
                groupKey = key;
                showPayee = true;
            } else if (key != groupKey) {
                report.Append(FormatGroupTotal(group.total, group.items, group.months), kReportBlue);
                report.Append(" ", kReportBlack);
                group = Group{};
                groupKey = key;
                showPayee = true;
            }
        }
        group.Add(item);
        report.Append(MakeDetailLine(item, showPayee, &line), item.cleared != 0 ? kReportBlack : kReportRed);
    }
    if (grouped) report.Append(FormatGroupTotal(group.total, group.items, group.months), kReportBlue);
    report.Append(FormatBalance(balance), kReportBlue);
    return report.Finish();
}

int WriteRegisterReport(const char* path, RegisterOrder order, IsamFile* checks, double balance) {
    return WriteRegisterLines(path, order, CollectRegisterItems(checks, order), balance);
}

PageHeader RegisterHeader(RegisterOrder order, const char* lastDate, int page, int year) {
    char pagePart[16];
    if (page == 0) {
        std::snprintf(pagePart, sizeof pagePart, " N/A");
    } else {
        std::snprintf(pagePart, sizeof pagePart, "%4d", page);
    }
    PageHeader header;
    // An archived year follows the order's name ("(by Date) 2025"); the gap
    // before "Page:" gives up what that takes beyond the order's own width.
    std::string orderPart = RegisterOrderTitle(order);
    std::string gap = "             ";
    if (year != 0) {
        const size_t width = orderPart.size();
        orderPart = orderPart.substr(0, orderPart.find_last_not_of(' ') + 1) + " " + std::to_string(year);
        if (orderPart.size() < width) orderPart.resize(width, ' ');
        gap.resize(gap.size() - std::min(gap.size() - 1, orderPart.size() - width));
    }
    header.title =
        std::string("Date:") + lastDate + "              Check Register" + orderPart + gap + "Page:" + pagePart;
    header.columns = "Numbr  Date   Payee                      Amount CCCT Memo";
    header.rule = std::string(79, '-');
    return header;
}
