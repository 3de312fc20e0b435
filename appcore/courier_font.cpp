/*
 * Finds the Courier fonts a presentation space offers and turns one of their metrics into the
 * selected logical font.
 */
#include "appcore/courier_font.h"

#include <algorithm>
#include <cstring>

LONG QueryCourierFonts(HPS ps, FONTMETRICS (&fonts)[kMaxCourierFonts]) {
    LONG none = 0;
    // A request for zero fonts returns how many exist; 25 are cut to 19 to fit the array, and a
    // negative error result becomes 0.
    LONG count = GpiQueryFonts(ps, QF_PUBLIC | QF_PRIVATE, "Courier", &none, 0, nullptr);
    count = std::clamp<LONG>(count, 0, kMaxCourierFonts);
    if (count > 0) GpiQueryFonts(ps, QF_PUBLIC | QF_PRIVATE, "Courier", &count, sizeof(FONTMETRICS), fonts);
    return std::clamp<LONG>(count, 0, kMaxCourierFonts);
}

bool SelectCourierFont(HPS ps, const STR8& name, LONG id, const FONTMETRICS& metrics) {
    FATTRS attrs{};
    attrs.usRecordLength = sizeof(FATTRS);
    attrs.fsSelection = metrics.fsSelection;
    // The match number asks for this very font rather than the nearest fit.
    attrs.lMatch = metrics.lMatch;
    std::memcpy(attrs.szFacename, metrics.szFacename, FACESIZE);
    attrs.szFacename[FACESIZE - 1] = '\0';
    attrs.idRegistry = metrics.idRegistry;
    attrs.usCodePage = metrics.usCodePage;
    attrs.lMaxBaselineExt = metrics.lMaxBaselineExt;
    attrs.lAveCharWidth = metrics.lAveCharWidth;
    attrs.fsType = 0;
    attrs.fsFontUse = FATTR_FONTUSE_NOMIX;
    if (GpiCreateLogFont(ps, &name, id, &attrs) == GPI_ERROR) return false;
    GpiSetCharSet(ps, id);
    return true;
}
