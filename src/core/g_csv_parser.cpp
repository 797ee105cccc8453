#include "core/g_csv_parser.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "core/csv_column_hash.h"
#include "core/csv_scan.h"
#include "core/g_value_parse.h"
#include "platform/device/log.h"

namespace {

constexpr bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
// White space that can stand inside a cell: a tab always separates cells.
constexpr bool IsBlankInCell(char c) {
    return c == ' ' || static_cast<unsigned char>(c - '\n') <= '\r' - '\n';
}
constexpr bool IsSeparator(char c) {
    return c == ',' || c == '\t';
}

[[gnu::always_inline]] inline std::string_view Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsSpace(s[b])) ++b;
    while (e > b && IsSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::vector<std::string> SplitHeader(std::string_view header) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t i = 0; i < header.size(); ++i) {
        if (IsSeparator(header[i])) {
            fields.emplace_back(header.substr(start, i - start));
            start = i + 1;
        }
    }
    fields.emplace_back(header.substr(start));
    return fields;
}

// Room past a row's text, so a short cell can be copied as one fixed-size move.
constexpr size_t kCopyWidth = 32;
// The first chunk of a callback load's store, which holds one row at a time.
constexpr size_t kCallbackChunk = 16 * 1024;
// Chunks double up to this size (a longer row still gets a chunk of its own).
constexpr size_t kMaxChunk = size_t{1} << 28;
// A chunk this large is placed on huge-page boundaries and asks for huge pages: a stored load
// of a big table otherwise spends a good part of its time in the kernel's page faults.
constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kHugeChunk = 4 * kHugePage;

// A store's chunk, freed with the alignment it was allocated with.
struct ChunkDelete {
    std::align_val_t alignment;
    void operator()(uint32_t* p) const { ::operator delete(p, alignment); }
};
using Chunk = std::unique_ptr<uint32_t[], ChunkDelete>;

Chunk NewChunkMemory(size_t words) {
    const size_t bytes = words * sizeof(uint32_t);
    const auto alignment =
        std::align_val_t{bytes >= kHugeChunk ? kHugePage : alignof(std::max_align_t)};
    // Implicitly creates the uint32_t objects the rows' cell ends are written into.
    auto* p = static_cast<uint32_t*>(::operator new(bytes, alignment));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= kHugeChunk) madvise(p, bytes / kHugePage * kHugePage, MADV_HUGEPAGE);
#endif
    return Chunk(p, ChunkDelete{alignment});
}

// Copies [from, to) to `out` and returns the end of the copy. A row's output never runs ahead of
// its line and has room reserved past it, so a short stretch goes out as one fixed-size move
// (reading past `to` only inside the text).
[[gnu::always_inline]] inline char* CopyStretch(char* out, const char* from, const char* to,
                                                const char* textEnd) {
    const size_t n = static_cast<size_t>(to - from);
    if (n <= kCopyWidth && static_cast<size_t>(textEnd - from) >= kCopyWidth)
        std::memcpy(out, from, kCopyWidth);
    else
        std::memcpy(out, from, n);
    return out + n;
}

// One piece of a row up to the next separator, as CopyPiece copied it out.
struct Piece {
    const char* first;  // its first byte after the blanks
    const char* last;   // the start of its last stretch, just after its last quote
    const char* to;     // the end of that stretch, trailing blanks left out
    const char* stop;   // the separator after it, or the line's end
};

// Copies the piece at `p` to `out`, trimmed and with its double quotes left out: the stretches
// between the quotes are copied. A quote is never a blank, so trimming the first stretch at its
// start and the last at its end trims the piece.
[[gnu::always_inline]] inline Piece CopyPiece(const char* p, const char* e, const char* textEnd,
                                              csv_scan::StopScan& scan, char*& out) {
    while (p < e && IsBlankInCell(*p)) ++p;
    Piece piece{p, p, nullptr, nullptr};
    for (;;) {
        piece.stop = scan.Next(e, textEnd);
        if (piece.stop == e || *piece.stop != '"') break;
        out = CopyStretch(out, piece.last, piece.stop, textEnd);
        piece.last = piece.stop + 1;
    }
    piece.to = piece.stop;
    while (piece.to > piece.last && IsBlankInCell(piece.to[-1])) --piece.to;
    out = CopyStretch(out, piece.last, piece.to, textEnd);
    return piece;
}

[[gnu::cold]] void WarnUnclosedQuote(const std::string& file, int line, const std::string& column) {
    engine::Log::Warning(fmt::format(
        "{}: line {}, column \"{}\": the quote is never closed; the rest of the line is read as "
        "its value",
        file.empty() ? "(text)" : file, line, column));
}

}  // namespace

// ---- Columns ----

GCSVParser::Columns::Columns(const std::vector<std::string>& fields) : table_(fields.size()) {
    names_.reserve(fields.size());
    for (const std::string& f : fields) names_.emplace_back(Trim(f));
    twin_.assign(names_.size(), -1);
    firstTwin_ = names_.size();
    for (size_t k = 0; k < names_.size(); ++k) {
        // Only the first field of a name goes into the table; every later twin points at it.
        const int earlier = Find(names_[k]);
        if (earlier >= 0) {
            twin_[k] = earlier;
            firstTwin_ = std::min(firstTwin_, k);
        } else {
            table_.Insert(names_[k], static_cast<int>(k));
        }
    }
}

// ---- RowMap::Store ----

// The rows of one load: the column names, and chunks that never move holding each row's cell
// ends followed by its text. Chunks are arrays of uint32_t so the ends are properly aligned
// objects; the text is written into them as bytes.
class GCSVParser::RowMap::Store {
  public:
    Store(std::shared_ptr<const Columns> columns, size_t firstChunkBytes)
        : columns_(std::move(columns)), nextWords_(Words(firstChunkBytes)) {}

    const Columns& columns() const { return *columns_; }
    const std::shared_ptr<const Columns>& sharedColumns() const { return columns_; }

    // Room for `bytes` bytes; what is kept of it is told to Commit.
    uint32_t* Reserve(size_t bytes) {
        const size_t words = Words(bytes);
        if (static_cast<size_t>(end_ - cur_) < words) NewChunk(words);
        return cur_;
    }
    // Keeps the bytes written from the last reservation up to `upTo`.
    void Commit(const char* upTo) {
        cur_ += Words(static_cast<size_t>(upTo - reinterpret_cast<const char*>(cur_)));
    }
    // Forgets every row, keeping the largest chunk for the next ones.
    void Reset() {
        if (chunks_.size() > 1) {
            std::swap(chunks_.front(), chunks_.back());
            chunks_.resize(1);
        }
        cur_ = chunks_.empty() ? nullptr : chunks_.front().get();
        end_ = cur_ ? cur_ + chunkWords_ : nullptr;
    }

  private:
    static size_t Words(size_t bytes) { return (bytes + sizeof(uint32_t) - 1) / sizeof(uint32_t); }

    void NewChunk(size_t words) {
        const size_t size = std::max(nextWords_, words);
        chunks_.push_back(NewChunkMemory(size));
        cur_ = chunks_.back().get();
        end_ = cur_ + size;
        chunkWords_ = size;
        nextWords_ = std::max(nextWords_, std::min(size * 2, Words(kMaxChunk)));
    }

    std::shared_ptr<const Columns> columns_;
    std::vector<Chunk> chunks_;
    uint32_t* cur_ = nullptr;
    uint32_t* end_ = nullptr;
    size_t chunkWords_ = 0;  // of the last chunk, the largest
    size_t nextWords_;
};

// ---- RowMap ----

std::string_view GCSVParser::RowMap::at(std::string_view column) const {
    if (auto v = find(column)) return *v;
    throw std::out_of_range(fmt::format("row has no column \"{}\"", column));
}

void GCSVParser::RowMap::clear() {
    size_ = 0;
}

// ---- DuplicateColumnError ----

GCSVParser::DuplicateColumnError::DuplicateColumnError(const std::string& file, int line,
                                                       std::string column)
    : std::runtime_error(fmt::format("{}: line {}: column \"{}\" is named twice in the header",
                                     file.empty() ? "(text)" : file, line, column)),
      column_(std::move(column)),
      line_(line) {}

// ---- Reading ----

void GCSVParser::LoadString(std::string_view strCSV) {
    Release();
    m_nRowLine = 0;
    // Spreadsheet programs save a byte-order mark first; it is no part of the first column.
    if (strCSV.starts_with("\xEF\xBB\xBF")) strCSV.remove_prefix(3);

    const char* p = strCSV.data();
    const char* const end = p + strCSV.size();
    const char* nl =
        strCSV.empty() ? nullptr : static_cast<const char*>(std::memchr(p, '\n', strCSV.size()));

    m_strFields = SplitHeader(std::string_view(p, static_cast<size_t>((nl ? nl : end) - p)));
    const auto columns = std::make_shared<const Columns>(m_strFields);
    // Stored rows all go to one store, whose first chunk fits a typical table whole (a row's
    // text is never longer than its line); a callback's rows reuse one small chunk.
    const bool stored = !m_OnCallback;
    m_rowsBefore = m_listData.size();
    auto newStore = [&] {
        return std::make_shared<RowMap::Store>(
            columns, stored ? strCSV.size() + strCSV.size() / 2 + 64 : kCallbackChunk);
    };
    std::shared_ptr<RowMap::Store> store = newStore();
    RowMap row;
    row.store_ = store;

    int line = 1;
    while (nl) {
        p = nl + 1;
        nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        ++line;
        const std::string_view piece =
            Trim(std::string_view(p, static_cast<size_t>((nl ? nl : end) - p)));
        if (piece.empty()) continue;

        m_nRowLine = line;
        if (!stored) {
            // A callback that kept a copy of an earlier row shares its store: leave that store
            // as it is and go on in a new one.
            if (store.use_count() > 2) {
                store = newStore();
                row.store_ = store;
            } else {
                store->Reset();
            }
        }
        ParseRow(piece, end, *store, row);
        if (stored) {
            if (m_listData.size() == m_listData.capacity()) ReserveRows(strCSV, p);
            m_listData.push_back(row);
        } else {
            m_OnCallback(row);
        }
    }
    m_IsLoaded = true;
}

void GCSVParser::ReserveRows(std::string_view text, const char* lineStart) {
    // Rows so far per byte read so far, times the whole text, with a tenth more: a big table
    // grows its row list once or twice instead of by doubling (each time moving every row and
    // touching fresh memory). A small one reads too little to tell and doubles as usual.
    const size_t read = static_cast<size_t>(lineStart - text.data());
    const size_t rowsRead = m_listData.size() - m_rowsBefore;
    size_t wanted = m_listData.capacity() * 2;
    if (rowsRead >= 256 && read > 0) {
        const double perByte = static_cast<double>(rowsRead) / static_cast<double>(read);
        const size_t estimate =
            m_rowsBefore + static_cast<size_t>(perByte * static_cast<double>(text.size()) * 1.1);
        wanted = std::max(wanted, estimate);
    }
    m_listData.reserve(std::max<size_t>(wanted, 16));
}

void GCSVParser::ParseRow(std::string_view line, const char* textEnd, RowMap::Store& store,
                          RowMap& row) const {
    if (line.size() >= std::numeric_limits<uint32_t>::max() - 1)
        throw std::length_error(fmt::format("{}: line {} is too long", m_strFile, m_nRowLine));

    const Columns& columns = store.columns();
    // A line of n bytes has at most n + 1 cells, and its values together are never longer than
    // it: a rejoining ',' takes the place of a separator, a trailing one that of the opening
    // quote.
    const size_t cellsAtMost = std::min(columns.size(), line.size() + 1);
    uint32_t* const ends = store.Reserve(cellsAtMost * sizeof(uint32_t) + line.size() + kCopyWidth);
    char* const text = reinterpret_cast<char*>(ends + cellsAtMost);
    char* out = text;

    const char* p = line.data();
    const char* const e = p + line.size();
    csv_scan::StopScan scan(p, e, textEnd);
    // Both the header's width and a repeated name end the plain run of cells.
    uint32_t* const plainEnd = ends + std::min(cellsAtMost, columns.FirstTwin());
    uint32_t* end = ends;

    bool joining = false;  // inside a quoted value that runs over several pieces
    for (;;) {
        if (end == plainEnd && !joining) {
            if (end == ends + cellsAtMost) break;
            throw DuplicateColumnError(m_strFile, m_nRowLine, columns.name(end - ends));
        }
        const Piece piece = CopyPiece(p, e, textEnd, scan, out);
        const bool cellsLeft = piece.stop != e;

        // A quoted value runs until a piece ends with a quote (only blanks after its last
        // one), the pieces rejoined by ','.
        const bool hadQuote = piece.last != piece.first;
        if (joining || (hadQuote && *piece.first == '"')) {
            if (hadQuote && piece.to == piece.last) {
                joining = false;
            } else {
                *out++ = ',';
                joining = cellsLeft;
                if (cellsLeft) {
                    p = piece.stop + 1;
                    continue;
                }
                WarnUnclosedQuote(m_strFile, m_nRowLine, columns.name(end - ends));
            }
        }
        *end++ = static_cast<uint32_t>(out - text);
        if (!cellsLeft) break;
        p = piece.stop + 1;
    }
    store.Commit(out);
    row.columns_ = &columns;
    row.text_ = text;
    row.ends_ = ends;
    row.size_ = static_cast<size_t>(end - ends);
}

// ---- Cell readers ----

float GCSVParser::GetItem_Float(const RowMap& hashValue, std::string_view strItem) {
    return GValueParse::FloatParse(hashValue.find(strItem));
}
std::string GCSVParser::GetItem_Str(const RowMap& hashValue, std::string_view strItem) {
    auto v = hashValue.find(strItem);
    return v ? std::string(*v) : std::string();
}
