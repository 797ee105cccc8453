// Text layout speed (Font::Layout): a conversation line broken to the speech bubble's width and
// centred, a long paragraph broken into many lines, and one line with no breaking, each laid
// out into the same TextLayout again and again as a label does when its text changes.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/ui/font.h"

namespace {

const std::string kLine = "Oh yes. But he's a very polite ghost, and he always knocks first!";

std::string Paragraph() {
    std::string text;
    for (int i = 0; i < 40; ++i) text += kLine + (i % 7 == 6 ? "\n" : " ");
    return text;
}

void LayOut(benchmark::State& state, const std::string& text, engine::TextStyle style) {
    const engine::Font* font = engine::Fonts::Regular();
    if (!font) {
        state.SkipWithError("no font");
        return;
    }
    engine::TextLayout layout;
    for (auto _ : state) {
        font->Layout(text, style, layout);
        benchmark::DoNotOptimize(layout.glyphs.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_LayoutBubbleLine(benchmark::State& state) {
    engine::TextStyle style;
    style.size = 40.0f;
    style.wrapWidth = 600.0f;
    style.hAlign = engine::HAlign::Center;
    style.vAlign = engine::VAlign::Middle;
    style.box = {600.0f, 200.0f};
    LayOut(state, kLine, style);
}

void BM_LayoutParagraph(benchmark::State& state) {
    engine::TextStyle style;
    style.size = 32.0f;
    style.wrapWidth = 900.0f;
    LayOut(state, Paragraph(), style);
}

void BM_LayoutOneLine(benchmark::State& state) {
    engine::TextStyle style;
    style.size = 32.0f;
    LayOut(state, kLine, style);
}

BENCHMARK(BM_LayoutBubbleLine);
BENCHMARK(BM_LayoutParagraph);
BENCHMARK(BM_LayoutOneLine);

}  // namespace

BENCHMARK_MAIN();
