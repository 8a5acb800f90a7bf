#include "EditorTestSupport.h"
#include "QueuedClick.h"

namespace
{
using editor_test::OpenEditor;
using editor_test::runMessageLoop;
namespace at = editor_test::at;

// The framework's painting reads the display's input into its queue while it waits for its own
// completion events, and nothing then tells the event loop that input is waiting: a click that
// arrived while the window painted was seen only at the next movement of the mouse.
TEST_F (OpenEditor, AClickAlreadyReadFromTheDisplayIsHandledWithoutFurtherInput)
{
    open();

    // Still, so that no painting of its own wakes the event loop.
    for (int waited = 0; PluginEditorInspector::isAnimating (*editor) && waited < 10000;
         waited += 50)
        runMessageLoop (50);

    runMessageLoop (200);
    ASSERT_EQ (processor.bassModel.load(), Natural_Bass);

    editor_test::queueClickAlreadyRead (*editor, at::anechoicFlatCurve);

    for (int waited = 0; processor.bassModel.load() != Linear && waited < 2000; waited += 50)
        runMessageLoop (50);

    EXPECT_EQ (processor.bassModel.load(), Linear);
}
} // namespace
