// Small statements as banks write them, shared by the statement tests.
#pragma once

#include <string>

#include "statements/calendar_date.h"
#include "statements/statement.h"
#include "statements/statement_text.h"

// One line as "2026-01-02 -1,234.56 #101 ATM text|memo".
inline std::string Describe(const StatementLine& l) {
    // The parts stand in a fixed order: date, amount, check number, type, text, memo, category. A
    // check number of 0 counts as none.
    std::string out = IsoDateText(l.date) + " " + AmountText(l.cents);
    if (l.checkNumber) out += " #" + std::to_string(l.checkNumber);
    if (!l.type.empty()) out += " " + l.type;
    // The blank before the text is written even when the text is empty, so such a line ends in a
    // blank that the expected strings have to carry.
    out += " " + l.text;
    if (!l.memo.empty()) out += "|" + l.memo;
    if (!l.category.empty()) out += " L:" + l.category;
    return out;
}

inline std::string Describe(const Statement& s) {
    std::string out;
    // Each line gets its own line break, and one inside a text is not escaped. A statement without
    // lines gives an empty string.
    for (const StatementLine& l : s.lines) out += Describe(l) + "\n";
    return out;
}

// An OFX 1.x file of the given transactions (each "<STMTTRN>...</STMTTRN>"),
// header lines as banks send them.
inline std::string SgmlOfx(const std::string& transactions, const std::string& charset = "1252",
                           const std::string& currency = "USD", const std::string& account = "00112233") {
    return "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\nCHARSET:" + charset +
           "\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n<OFX>\r\n"
           "<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS><DTSERVER>20260131120000"
           "<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1>\r\n"
           "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>\r\n<STMTRS><CURDEF>" +
           currency + "<BANKACCTFROM><BANKID>123456789<ACCTID>" + account +
           "<ACCTTYPE>CHECKING</BANKACCTFROM>\r\n<BANKTRANLIST><DTSTART>20260101<DTEND>20260131\r\n" + transactions +
           "</BANKTRANLIST><LEDGERBAL><BALAMT>715.44<DTASOF>20260131</LEDGERBAL></STMTRS></STMTTRNRS>"
           "</BANKMSGSRSV1></OFX>\r\n";
}

inline std::string XmlOfx(const std::string& transactions) {
    // Unlike the 1.x form, each element needs its closing tag here, those in the transactions
    // passed in included. Currency and account are fixed.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
           "<?OFX OFXHEADER=\"200\" VERSION=\"211\" SECURITY=\"NONE\" OLDFILEUID=\"NONE\" NEWFILEUID=\"NONE\"?>\n"
           "<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS>"
           "<DTSERVER>20260131</DTSERVER><LANGUAGE>ENG</LANGUAGE></SONRS></SIGNONMSGSRSV1>\n"
           "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1</TRNUID><STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS>"
           "<STMTRS><CURDEF>USD</CURDEF><BANKACCTFROM><BANKID>1</BANKID><ACCTID>998877</ACCTID>"
           "<ACCTTYPE>CHECKING</ACCTTYPE></BANKACCTFROM>\n<BANKTRANLIST><DTSTART>20260101</DTSTART>"
           "<DTEND>20260131</DTEND>\n" +
           transactions +
           "</BANKTRANLIST><LEDGERBAL><BALAMT>-12.50</BALAMT><DTASOF>20260131</DTASOF></LEDGERBAL>"
           "</STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
}
