// The Courier fonts that the inquiry window and the balancing summary draw
// with: which ones the presentation space offers, and a logical font made
// from one of them.
#pragma once

#include "platform/pm.h"

// At most this many Courier fonts are looked at.
constexpr LONG kMaxCourierFonts = 19;

// The Courier fonts PS offers (public and private), up to kMaxCourierFonts,
// into FONTS; their number, 0 when there is none.
LONG QueryCourierFonts(HPS ps, FONTMETRICS (&fonts)[kMaxCourierFonts]);

// Makes logical font ID, named NAME, from METRICS and selects it into PS.
// False when it could not be made; PS then keeps the font it had.
bool SelectCourierFont(HPS ps, const STR8& name, LONG id, const FONTMETRICS& metrics);
