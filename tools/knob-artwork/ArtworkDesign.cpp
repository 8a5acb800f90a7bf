/*
 * Builds the vector shapes and gradients of a rotary knob in a 48-unit square, and of three button
 * layers and a tick in a 100-unit square. Knob shapes are built from JUCE path primitives around
 * one pivot, with angles measured clockwise from twelve o'clock. Every returned path is then
 * rebuilt by quantised with each point snapped to a 1/256 grid. The gradients reuse the same
 * radius constants, so each one spans exactly the shape it fills. Both knob lists are returned in
 * a fixed order, and each name is the name of its data block.
 */
#include "tools/knob-artwork/ArtworkDesign.h"

#include <cmath>

namespace artwork_design
{
namespace
{
// The knob turns about this point of its 48-unit square; the pointer is drawn at the minimum,
// pointing to half past seven.
constexpr float pivotX = 24.0f;
// The pivot sits 2 units below the square's centre.
constexpr float pivotY = 26.0f;
constexpr float pi = juce::MathConstants<float>::pi;
// 1.25π is 225° clockwise from twelve, at the lower left. 2.75π is 135° past a full turn, at the
// lower right. The travel is therefore 270° through the top.
constexpr float minimumAngle = 1.25f * pi;
constexpr float maximumAngle = 2.75f * pi;

// Radii of the knob's rings, from the scale inwards.
constexpr float scaleOuter = 21.4f;
constexpr float scaleInner = 18.6f;
// The rest ring (19.5–20.5) is centred on the same 20.0 radius as the scale ring (18.6–21.4), only
// thinner.
constexpr float restOuter = 20.5f;
constexpr float restInner = 19.5f;
constexpr float bodyOuter = 16.2f;
constexpr float bodyWell = 15.4f;
constexpr float bodyFloor = 14.4f;
constexpr float capOuter = 12.4f;
// The shadow is cast by a disc smaller than the cap: the shadow image is cut off 24 units from the
// pivot, and a smaller caster keeps its blurred edge well inside that.
constexpr float shadowCaster = 7.5f;
constexpr float capChamfer = 11.7f;
constexpr float capFace = 10.9f;
constexpr float hubRadius = 2.8f;
constexpr float jewelRadius = 3.6f;

// Coordinates are kept on a 1/256 grid, so that the data does not depend on the last bit of the
// maths library that computed them.
constexpr float grid = 256.0f;

// For example, 18.6 × 256 = 4761.6 rounds to 4762, giving 18.6015625.
float snap (float v) { return std::round (v * grid) / grid; }

juce::Path quantised (const juce::Path& source)
{
    juce::Path result;
    // The winding rule is carried over because ring and crescent depend on even-odd filling to
    // make their holes.
    result.setUsingNonZeroWinding (source.isUsingNonZeroWinding());

    // All five element kinds are copied, and every control and end point is snapped.
    for (juce::Path::Iterator i (source); i.next();)
    {
        switch (i.elementType)
        {
            case juce::Path::Iterator::startNewSubPath:
                result.startNewSubPath (snap (i.x1), snap (i.y1));
                break;
            case juce::Path::Iterator::lineTo:
                result.lineTo (snap (i.x1), snap (i.y1));
                break;
            case juce::Path::Iterator::quadraticTo:
                result.quadraticTo (snap (i.x1), snap (i.y1), snap (i.x2), snap (i.y2));
                break;
            case juce::Path::Iterator::cubicTo:
                result.cubicTo (snap (i.x1),
                                snap (i.y1),
                                snap (i.x2),
                                snap (i.y2),
                                snap (i.x3),
                                snap (i.y3));
                break;
            case juce::Path::Iterator::closePath:
                result.closeSubPath();
                break;
        }
    }
    return result;
}

// Angles run clockwise from twelve o'clock, as juce::Path::addPieSegment has them.
juce::Point<float> polar (float radius, float angle)
{
    // Angle 0 gives (24, 26 − r), straight up. π/2 gives (24 + r, 26), to the right. With y
    // growing downward, increasing angle turns clockwise.
    return { pivotX + radius * std::sin (angle), pivotY - radius * std::cos (angle) };
}

juce::Path circle (float radius, float cx = pivotX, float cy = pivotY)
{
    juce::Path p;
    p.addEllipse (cx - radius, cy - radius, 2.0f * radius, 2.0f * radius);
    return p;
}

juce::Path annulus (float inner, float outer, float from, float to)
{
    juce::Path p;
    // The last argument is the inner radius as a fraction of the outer one. For the scale, 18.6 /
    // 21.4 ≈ 0.869, which leaves a hollow arc between the two radii.
    p.addPieSegment (pivotX - outer,
                     pivotY - outer,
                     2.0f * outer,
                     2.0f * outer,
                     from,
                     to,
                     inner / outer);
    return p;
}

juce::Path roundedStroke (juce::Point<float> a, juce::Point<float> b, float width)
{
    juce::Path line;
    line.startNewSubPath (a);
    line.lineTo (b);
    juce::Path stroked;
    // Rounded caps extend the stroke by half its width past each end point.
    juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (stroked, line);
    return stroked;
}

// A thin ring between two radii, as one even-odd path.
juce::Path ring (float inner, float outer)
{
    auto p = circle (outer);
    p.addPath (circle (inner));
    // Even-odd filling makes the inner circle a hole whatever the circles' winding direction,
    // leaving only the band between the radii.
    p.setUsingNonZeroWinding (false);
    return p;
}

juce::Path scaleNotches()
{
    constexpr int steps = 18;
    constexpr float width = 0.55f;
    juce::Path p;
    for (int i = 1; i < steps; ++i)
    {
        // Steps run from 1 to 17, so there are 17 notches 15° apart (270° / 18), and none falls at
        // either end of the travel. Each notch reaches 0.3 past both scale radii, from 18.3 to
        // 21.7.
        const auto angle = minimumAngle + (maximumAngle - minimumAngle) * (float) i / (float) steps;
        p.addLineSegment ({ polar (scaleInner - 0.3f, angle), polar (scaleOuter + 0.3f, angle) },
                          width);
    }
    return p;
}

juce::Path knurl()
{
    constexpr int teeth = 30;
    juce::Path p;
    for (int i = 0; i < teeth; ++i)
    {
        // There are 30 teeth, 12° apart all round, running from radius 10.0 to 11.5.
        const auto angle = 2.0f * pi * (float) i / (float) teeth;
        p.addLineSegment ({ polar (capFace - 0.9f, angle), polar (capChamfer - 0.2f, angle) },
                          0.9f);
    }
    return p;
}

// The groove that carries the pointer runs from the hub to the cap's edge.
constexpr float grooveInner = 3.6f;
constexpr float grooveOuter = 9.8f;
constexpr float grooveWidth = 2.6f;

juce::Point<float> grooveSide (float radius, float offset)
{
    const auto along = polar (radius, minimumAngle);
    // The vector (cos a, sin a) is perpendicular to polar's radial direction (sin a, −cos a),
    // since their dot product is zero. An offset therefore moves across the groove rather than
    // along it.
    const auto normal = juce::Point<float> (std::cos (minimumAngle), std::sin (minimumAngle));
    return along + normal * offset;
}

juce::Path crescent (float radius, float drop)
{
    auto p = circle (radius);
    p.addPath (circle (radius, pivotX, pivotY + drop));
    // The disc and a copy dropped by `drop` cancel where they overlap. Under even-odd filling,
    // this leaves a sliver up to `drop` thick at the top and another at the bottom.
    p.setUsingNonZeroWinding (false);
    return p;
}
} // namespace

std::vector<NamedPath> designKnobPaths()
{
    const auto restFrom = minimumAngle;
    // The rest arc covers the whole travel, the same span as valuePath.
    const auto restTo = maximumAngle;

    std::vector<NamedPath> paths{
        { "trackPath", scaleNotches() },
        { "restPath", annulus (restInner, restOuter, restFrom, restTo) },
        { "valuePath", annulus (scaleInner, scaleOuter, minimumAngle, maximumAngle) },
        { "bodyPath1", circle (bodyOuter) },
        { "bodyPath2", circle (bodyWell) },
        { "bodyPath3", circle (bodyFloor) },
        { "bodyPath4", crescent (bodyOuter, 0.8f) },
        { "capPath1", circle (shadowCaster) },
        { "capPath2", circle (capOuter) },
        { "capPath3", circle (capChamfer) },
        { "capPath4",
          []
          {
              // All four circles are concentric. The combined path keeps p's even-odd rule, which
              // yields two bands: 8.2–8.7 and 5.9–6.3.
              auto p = ring (8.2f, 8.7f);
              p.addPath (ring (5.9f, 6.3f));
              return p;
          }() },
        { "capPath5", knurl() },
        { "capPath6",
          roundedStroke (polar (grooveInner, minimumAngle),
                         polar (grooveOuter, minimumAngle),
                         grooveWidth) },
        { "capAccentPath1",
          roundedStroke (polar (grooveInner + 0.6f, minimumAngle),
                         polar (grooveOuter - 0.4f, minimumAngle),
                         1.3f) },
        { "capAccentPath2", circle (jewelRadius) },
        { "capPath7", circle (hubRadius) },
        { "capHighlightPath1",
          roundedStroke (grooveSide (grooveInner + 1.2f, -1.55f),
                         grooveSide (grooveOuter - 0.2f, -1.55f),
                         0.45f) },
        { "capPath8", circle (capFace) },
        { "capHighlightPath2", circle (0.8f, pivotX - 0.9f, pivotY - 1.0f) },
    };

    // Quantising happens last, after every shape, including the strokes, is complete.
    for (auto& p : paths)
        p.path = quantised (p.path);
    return paths;
}

std::vector<Gradient> designKnobGradients()
{
    const auto groove0 = grooveSide (7.0f, -grooveWidth * 0.5f);
    // These two points sit at radius 7 along the groove, ±1.3 (half its width) to either side. The
    // linear gradient therefore runs across the groove.
    const auto groove1 = grooveSide (7.0f, grooveWidth * 0.5f);

    // Each row gives three colours, the middle stop, from, to and radial. Only valueGradient has a
    // nonzero middle stop. Its end points are the scale's two ends, about (8.87, 41.13) and
    // (39.13, 41.13), so it runs horizontally. Linear rows mostly span their disc's diameter from
    // top to bottom. For radial rows, `from` is the centre and the distance to `to` sets the
    // radius, for example 14.4 for bodyGradient3.
    return {
        { "valueGradient",
          0xfff2993d,
          0xffc8283f,
          0xffe9653a,
          0.55f,
          polar (scaleOuter, minimumAngle),
          polar (scaleOuter, maximumAngle),
          false },
        { "bodyGradient1",
          0xff55555b,
          0xff0b0b0c,
          0,
          0.0f,
          { pivotX, pivotY - bodyOuter },
          { pivotX, pivotY + bodyOuter },
          false },
        { "bodyGradient2",
          0xff111113,
          0xff38383e,
          0,
          0.0f,
          { pivotX, pivotY - bodyWell },
          { pivotX, pivotY + bodyWell },
          false },
        { "bodyGradient3",
          0xff2a2a2f,
          0xff19191c,
          0,
          0.0f,
          { pivotX, pivotY },
          { pivotX + bodyFloor, pivotY },
          true },
        { "bodyGradient4",
          0x70ffffff,
          0x00ffffff,
          0,
          0.0f,
          { pivotX, pivotY - bodyOuter },
          { pivotX, pivotY - bodyOuter + 4.0f },
          false },
        { "capGradient1",
          0xff18181b,
          0xff0e0e10,
          0,
          0.0f,
          { pivotX, pivotY - shadowCaster },
          { pivotX, pivotY + shadowCaster },
          false },
        { "capGradient2",
          0xff7a7a82,
          0xff121214,
          0,
          0.0f,
          { pivotX, pivotY - capOuter },
          { pivotX, pivotY + capOuter },
          false },
        { "capGradient3",
          0xff46464d,
          0xff29292e,
          0,
          0.0f,
          { pivotX, pivotY },
          { pivotX + capChamfer, pivotY },
          true },
        { "capGradient4",
          0xff55555d,
          0xff3e3e45,
          0,
          0.0f,
          { pivotX, pivotY },
          { pivotX + capFace, pivotY },
          true },
        { "capGradient5",
          0xff2e2e33,
          0xff17171a,
          0,
          0.0f,
          { pivotX, pivotY },
          { pivotX + capChamfer, pivotY },
          true },
        { "capGradient6", 0xff060607, 0xff26262b, 0, 0.0f, groove0, groove1, false },
        { "capGradient7",
          0xff9a9aa3,
          0xff34343a,
          0,
          0.0f,
          { pivotX - 0.9f, pivotY - 1.0f },
          { pivotX + hubRadius, pivotY + hubRadius },
          true },
        { "capGradient8",
          0x38ffffff,
          0x00ffffff,
          0,
          0.0f,
          { pivotX, pivotY - capFace },
          { pivotX, pivotY - 1.0f },
          false },
    };
}

std::vector<NamedPath> designButtonShapes()
{
    constexpr float side = 100.0f;
    constexpr float centre = side * 0.5f;

    juce::Path rim;
    rim.addEllipse (0.0f, 0.0f, side, side);

    juce::Path face;
    // The face is inset 7 on every side, giving a diameter of 86.
    face.addEllipse (7.0f, 7.0f, side - 14.0f, side - 14.0f);

    juce::Path gloss;
    // The gloss is 64 wide and 38 tall, centred on x = 50, with its top at y = 11.
    gloss.addEllipse (centre - 32.0f, 11.0f, 64.0f, 38.0f);

    // The corner points give the tick the same square as the background shapes, so that it
    // scales to sit inside the round face rather than fill its box.
    juce::Path tickLine;
    tickLine.startNewSubPath (28.0f, 52.0f);
    tickLine.lineTo (44.0f, 68.0f);
    tickLine.lineTo (73.0f, 33.0f);
    juce::Path tick;
    juce::PathStrokeType (12.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::square)
        .createStrokedPath (tick, tickLine);
    tick.startNewSubPath (0.0f, 0.0f);
    tick.closeSubPath();
    tick.startNewSubPath (side, side);
    tick.closeSubPath();

    std::vector<NamedPath> shapes{
        { "buttonLayer1Data", rim },
        { "buttonLayer2Data", face },
        { "buttonLayer3Data", gloss },
        { "tickShapeData", tick },
    };

    // Snapping is applied after the corner sub-paths are added, so they reach the grid too.
    for (auto& s : shapes)
        s.path = quantised (s.path);
    return shapes;
}
} // namespace artwork_design
