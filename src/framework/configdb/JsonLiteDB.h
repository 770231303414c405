#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "json/JToken.h"

namespace xq::framework {
using json::JArrayPtr;
using json::JObject;
using json::JTokenPtr;

// Read-only store of the config tables packed in the "Data" resource: one JSON
// object whose members are tables, each {"Columns": [names], "Values":
// [[cells], ...]} ("Columes" stands in for a missing "Columns"). Rows stay the
// parsed arrays; a table lookup and a column lookup are one hash lookup each.
//
// Loading never throws: a failure returns false with the reason (also logged)
// and leaves the store as described at Load.
class JsonLiteDB {
 public:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  template <class V>
  using NameMap = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;

  class TableReader;

  class Table : public std::enable_shared_from_this<Table> {
   public:
    // Builds a table from its JSON object; throws JsonException or
    // std::runtime_error ("Column not exists") on a malformed one.
    explicit Table(const JObject& table);

    TableReader GetReader() const;
    int32_t RowsCount() const { return static_cast<int32_t>(values_.size()); }
    int32_t ColumnsCount() const { return static_cast<int32_t>(names_.size()); }
    // Column names in column order.
    const std::vector<std::string>& Columns() const { return names_; }
    // The column's ordinal, or -1 (names are exact and case-sensitive).
    int32_t GetColumeOrdinal(std::string_view name) const;
    // The cell, or an empty handle outside the table or past the row's end.
    // A JSON null cell is a JNull node, not an empty handle.
    JTokenPtr GetValue(int32_t row, int32_t column) const;
    // The row, or an empty handle out of range.
    JArrayPtr GetRow(int32_t row) const;

   private:
    NameMap<int32_t> columns_;
    std::vector<std::string> names_;
    std::vector<JArrayPtr> values_;
  };

  // Forward-only cursor over a table's rows; keeps its table alive.
  class TableReader {
   public:
    explicit TableReader(std::shared_ptr<const Table> table) : table_(std::move(table)) {}

    // Moves to the next row; false after the last one, and from then on.
    bool Read();
    int32_t index() const { return index_; }

    // The cell of the current row, or an empty handle when not on a row, the
    // name is not a column, or the row is shorter.
    JTokenPtr operator[](std::string_view name) const;
    JTokenPtr operator[](const char* name) const { return (*this)[std::string_view(name)]; }
    JTokenPtr operator[](int32_t column) const { return table_->GetValue(index_, column); }

    int32_t RowsCount() const { return table_->RowsCount(); }
    int32_t ColumnsCount() const { return table_->ColumnsCount(); }
    const std::vector<std::string>& Columns() const { return table_->Columns(); }
    // The current row as compact JSON; empty text when not on a row.
    std::string ToString() const;

   private:
    std::shared_ptr<const Table> table_;
    int32_t index_ = -1;
  };

  JsonLiteDB() = default;

  // Parses the text, then loads the object. Malformed text leaves the store
  // untouched; text whose root is not an object (or empty text) clears it.
  bool Load(std::string_view text, std::string* error = nullptr);
  // Clears the store, then registers the tables in document order; the store
  // is marked loaded only after the last one. On a bad table the tables built
  // before it stay registered but the store stays not loaded.
  bool Load(const JObject& object, std::string* error = nullptr);
  void Reset();

  bool inited() const { return inited_; }
  // The table, or null when the store is not loaded or has no such table.
  std::shared_ptr<const Table> Get(std::string_view name) const;
  std::shared_ptr<const Table> operator[](std::string_view name) const { return Get(name); }
  const NameMap<std::shared_ptr<const Table>>& tables() const { return tables_; }

 private:
  bool Fail(std::string message, std::string* error);

  NameMap<std::shared_ptr<const Table>> tables_;
  bool inited_ = false;
};

}  // namespace xq::framework
