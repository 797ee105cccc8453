#include "platform/ui/font.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <stb_truetype.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>

#include "platform/device/log.h"
#include "platform/ui/font_check.h"

namespace engine {

namespace {
// A font file's bytes, mapped read-only where the system can: only the tables and glyphs in use
// are ever read in, and they stay the page cache's, shared with every program using the font
// (read whole, the two fonts were 1.4 MB of the game's memory and 1.8 ms of its first frame).
// Elsewhere the file is read whole.
class FontBytes {
  public:
    FontBytes() = default;
    FontBytes(const FontBytes&) = delete;
    FontBytes& operator=(const FontBytes&) = delete;
    ~FontBytes() {
        if (mapped_) munmap(mapped_, size_);
    }

    // False with a one-line reason naming the file.
    bool open(const std::string& path, std::string& error) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            error = fmt::format("{}: cannot open the font file", path);
            return false;
        }
        struct stat st {};
        if (fstat(fd, &st) != 0 || st.st_size < 0) {
            ::close(fd);
            error = fmt::format("{}: cannot read the font file", path);
            return false;
        }
        size_ = static_cast<size_t>(st.st_size);
        if (size_ > 0) {
            void* m = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
            if (m != MAP_FAILED) {
                mapped_ = m;
            } else {
                copy_.resize(size_);
                size_t got = 0;
                while (got < size_) {
                    const ssize_t n = ::read(fd, copy_.data() + got, size_ - got);
                    if (n <= 0) break;
                    got += static_cast<size_t>(n);
                }
                if (got != size_) {
                    ::close(fd);
                    error = fmt::format("{}: cannot read the font file", path);
                    return false;
                }
            }
        }
        ::close(fd);
        return true;
    }
    const unsigned char* data() const {
        return mapped_ ? static_cast<const unsigned char*>(mapped_) : copy_.data();
    }
    size_t size() const { return size_; }

  private:
    void* mapped_ = nullptr;
    size_t size_ = 0;
    std::vector<unsigned char> copy_;
};
}  // namespace

struct Font::Impl {
    FontBytes data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
};

Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error) {
    auto impl = std::make_unique<Impl>();
    if (!impl->data.open(path, error)) return nullptr;
    // The reader trusts every offset in the file: a damaged font is caught here, not by it.
    std::string why;
    if (!CheckTrueType(impl->data.data(), impl->data.size(), why)) {
        error = fmt::format("{}: {}", path, why);
        return nullptr;
    }
    if (!stbtt_InitFont(&impl->info, impl->data.data(), 0)) {
        error = fmt::format("{}: not a TrueType font", path);
        return nullptr;
    }
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    std::unique_ptr<Font> f(new Font());
    f->impl_ = std::move(impl);
    f->path_ = path;
    f->name_ = std::filesystem::path(path).stem().string();
    std::fill(std::begin(f->latin_), std::end(f->latin_), -1);
    return f;
}

float Font::scale(float size) const {
    return stbtt_ScaleForMappingEmToPixels(&impl_->info, size);
}

Font::Metrics Font::metrics(float size) const {
    const float s = scale(size);
    Metrics m{impl_->ascent * s, impl_->descent * s, impl_->lineGap * s, 0.0f};
    m.lineHeight = m.ascent - m.descent + m.lineGap;
    return m;
}

int Font::findGlyph(uint32_t cp) const {
    // A character map may name a glyph the font does not have: that is the missing glyph.
    const int g = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp));
    return g < impl_->info.numGlyphs ? g : 0;
}

int Font::glyphIndex(uint32_t cp) const {
    if (cp < 256) {
        int& g = latin_[cp];
        if (g < 0) g = findGlyph(cp);
        return g;
    }
    auto it = others_.find(cp);
    if (it != others_.end()) return it->second;
    int g = findGlyph(cp);
    others_.emplace(cp, g);
    return g;
}

float Font::advance(int glyph, float size) const {
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyph, &adv, &lsb);
    return adv * scale(size);
}

float Font::kerning(int left, int right, float size) const {
    return stbtt_GetGlyphKernAdvance(&impl_->info, left, right) * scale(size);
}

uint32_t DecodeUtf8(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int extra;
    uint32_t cp;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static constexpr uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

float Font::MeasureWidth(std::string_view utf8, float size) const {
    float x = 0.0f, visible = 0.0f;
    int prev = -1;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = DecodeUtf8(utf8, i);
        if (cp == '\n') break;
        if (cp == '\r') continue;
        if (cp == '\t') cp = ' ';
        int g = glyphIndex(cp);
        if (prev >= 0) x += kerning(prev, g, size);
        x += advance(g, size);
        if (cp != ' ') visible = x;
        prev = g;
    }
    return visible;
}

namespace {
// A break opportunity; tabs are turned into spaces before this is asked. A no-break space is
// not one.
bool isSpace(uint32_t cp) {
    return cp == ' ';
}

// One character as the line breaker sees it.
struct Item {
    uint32_t cp;
    int glyph;
    float advance;
};

// Places a text's characters on lines, breaking them to the style's wrap width. Words are
// collected one at a time with the spaces before them, so breaking needs no second pass over
// the text.
class LineBreaker {
  public:
    LineBreaker(const Font& font, const TextStyle& style, TextLayout& out)
        : font_(font),
          style_(style),
          out_(out),
          wrap_(style.wrapWidth > 0.0f),
          limit_(style.wrapWidth + 1e-3f) {}

    // One character, tabs already turned into spaces.
    void Add(uint32_t cp) {
        const int g = font_.glyphIndex(cp);
        const Item item{cp, g, font_.advance(g, style_.size)};
        // An extremely long run is placed in pieces; breaking inside it still works.
        if (n_ == kMaxWord) flushWord();
        if (isSpace(cp)) {
            if (n_ > spaces_) flushWord();  // a space after a word ends it
            ++spaces_;
        }
        word_[n_++] = item;
    }
    // A '\n' in the text.
    void BreakLine() {
        flushWord();
        endLine();
    }
    // The end of the text; `empty` text has no lines at all.
    void Finish(bool empty) {
        flushWord();
        if (!empty) endLine();
    }

  private:
    void endLine() {
        line_.count = static_cast<uint32_t>(out_.glyphs.size()) - line_.first;
        line_.penEnd = x_;
        out_.lines.push_back(line_);
        line_ = TextLine{};
        line_.first = static_cast<uint32_t>(out_.glyphs.size());
        x_ = 0.0f;
        prev_ = -1;
    }
    void place(const Item& item) {
        if (prev_ >= 0) x_ += font_.kerning(prev_, item.glyph, style_.size);
        if (!isSpace(item.cp)) {
            out_.glyphs.push_back({item.cp, item.glyph, {x_, 0.0f}});
            line_.width = x_ + font_.advance(item.glyph, style_.size);
        }
        x_ += font_.advance(item.glyph, style_.size);
        prev_ = item.glyph;
    }
    // Where the text would end if `word_[from, to)` were placed on the current line.
    float trialEnd(size_t from, size_t to) const {
        float tx = x_, end = x_;
        int tp = prev_;
        for (size_t k = from; k < to; ++k) {
            if (tp >= 0) tx += font_.kerning(tp, word_[k].glyph, style_.size);
            tx += word_[k].advance;
            if (!isSpace(word_[k].cp)) end = tx;
            tp = word_[k].glyph;
        }
        return end;
    }
    void flushWord() {
        if (n_ == 0) return;
        const bool atStart = out_.glyphs.size() == line_.first && x_ == 0.0f;
        if (wrap_ && !atStart && trialEnd(0, n_) > limit_) {
            endLine();  // the spaces before the word vanish at the break
        } else {
            for (size_t k = 0; k < spaces_; ++k) place(word_[k]);
        }
        if (!wrap_) {
            for (size_t k = spaces_; k < n_; ++k) place(word_[k]);
        } else {
            // A word longer than a line is cut between characters (one at least per line).
            for (size_t k = spaces_; k < n_; ++k) {
                const bool lineHasGlyph = out_.glyphs.size() > line_.first;
                if (lineHasGlyph && trialEnd(k, k + 1) > limit_) endLine();
                place(word_[k]);
            }
        }
        n_ = spaces_ = 0;
    }

    const Font& font_;
    const TextStyle& style_;
    TextLayout& out_;
    const bool wrap_;
    const float limit_;
    TextLine line_;
    float x_ = 0.0f;
    int prev_ = -1;
    static constexpr size_t kMaxWord = 256;
    Item word_[kMaxWord];
    size_t n_ = 0;       // items in `word_` (leading spaces first)
    size_t spaces_ = 0;  // how many of them are leading spaces
};

// The text's extent, and each line and its glyphs moved to their place in the style's box.
void AlignLines(const Font::Metrics& m, const TextStyle& style, TextLayout& out) {
    const float step = m.lineHeight * style.lineSpacing;
    float widest = 0.0f;
    for (const TextLine& l : out.lines) widest = std::max(widest, l.width);
    const size_t count = out.lines.size();
    out.size = {widest, count ? m.lineHeight + step * static_cast<float>(count - 1) : 0.0f};
    const float boxW = style.box.x > 0.0f ? style.box.x : out.size.x;
    const float boxH = style.box.y > 0.0f ? style.box.y : out.size.y;
    float top = 0.0f;
    if (style.vAlign == VAlign::Middle) top = (boxH - out.size.y) * 0.5f;
    if (style.vAlign == VAlign::Bottom) top = boxH - out.size.y;
    for (size_t li = 0; li < count; ++li) {
        TextLine& l = out.lines[li];
        if (style.hAlign == HAlign::Center) l.left = (boxW - l.width) * 0.5f;
        if (style.hAlign == HAlign::Right) l.left = boxW - l.width;
        l.baseline = -(top + m.ascent + step * static_cast<float>(li));
        for (uint32_t k = l.first; k < l.first + l.count; ++k) {
            out.glyphs[k].pen.x += l.left;
            out.glyphs[k].pen.y = l.baseline;
        }
    }
}
}  // namespace

void Font::Layout(std::string_view utf8, const TextStyle& style, TextLayout& out) const {
    out.clear();
    const Metrics m = metrics(style.size);
    out.lineHeight = m.lineHeight;
    out.ascent = m.ascent;
    LineBreaker lines(*this, style, out);
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t cp = DecodeUtf8(utf8, i);
        if (cp == '\r') continue;
        if (cp == '\n')
            lines.BreakLine();
        else
            lines.Add(cp == '\t' ? ' ' : cp);
    }
    lines.Finish(utf8.empty());
    AlignLines(m, style, out);
}

bool Font::Rasterize(int glyph, float pixelSize, GlyphBitmap& out) const {
    out = GlyphBitmap{};
    if (stbtt_IsGlyphEmpty(&impl_->info, glyph)) return false;
    const float s = scale(pixelSize);
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&impl_->info, glyph, s, s, &x0, &y0, &x1, &y1);
    out.width = x1 - x0;
    out.height = y1 - y0;
    if (out.width <= 0 || out.height <= 0) {
        out = GlyphBitmap{};
        return false;
    }
    out.left = x0;
    out.top = -y0;
    out.pixels.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    stbtt_MakeGlyphBitmap(&impl_->info, out.pixels.data(), out.width, out.height, out.width, s, s,
                          glyph);
    return true;
}

namespace {
struct FontCache {
    std::vector<std::string> path;
    bool pathSet = false;
    std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts;  // nullptr: not found
};
FontCache& cache() {
    static FontCache c;
    return c;
}
}  // namespace

const std::vector<std::string>& Fonts::SearchPath() {
    FontCache& c = cache();
    if (!c.pathSet) {
        c.pathSet = true;
        if (const char* env = std::getenv("TALKISLE_FONTS"); env && *env) c.path.emplace_back(env);
        for (const char* d : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                              "/usr/share/fonts/TTF", "/usr/local/share/fonts"})
            c.path.emplace_back(d);
    }
    return c.path;
}

void Fonts::SetSearchPath(std::vector<std::string> dirs) {
    FontCache& c = cache();
    c.path = std::move(dirs);
    c.pathSet = true;
    c.fonts.clear();
}

void Fonts::ClearCache() {
    FontCache& c = cache();
    c.fonts.clear();
    c.path.clear();
    c.pathSet = false;
}

const Font* Fonts::Get(std::string_view name) {
    FontCache& c = cache();
    if (auto it = c.fonts.find(name); it != c.fonts.end()) return it->second.get();
    std::unique_ptr<Font> font;
    std::string problems;
    for (const std::string& dir : SearchPath()) {
        std::filesystem::path file = std::filesystem::path(dir) / (std::string(name) + ".ttf");
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        std::string error;
        font = Font::Load(file.string(), error);
        if (font) break;
        problems += "; " + error;
    }
    if (font && !problems.empty()) {
        // A broken copy earlier in the search path is said once; the next copy stands in.
        Log::Error(
            fmt::format("font \"{}\": {}; using {}", name, problems.substr(2), font->path()));
    }
    if (!font) {
        std::string dirs;
        for (const std::string& d : SearchPath()) dirs += (dirs.empty() ? "" : ", ") + d;
        Log::Error(fmt::format(
            "font \"{}\" not found: no readable {}.ttf in {}{} (install fonts-dejavu-core)", name,
            name, dirs.empty() ? "(no folders)" : dirs, problems));
    }
    const Font* raw = font.get();
    c.fonts.emplace(std::string(name), std::move(font));
    return raw;
}

}  // namespace engine
