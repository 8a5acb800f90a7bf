/*
 * Paints a title-bar button in two steps. First, three artwork layers are filled into a square
 * centred in the button, each in its own window-button colour. Then the normal or toggled symbol
 * is drawn in a smaller centred square. The square's half side comes from backgroundHalfSide, so a
 * press shrinks the whole button a little.
 */
#include "util/LookAndFeel_DocumentWindowButton.h"

#include "util/LookAndFeelArtwork.h"
#include "util/OwnColourIds.h"

namespace ux
{
namespace
{
// Half side as a fraction of half the shorter edge: 0.65 normally, 0.60 while pressed.
constexpr float pressedSize = 0.60f;
constexpr float normalSize = 0.65f;
} // namespace

LookAndFeel_DocumentWindowButton::LookAndFeel_DocumentWindowButton (const juce::String& name,
                                                                    juce::Colour c,
                                                                    const juce::Path& normal,
                                                                    const juce::Path& toggled,
                                                                    float scale)
    : juce::Button (name)
    , colour (c)
    , normalShape (normal)
    , toggledShape (toggled)
    , symbolScale (scale)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

LookAndFeel_DocumentWindowButton::~LookAndFeel_DocumentWindowButton() = default;

// Example: a 30 x 20 button has a half side of min(15, 10) x 0.65 = 6.5, or 6.0 while pressed.
float LookAndFeel_DocumentWindowButton::backgroundHalfSide (float width,
                                                            float height,
                                                            bool isButtonDown) noexcept
{
    return juce::jmin (width * 0.5f, height * 0.5f) * (isButtonDown ? pressedSize : normalSize);
}

void LookAndFeel_DocumentWindowButton::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    const auto cx = (float) getWidth() * 0.5f;
    const auto cy = (float) getHeight() * 0.5f;
    const auto d = backgroundHalfSide ((float) getWidth(), (float) getHeight(), isButtonDown);

    // The shapes are read again on every paint: they are small, and a button keeps no copy.
    const std::pair<const unsigned char*, std::size_t> layers[] = {
        { artwork::buttonLayer1Data, artwork::buttonLayer1DataSize },
        { artwork::buttonLayer2Data, artwork::buttonLayer2DataSize },
        { artwork::buttonLayer3Data, artwork::buttonLayer3DataSize },
    };
    const int layerColourIds[] = { windowButtonLayer1ColourId,
                                   windowButtonLayer2ColourId,
                                   windowButtonLayer3ColourId };

    juce::AffineTransform fit;
    for (int i = 0; i < 3; ++i)
    {
        const auto shape = artwork::makePath (layers[i].first, layers[i].second);
        // The fit is computed from the first layer only and reused for the others, so the three
        // layers keep their places relative to each other. Fitting each layer alone would misalign
        // any layer whose bounds differ.
        if (i == 0)
            fit = shape.getTransformToScaleToFit (cx - d, cy - d, 2.0f * d, 2.0f * d, true);

        g.setColour (findColour (layerColourIds[i]));
        g.fillPath (shape, fit);
    }

    // The symbol's square is symbolScale times the background's, fitted with its proportions kept.
    const auto ds = d * symbolScale;
    const auto& symbol = getToggleState() ? toggledShape : normalShape;
    g.setColour (findColour (windowButtonSymbolColourId));
    g.fillPath (symbol,
                symbol.getTransformToScaleToFit (cx - ds, cy - ds, 2.0f * ds, 2.0f * ds, true));
}
} // namespace ux
