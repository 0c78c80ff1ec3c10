#include "viewer/colours/colour_scheme.h"

namespace {

RgbTriple TripleOf(uint32_t colour)
{
    return {uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16)};
}

} // namespace

ColourScheme fetchScheme(const Settings& settings)
{
    ColourScheme scheme;
    scheme.selectedFolderFill = settings.selectedFolderFill;
    scheme.currentFolderFill = settings.currentFolderFill;
    for (int32_t i = 0; i < kDepthColourCount; ++i) {
        scheme.depthFill[i] = ColourOf(settings.depthFill[i]);
        scheme.depthText[i] = ColourOf(settings.depthText[i]);
    }
    return scheme;
}

void storeScheme(const ColourScheme& scheme, Settings* settings)
{
    settings->selectedFolderFill = scheme.selectedFolderFill;
    settings->currentFolderFill = scheme.currentFolderFill;
    for (int32_t i = 0; i < kDepthColourCount; ++i) {
        settings->depthFill[i] = TripleOf(scheme.depthFill[i]);
        settings->depthText[i] = TripleOf(scheme.depthText[i]);
    }
}
