// The game's table reader: a header line of column names, then one row per line, cells split
// at commas and tabs. Each row becomes a row map (column -> cell text) that is either handed to
// the table's callback (callback mode) or kept in a list (stored-rows mode). Every table class
// of the game derives from GCSVParser and reads its cells with the GetItem_ readers.
//
// Text rules, in order: the text is split at every line feed; the first piece is the header,
// split at ',' and '\t' and kept untrimmed in m_strFields. Every other piece is trimmed and,
// when something is left, split into cells. Header field k takes the next trimmed cell as key
// (the trimmed field) -> value; a cell opening with '"' takes further cells, rejoined with ','
// each, until the text so far ends with '"' (or the line ends, leaving a trailing ','). Every
// '"' is then removed from the value. Columns after the last cell get no entry; extra cells are
// ignored. A header that names a column twice fails the load at the first row that reaches the
// second occurrence (DuplicateColumnError); the reader is then not loaded.
#pragma once

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/csv_column_hash.h"
#include "core/integer_text.h"

class GCSVParser {
  public:
    class Columns;

    // One data row: a dictionary from column name to cell text. Its entries are the first
    // size() columns of the header, in header order, each name once.
    class RowMap {
      public:
        using Entry = std::pair<std::string_view, std::string_view>;  // column, cell text

        RowMap() = default;

        size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        bool contains(std::string_view column) const { return find(column).has_value(); }
        // The cell text of the column, or nothing when the row has no entry for it.
        std::optional<std::string_view> find(std::string_view column) const;
        // The cell text of the column; std::out_of_range when the row has no entry for it.
        std::string_view at(std::string_view column) const;
        // Entry i in header order (i < size()).
        Entry entry(size_t i) const;
        void clear();

        class iterator {
          public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = Entry;
            using difference_type = std::ptrdiff_t;
            using pointer = void;
            using reference = Entry;
            iterator() = default;
            Entry operator*() const { return row_->entry(i_); }
            iterator& operator++() {
                ++i_;
                return *this;
            }
            iterator operator++(int) {
                iterator old = *this;
                ++i_;
                return old;
            }
            bool operator==(const iterator& o) const { return i_ == o.i_; }

          private:
            friend class RowMap;
            iterator(const RowMap* row, size_t i) : row_(row), i_(i) {}
            const RowMap* row_ = nullptr;
            size_t i_ = 0;
        };
        iterator begin() const { return {this, 0}; }
        iterator end() const { return {this, size()}; }

      private:
        friend class GCSVParser;
        class Store;
        std::string_view value(size_t i) const {
            const uint32_t begin = i == 0 ? 0 : ends_[i - 1];
            return {text_ + begin, ends_[i] - begin};
        }

        // The rows of one load share a store holding the column names and every row's text, so
        // a row costs no allocation of its own and a copy only shares the store. The values sit
        // back to back from text_, entry i ending at ends_[i]. columns_ belongs to the store.
        std::shared_ptr<const Store> store_;
        const Columns* columns_ = nullptr;
        const char* text_ = nullptr;
        const uint32_t* ends_ = nullptr;
        size_t size_ = 0;
    };

    // A header that names a column twice, found at the first row reaching the second one.
    class DuplicateColumnError : public std::runtime_error {
      public:
        DuplicateColumnError(const std::string& file, int line, std::string column);
        const std::string& column() const { return column_; }
        int line() const { return line_; }

      private:
        std::string column_;
        int line_;
    };

    // The per-row callback: reads what it needs from the row map and keeps no reference to it.
    using FuncNode = std::function<void(const RowMap&)>;

    GCSVParser() = default;
    virtual ~GCSVParser() = default;
    // A table's callback is bound to the table itself, so a reader is never copied or moved.
    GCSVParser(const GCSVParser&) = delete;
    GCSVParser& operator=(const GCSVParser&) = delete;

    // Sets or replaces the per-row callback; an empty one selects stored-rows mode.
    void SetCallback(FuncNode funcCallback) { m_OnCallback = std::move(funcCallback); }

    // Marks the reader not loaded; rows already delivered stay.
    virtual void Release() { m_IsLoaded = false; }

    // Parses a whole text, delivers its rows and marks the reader loaded. Throws
    // DuplicateColumnError (leaving the reader not loaded) for a column named twice.
    void LoadString(std::string_view strCSV);

    const std::string& file() const { return m_strFile; }
    void file(std::string value) { m_strFile = std::move(value); }
    bool isLoaded() const { return m_IsLoaded; }

    // The header as split, untrimmed.
    const std::vector<std::string>& strFields() const { return m_strFields; }
    // The rows kept in stored-rows mode, in file order.
    const std::vector<RowMap>& listData() const { return m_listData; }
    // The 1-based line of the text that the row being delivered came from (for messages).
    int rowLine() const { return m_nRowLine; }

  protected:
    // Cell readers: 0 (or empty text) when the row has no entry for the column or its text
    // does not parse as the type.
    static int32_t GetItem_Int(const RowMap& hashValue, std::string_view strItem);
    static int32_t GetItem_Int32(const RowMap& hashValue, std::string_view strItem);
    static int16_t GetItem_Int16(const RowMap& hashValue, std::string_view strItem);
    static uint16_t GetItem_UInt16(const RowMap& hashValue, std::string_view strItem);
    static uint32_t GetItem_UInt32(const RowMap& hashValue, std::string_view strItem);
    static float GetItem_Float(const RowMap& hashValue, std::string_view strItem);
    static std::string GetItem_Str(const RowMap& hashValue, std::string_view strItem);

    std::vector<std::string> m_strFields;
    std::vector<RowMap> m_listData;
    FuncNode m_OnCallback;
    std::string m_strFile;
    bool m_IsLoaded = false;

  private:
    // The integer cell of the column as T: inline, as table classes read one per cell.
    template <class T>
    static T IntegerItem(const RowMap& row, std::string_view column);

    void ParseRow(std::string_view line, const char* textEnd, RowMap::Store& store,
                  RowMap& row) const;
    // Grows m_listData ahead of the row that starts at lineStart of `text`.
    void ReserveRows(std::string_view text, const char* lineStart);

    int m_nRowLine = 0;
    size_t m_rowsBefore = 0;  // rows kept before this load (a reload appends)
};

// The trimmed column names of one header, with a lookup by name.
class GCSVParser::Columns {
  public:
    explicit Columns(const std::vector<std::string>& fields);

    size_t size() const { return names_.size(); }
    const std::string& name(size_t k) const { return names_[k]; }
    // Position of the first field with this name, or -1. A hash lookup: the cell readers call
    // it for every cell they read.
    int Find(std::string_view name) const;
    // For field k: the position of an earlier field with the same name, or -1.
    int EarlierTwin(size_t k) const { return twin_[k]; }
    // The first field that repeats an earlier name, or size() when every name is distinct.
    size_t FirstTwin() const { return firstTwin_; }

  private:
    std::vector<std::string> names_;
    std::vector<int> twin_;
    size_t firstTwin_ = 0;
    csv_column_hash::NameTable table_;  // the first field of each name
};

[[gnu::always_inline]] inline int GCSVParser::Columns::Find(std::string_view name) const {
    return table_.Find(name);
}

// Inlined whole into the cell readers: the row's value then never goes through memory.
[[gnu::always_inline]] inline std::optional<std::string_view> GCSVParser::RowMap::find(
    std::string_view column) const {
    if (!columns_) return std::nullopt;
    const int k = columns_->Find(column);
    if (k < 0 || static_cast<size_t>(k) >= size_) return std::nullopt;
    return value(static_cast<size_t>(k));
}

inline GCSVParser::RowMap::Entry GCSVParser::RowMap::entry(size_t i) const {
    return {columns_->name(i), value(i)};
}

template <class T>
[[gnu::always_inline]] inline T GCSVParser::IntegerItem(const RowMap& row,
                                                        std::string_view column) {
    T result{};
    if (auto cell = row.find(column)) integer_text::Parse(*cell, result);
    return result;
}

inline int32_t GCSVParser::GetItem_Int(const RowMap& hashValue, std::string_view strItem) {
    return IntegerItem<int32_t>(hashValue, strItem);
}
inline int32_t GCSVParser::GetItem_Int32(const RowMap& hashValue, std::string_view strItem) {
    return IntegerItem<int32_t>(hashValue, strItem);
}
inline int16_t GCSVParser::GetItem_Int16(const RowMap& hashValue, std::string_view strItem) {
    return IntegerItem<int16_t>(hashValue, strItem);
}
inline uint16_t GCSVParser::GetItem_UInt16(const RowMap& hashValue, std::string_view strItem) {
    return IntegerItem<uint16_t>(hashValue, strItem);
}
inline uint32_t GCSVParser::GetItem_UInt32(const RowMap& hashValue, std::string_view strItem) {
    return IntegerItem<uint32_t>(hashValue, strItem);
}
