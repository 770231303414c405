/*
 * Turns a JSON object of tables into read-only Table objects and hands them out by name. Load
 * builds the tables one by one; a Table constructor throws on malformed input, and Load turns that
 * into a false return through Fail. The inited_ flag gates Get, so tables kept from a failed load
 * are not handed out by it. A reader walks its table by row index and leaves range checks to the
 * table.
 */
#include "framework/configdb/JsonLiteDB.h"

#include <stdexcept>

#include "runtime/core/Log.h"

namespace xq::framework {
using json::JArray;
using json::JArrayPtr;
using json::JObject;
using json::JObjectPtr;
using json::JTokenPtr;

JsonLiteDB::Table::Table(const JObject& table) {
  JArrayPtr columns = table["Columns"]->GetArray();
  if (!columns) columns = table["Columes"]->GetArray();
  if (!columns) throw std::runtime_error("Column not exists");

  names_.reserve(static_cast<std::size_t>(columns->Count()));
  columns_.reserve(static_cast<std::size_t>(columns->Count()));
  int32_t ordinal = 0;
  for (const JTokenPtr& c : *columns) {
    const std::string& name = c->AsString();
    // emplace refuses a name that is already present, so a duplicate column rejects the table
    // instead of hiding one of the two ordinals.
    if (!columns_.emplace(name, ordinal).second) {
      throw std::runtime_error("An item with the same key has already been added. Key: " + name);
    }
    names_.push_back(name);
    ++ordinal;
  }

  JArrayPtr rows = table["Values"]->AsArray();
  values_.reserve(static_cast<std::size_t>(rows->Count()));
  // Rows are kept as handles to the parsed arrays, and their lengths are not compared with the
  // column count here; GetValue checks each row's own length.
  for (const JTokenPtr& row : *rows) values_.push_back(row->AsArray());
}

JsonLiteDB::TableReader JsonLiteDB::Table::GetReader() const {
  // A table of a store is shared with its readers, so a reader stays valid
  // after the store is reset or reloaded. A table made on its own is not.
  std::shared_ptr<const Table> self = weak_from_this().lock();
  // The aliasing constructor with an empty owner gives a pointer that owns nothing, so a table not
  // held by a shared_ptr must outlive its reader.
  if (!self) self = std::shared_ptr<const Table>(std::shared_ptr<const Table>{}, this);
  return TableReader(std::move(self));
}

int32_t JsonLiteDB::Table::GetColumeOrdinal(std::string_view name) const {
  auto it = columns_.find(name);
  return it == columns_.end() ? -1 : it->second;
}

JTokenPtr JsonLiteDB::Table::GetValue(int32_t row, int32_t column) const {
  if (row < 0 || row >= RowsCount() || column < 0) return {};
  const JArray& r = *values_[static_cast<std::size_t>(row)];
  if (column >= r.Count()) return {};
  return *(r.begin() + column);
}

JArrayPtr JsonLiteDB::Table::GetRow(int32_t row) const {
  if (row < 0 || row >= RowsCount()) return {};
  return values_[static_cast<std::size_t>(row)];
}

bool JsonLiteDB::TableReader::Read() {
  // index_ starts at -1, so the first call lands on row 0. With 2 rows the calls return true,
  // true, then false.
  if (index_ + 1 < table_->RowsCount()) {
    ++index_;
    return true;
  }
  // Parking the index one past the last row makes cell and row lookups return empty handles after
  // the end.
  index_ = table_->RowsCount();
  return false;
}

JTokenPtr JsonLiteDB::TableReader::operator[](std::string_view name) const {
  // An unknown column gives ordinal -1, which GetValue answers with an empty handle, as it does
  // for the row index -1 before the first Read.
  return table_->GetValue(index_, table_->GetColumeOrdinal(name));
}

std::string JsonLiteDB::TableReader::ToString() const {
  JArrayPtr row = table_->GetRow(index_);
  return row ? row->ToString() : std::string();
}

bool JsonLiteDB::Fail(std::string message, std::string* error) {
  runtime::Log::Error("[JsonLiteDB] " + message);
  if (error) *error = std::move(message);
  return false;
}

bool JsonLiteDB::Load(std::string_view text, std::string* error) {
  JObjectPtr root;
  try {
    root = JObject::Parse(text);
  } catch (const std::exception& e) {
    // This returns before any Reset, so the tables already loaded stay usable.
    return Fail(e.what(), error);
  }
  if (!root) {
    Reset();
    return Fail("the config data is not a JSON object", error);
  }
  return Load(*root, error);
}

bool JsonLiteDB::Load(const JObject& object, std::string* error) {
  Reset();
  std::string current;
  try {
    for (const JTokenPtr& member : object) {
      // Remembered outside the try block so that the error message can name the table that failed.
      current = member->Name();
      JObjectPtr table = member->AsObject();
      // If a name comes up again, the later table replaces the earlier one.
      tables_.insert_or_assign(current, std::make_shared<const Table>(*table));
    }
  } catch (const std::exception& e) {
    return Fail("table \"" + current + "\": " + e.what(), error);
  }
  inited_ = true;
  return true;
}

void JsonLiteDB::Reset() {
  tables_.clear();
  inited_ = false;
}

std::shared_ptr<const JsonLiteDB::Table> JsonLiteDB::Get(std::string_view name) const {
  if (!inited_) return nullptr;
  auto it = tables_.find(name);
  return it == tables_.end() ? nullptr : it->second;
}

}  // namespace xq::framework
