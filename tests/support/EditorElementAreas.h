#pragma once

namespace test_support
{
/** Where the editor's controls lie over its picture, in window pixels: each element of the
    graphic that the editor uses must stay within its area. `askedFor` is the name the editor looks
    the element up by; null for elements that it reaches otherwise or only draws. */
struct EditorElementArea
{
    const char* askedFor;
    const char* id;
    const char* parent; // empty for the document's root
    float left, right, top, bottom;
};

inline const EditorElementArea editorElementAreas[] = {
    { "main-content", "main-content", "", 47, 681, 15, 268 },
    { "about-content", "about-content", "", 19, 629, 27, 296 },
    { "processing-enabled-on", "processing-enabled-on_1_", "main-content", 89, 661, 54, 191 },
    { "processing-enabled-off", "processing-enabled-off_1_", "main-content", 89, 661, 54, 191 },
    { nullptr, "lines_2_", "processing-enabled-on_1_", 140, 661, 54, 143 },
    { nullptr, "lines_3_", "processing-enabled-off_1_", 140, 661, 54, 143 },
    { "hard-bypass-on", "hard-bypass-on_1_", "main-content", 47, 216, 213, 234 },
    { "hard-bypass-off", "hard-bypass-off_1_", "main-content", 47, 216, 213, 234 },
    { "linear-full-on", "linear-full-on_1_", "linear-full_1_", 472, 611, 126, 160 },
    { "linear-full-off", "linear-full-off_1_", "linear-full_1_", 472, 611, 126, 160 },
    { "linear-on", "linear-on_1_", "linear_1_", 472, 608, 175, 208 },
    { "linear-off", "linear-off_1_", "linear_1_", 472, 608, 175, 208 },
    { "minimum-on", "minimum-on_1_", "minimum_1_", 472, 610, 225, 257 },
    { "minimum-off", "minimum-off_1_", "minimum_1_", 472, 610, 225, 257 },
    { "zelk-alignement-curve-on",
      "zelk-alignement-curve-on_2_",
      "zelk-alignement-curve_2_",
      290,
      400,
      173,
      206 },
    { "zelk-alignement-curve-off",
      "zelk-alignement-curve-off_2_",
      "zelk-alignement-curve_2_",
      290,
      400,
      173,
      206 },
    { "anechoic-flat-curve-on",
      "anechoic-flat-curve-on_2_",
      "anechoic-flat-curve_2_",
      290,
      383,
      223,
      253 },
    { "anechoic-flat-curve-off",
      "anechoic-flat-curve-off_2_",
      "anechoic-flat-curve_2_",
      290,
      383,
      223,
      253 },
    { "show-about-screen", "show-about-screen_1_", "main-content", 673, 681, 15, 30 },
    { nullptr, "logo", "main-content", 47, 180, 32, 69 },
    { "close-about-screen", "close-about-screen_2_", "about-content", 19, 30, 27, 42 },
};
} // namespace test_support
