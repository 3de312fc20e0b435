// Progress lines drawn straight into the main client window while a long
// operation runs inside one message. They stay until the client next repaints.
#pragma once

// Wipes the client, shows the wait pointer and places the first line 20 units
// below the top edge.
void BeginProgress();
// Moves 15 units down and writes TEXT there.
void ProgressLine(const char* text);
// Writes TEXT over the current line, replacing what it showed (opaque, clipped
// to the line's band and the client's right edge).
void OverwriteProgressLine(const char* text);
// Releases the drawing and shows the arrow pointer.
void EndProgress();
