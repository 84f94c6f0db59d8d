#pragma once
// Builders of parameter-table rows for the plug-in modules. Tables are built during
// constant initialisation: a name copied into a row's fixed field that does not fit
// (eight characters short, eighteen long) stops the build.
#include <array>
#include <cstddef>
#include <initializer_list>

#include "DRAV/Parameter/PARAMETER_INIT_STRUCT.h"
#include "DRAV/Parameter/cStub.h"

namespace plugin_rows {

constexpr u32 NO_MASTER = PARAMETER_NO_MASTER;

// Never defined: reaching one during constant evaluation fails the build.
void RowNameTooLongForItsField();
void TableLineRowsAndElementsDiffer();

constexpr std::size_t TextLength(const char* text) {
  std::size_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

template <std::size_t N>
constexpr void CopyName(char (&field)[N], const char* text) {
  const std::size_t length = TextLength(text);
  if (length >= N) RowNameTooLongForItsField();
  for (std::size_t i = 0; i < N; ++i) field[i] = i < length ? text[i] : '\0';
}

// A row's short and long name; one text serves as both.
struct ROW_NAME {
  const char* shortName;
  const char* longName;
  constexpr ROW_NAME(const char* shortText, const char* longText)
      : shortName(shortText), longName(longText) {}
  constexpr explicit ROW_NAME(const char* both) : shortName(both), longName(both) {}
  // No name given: the row keeps its names (a placeholder's are empty).
  constexpr ROW_NAME() : shortName(nullptr), longName(nullptr) {}
};

// Range minimum to maximum with its default, as the tables write it.
struct ROW_RANGE {
  s16 minimum;
  s16 maximum;
  s16 defaultValue;
};

constexpr PARAMETER_INIT_STRUCT Row(ROW_NAME name, PARAMETER_FACTORY factory, ROW_RANGE range,
                                    u32 flags, u32 master, u32 element) {
  PARAMETER_INIT_STRUCT row{};
  CopyName(row.shortName, name.shortName);
  CopyName(row.longName, name.longName);
  row.flags = flags;
  row.maximum = range.maximum;
  row.minimum = range.minimum;
  row.defaultValue = range.defaultValue;
  row.centreValue = 0;
  row.masterIndex = master;
  row.factory = factory;
  row.elementIndex = element;
  row.extraCount = 0;
  row.extraList = nullptr;
  return row;
}

// A row that only keeps its table position: no names, every number 0 (master index 0 too),
// the placeholder flag and the stub factory.
constexpr PARAMETER_INIT_STRUCT Placeholder() {
  PARAMETER_INIT_STRUCT row{};
  row.flags = PARAMETER_FLAG_PLACEHOLDER;
  row.masterIndex = 0;
  row.factory = CreateStub;
  return row;
}

// A row without names (the table's names are applied after its values).
constexpr PARAMETER_INIT_STRUCT Row(PARAMETER_FACTORY factory, ROW_RANGE range, u32 flags,
                                    u32 master, u32 element) {
  return Row(ROW_NAME(""), factory, range, flags, master, element);
}

template <std::size_t N>
using TABLE = std::array<PARAMETER_INIT_STRUCT, N>;

// Rows of one line of a table: the same factory, range, flags and master; elements in the
// order of the rows, or one element for all of them.
template <std::size_t N>
constexpr void SetRows(TABLE<N>& table, std::initializer_list<u32> rows, PARAMETER_FACTORY factory,
                       ROW_RANGE range, u32 flags, u32 master, std::initializer_list<u32> elements) {
  if (elements.size() != 1 && elements.size() != rows.size()) TableLineRowsAndElementsDiffer();
  u32 k = 0;
  for (u32 row : rows) {
    const u32 element = elements.size() == 1 ? *elements.begin() : elements.begin()[k];
    table[row] = Row(factory, range, flags, master, element);
    ++k;
  }
}

// Names the rows whose entry is given; a null short name leaves the row as it is.
template <std::size_t N, std::size_t M>
constexpr void NameRows(TABLE<N>& table, const std::array<ROW_NAME, M>& names) {
  for (std::size_t row = 0; row < M && row < N; ++row) {
    if (names[row].shortName == nullptr) continue;
    CopyName(table[row].shortName, names[row].shortName);
    CopyName(table[row].longName, names[row].longName);
  }
}

// A name put together from pieces, for rows that builders name.
struct COMPOSED_NAME {
  char text[32] = {};
  constexpr COMPOSED_NAME(std::initializer_list<const char*> pieces) {
    std::size_t length = 0;
    for (const char* piece : pieces) {
      for (std::size_t i = 0; piece[i] != '\0'; ++i) {
        if (length + 1 >= sizeof text) RowNameTooLongForItsField();
        text[length++] = piece[i];
      }
    }
  }
};

template <std::size_t N>
constexpr void NameRow(TABLE<N>& table, u32 row, const COMPOSED_NAME& shortName,
                       const COMPOSED_NAME& longName) {
  CopyName(table[row].shortName, shortName.text);
  CopyName(table[row].longName, longName.text);
}

template <std::size_t N>
constexpr std::array<PARAMETER_INIT_STRUCT, N> Placeholders() {
  std::array<PARAMETER_INIT_STRUCT, N> rows{};
  for (PARAMETER_INIT_STRUCT& row : rows) row = Placeholder();
  return rows;
}

}  // namespace plugin_rows
