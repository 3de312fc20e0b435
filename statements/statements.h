// Everything a window needs to import a bank statement: one header.
//
//   ImportSession s;  ReadError e;
//   BeginImport(account, path, ReadOptions{}, &s, &e)   read and match (e names the line)
//   ListLine(s, i), StatementHeading(s)                 what to show
//   SetLineRule / ToggleSkip / CorrectLine              the user's changes
//   FinishImport(&s, today, &result)                    apply, in one message
//   BalancingLine(s), LastStatementBalance(account, &b) after the import
#pragma once

#include "statements/apply_import.h"
#include "statements/import_session.h"
#include "statements/matcher.h"
#include "statements/statement.h"
#include "statements/statement_reader.h"
