/*
 * Checks SvgToggleButton, which shows one of two elements according to its toggle state and
 * enablement and changes their opacity as the mouse comes and goes. The fixture puts the button in
 * a 200 by 60 window on the desktop. useElements hands it the two elements, and moveMouseTo sends
 * mouse moves through the window's peer. Clicks come from editor_test::clickAt, and runMessageLoop
 * lets queued updates happen between steps.
 */
#include "editor/SvgToggleButton.h"
#include "EditorTestSupport.h"

namespace
{
using editor_test::runMessageLoop;

// Inside the button's bounds of (10, 10, 50, 30), with besideButton outside them.
const juce::Point<int> onButton{ 30, 25 };
const juce::Point<int> besideButton{ 150, 25 };

// Components keep their opacity in eight bits.
constexpr float alphaResolution = 1.0f / 255.0f;

class SvgToggleButtonTest : public ::testing::Test
{
protected:
    // The message loop runs once so that the window is on screen before any test starts.
    void SetUp() override
    {
        window.setBounds (0, 0, 200, 60);
        window.addAndMakeVisible (button);
        button.setBounds (10, 10, 50, 30);
        window.addToDesktop (0);
        window.setVisible (true);
        runMessageLoop();
    }

    // Calling valueChanged with the current toggle value makes the button apply visibility to the
    // new elements without any change of state.
    void useElements (juce::Component* on, juce::Component* off)
    {
        button.onDrawable = on;
        button.offDrawable = off;
        button.valueChanged (button.getToggleStateValue());
    }

    void moveMouseTo (juce::Point<int> position)
    {
        using Source = juce::MouseInputSource;
        // With no modifiers this is a move, not a drag, and it is routed like real input from the
        // window's position.
        window.getPeer()->handleMouseEvent (Source::InputSourceType::mouse,
                                            position.toFloat(),
                                            {},
                                            Source::defaultPressure,
                                            Source::defaultOrientation,
                                            juce::Time::currentTimeMillis());
        runMessageLoop();
    }

    // Declared before the components, so the framework is up before they are built and is shut
    // down only after they are destroyed.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::Component window;
    SvgToggleButton button{ "new toggle button" };
    juce::Component onElement{ "on" }, offElement{ "off" };
};

// One toggle state and enablement, with which of the two elements must then be visible.
struct VisibilityCase
{
    const char* name;
    bool on;
    bool enabled;
    bool onVisible;
    bool offVisible;
};

class SvgToggleButtonVisibility : public SvgToggleButtonTest,
                                  public ::testing::WithParamInterface<VisibilityCase>
{
};

TEST_P (SvgToggleButtonVisibility, ShowsTheOnElementOnlyWhileOnAndEnabled)
{
    useElements (&onElement, &offElement);
    button.setToggleState (GetParam().on, juce::dontSendNotification);
    button.setEnabled (GetParam().enabled);
    runMessageLoop();

    EXPECT_EQ (onElement.isVisible(), GetParam().onVisible);
    EXPECT_EQ (offElement.isVisible(), GetParam().offVisible);
}

// The case names become the tests' name suffixes.
INSTANTIATE_TEST_SUITE_P (
    Editor,
    SvgToggleButtonVisibility,
    ::testing::Values (VisibilityCase{ "OnEnabled", true, true, true, false },
                       VisibilityCase{ "OffEnabled", false, true, false, true },
                       VisibilityCase{ "OnDisabled", true, false, false, true },
                       VisibilityCase{ "OffDisabled", false, false, false, true }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST_F (SvgToggleButtonTest, EnablingAgainRestoresTheOnElement)
{
    useElements (&onElement, &offElement);
    button.setToggleState (true, juce::dontSendNotification);
    runMessageLoop();

    // Disabling shows the off element even while the button is on.
    button.setEnabled (false);
    EXPECT_FALSE (onElement.isVisible());
    EXPECT_TRUE (offElement.isVisible());

    button.setEnabled (true);
    EXPECT_TRUE (onElement.isVisible());
    EXPECT_FALSE (offElement.isVisible());
}

TEST_F (SvgToggleButtonTest, AnElementForBothStatesHidesOnceAClickHasTurnedItOn)
{
    // The same element serves both states. It shows while the button is off, and a click that
    // turns the button on hides it.
    useElements (&onElement, &onElement);
    EXPECT_TRUE (onElement.isVisible());

    editor_test::clickAt (window, onButton);
    EXPECT_TRUE (button.getToggleState());
    EXPECT_FALSE (onElement.isVisible());
}

TEST_F (SvgToggleButtonTest, WithoutElementsEveryClickTogglesAndNotifies)
{
    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };

    // With no elements, each click simply flips the state: on, off, on.
    for (const auto expected : { true, false, true })
    {
        editor_test::clickAt (window, onButton);
        EXPECT_EQ (button.getToggleState(), expected);
    }

    // Each of the three clicks calls onClick.
    EXPECT_EQ (clicks, 3);
    EXPECT_EQ (button.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

TEST_F (SvgToggleButtonTest, HoveringRaisesTheOpacityOfAnEnabledButtonOnly)
{
    useElements (&onElement, &offElement);
    EXPECT_EQ (onElement.getAlpha(), 1.0f) << "the document's own opacity until the mouse comes";

    // The opacity stays at 1 while the mouse is over the button.
    moveMouseTo (onButton);
    EXPECT_EQ (onElement.getAlpha(), 1.0f);
    EXPECT_EQ (offElement.getAlpha(), 1.0f);

    // When the mouse leaves, the opacity drops to 0.9, within one step of eight bits.
    moveMouseTo (besideButton);
    EXPECT_NEAR (onElement.getAlpha(), 0.9f, alphaResolution);
    EXPECT_NEAR (offElement.getAlpha(), 0.9f, alphaResolution);

    editor_test::clickAt (window, onButton);
    EXPECT_EQ (offElement.getAlpha(), 1.0f) << "pressing and releasing keep the hover opacity";

    // Disabling changes neither element's opacity, but it gives the normal cursor.
    button.setEnabled (false);
    EXPECT_EQ (offElement.getAlpha(), 1.0f) << "a change of enablement leaves the opacity";
    EXPECT_EQ (button.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    moveMouseTo (besideButton);
    moveMouseTo (onButton);
    // While disabled, returning over the button leaves the opacity at 0.9.
    EXPECT_NEAR (offElement.getAlpha(), 0.9f, alphaResolution);

    button.setEnabled (true);
    EXPECT_EQ (button.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}
} // namespace
