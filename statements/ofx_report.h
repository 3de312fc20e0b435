// What pennant-ofx writes on its standard output, and the reader reads back:
// a record for each transaction the OFX library gave, in the file's order,
// then an end record with the library's status. Fields are separated by
// 0x1F, records by 0x1E (neither appears in a text we keep):
//   T <FITID> <NAME> <MEMO> <CHECKNUM> <type as the library's number, -1 none>
//   E <status>
// A report without its end record is one the program did not finish.
#pragma once

inline constexpr char kOfxReportField = '\x1F';
inline constexpr char kOfxReportRecord = '\x1E';
