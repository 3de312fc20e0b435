// The category test every transaction and correction uses.
#pragma once

// True when LETTER is "A" to "Z" and the open categorySet holds a record for it
// with a name; the shared record buffers are left alone. Lower case is not
// valid: callers upper-case the user's input first.
bool CategoryIsValid(char letter);
