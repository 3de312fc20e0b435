// Where the data-set utilities write their progress: the main client window in
// the program, a transcript in the tests. The utilities decide the texts; the
// sink only places them.
#pragma once

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // Writes TEXT on a new line below the last one.
    virtual void Line(const char* text) = 0;
    // Writes TEXT on the line below the last Line, over what an earlier
    // Overwrite put there; the next Line goes below it.
    virtual void Overwrite(const char* text) = 0;
};
