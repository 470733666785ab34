#pragma once
// What the harness sees of the bitmap text: the texts on screen in every dump and for the
// {"text": STRING} condition.

namespace skidline::engine::harness {
class Harness;
}

namespace skidline::text {

class BitmapText;

// The harness's texts become the bitmap texts on screen followed by the engine's own text
// objects that are visible (widget labels). `text` must outlive the harness's use of them.
void registerHarnessHooks(BitmapText& text, engine::harness::Harness& harness);

}  // namespace skidline::text
