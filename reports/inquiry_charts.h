// The charts of inquiry mode: a chart control that covers the client window
// while a chart is shown, drawn from the items of one year.
#pragma once

#include <vector>

#include "data/records.h"
#include "platform/pm.h"

enum class InquiryChart { kSpending, kBalance };

// Shows the chart of YEAR's items of the open check data set CHECKS over
// CLIENT (made on first use, then reused).
void ShowInquiryChart(HWND client, InquiryChart kind, IsamFile* checks, double balance, int year);
bool InquiryChartShown();
// Which chart is (or was last) shown.
InquiryChart ShownInquiryChart();
// A report takes the client back; the chart is hidden.
void HideInquiryChart();
// Leaving inquiry mode.
void DestroyInquiryChart();
// The chart follows the client's size.
void FitInquiryChart(HWND client);
// The chart on one page of the printer; false when it could not be kept.
bool PrintInquiryChart();
// The chart as a PNG file; false when it could not be written.
bool SaveInquiryChart(const char* path);
// The chart's WM_CONTROL (MP1, MP2): true for a click on a part of a bar of
// the spending chart, with the items that part stands for (that month's
// debits of that category, voided ones left out) in number order.
bool ClickedChartItems(MPARAM mp1, MPARAM mp2, std::vector<CheckRecord>* items);
